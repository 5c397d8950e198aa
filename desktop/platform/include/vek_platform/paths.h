#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The per-user folders of an application, each named after its identifier.
namespace vek_platform {

struct AppPaths {
  std::filesystem::path data;    // $XDG_DATA_HOME/<id>
  std::filesystem::path config;  // $XDG_CONFIG_HOME/<id>
  std::filesystem::path cache;   // $XDG_CACHE_HOME/<id>
  std::filesystem::path log;     // <data>/logs
};

// The folders for `identifier` from the XDG base folders; none when the system
// names no user data folder or the identifier could step out of it.
std::optional<AppPaths> app_paths(const std::string& identifier);

}  // namespace vek_platform
