/*
 * Derives an application's data, config, cache and log folders from GLib's per-user directories,
 * without creating them.
 */
#include "vek_platform/paths.h"

#include <glib.h>

namespace vek_platform {

std::optional<AppPaths> app_paths(const std::string& identifier) {
  // The identifier must stay a single folder name: ".." or a slash would lead out of the user's
  // directories.
  if (identifier.empty() || identifier == "." || identifier == ".." ||
      identifier.find('/') != std::string::npos) {
    return std::nullopt;
  }
  const char* data = g_get_user_data_dir();
  const char* config = g_get_user_config_dir();
  const char* cache = g_get_user_cache_dir();
  if (data == nullptr || *data == '\0' || !g_path_is_absolute(data)) return std::nullopt;
  AppPaths p;
  p.data = std::filesystem::path(data) / identifier;
  p.config = std::filesystem::path(config ? config : data) / identifier;
  p.cache = std::filesystem::path(cache ? cache : data) / identifier;
  p.log = p.data / "logs";
  return p;
}

}  // namespace vek_platform
