// Opening filed documents and folders, limited to the places filing writes to.
#include "filing_open.h"

#include <fmt/core.h>

#include "vek_core/unicode.h"
#include "vek_desktop_lib/filing.h"

namespace vek_desktop_lib::filing {
namespace fs = std::filesystem;
namespace core = vek_core::filing;

namespace {

// Where a path really leads: links, "." and ".." resolved for the part that
// exists, the rest normalised by its text. Resolving the existing part (not
// just the text) keeps a missing path under a linked folder from escaping.
fs::path resolved(const fs::path& p) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(p, ec);
  if (ec) r = p.lexically_normal();
  if (r.has_relative_path() && r.filename().empty()) r = r.parent_path();  // a trailing "/"
  return r;
}

// True when `target` is `base` or lies below it, judged on whole components.
bool within(const fs::path& base, const fs::path& target) {
  if (base.empty()) return false;
  auto t = target.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++t) {
    if (t == target.end() || *t != *b) return false;
  }
  return true;
}

bool has_extension(const fs::path& p) {
  const std::string name = p.filename().string();
  return name.size() > 1 && name.find('.', 1) != std::string::npos;
}

}  // namespace

bool is_allowed_open_target(const std::string& path, const state::AppState& state) {
  const FilingSettings settings = read_settings(state);
  const fs::path docs = default_docs_dir(state);
  const fs::path target = resolved(path);
  for (const fs::path& base : {core::resolve_root(settings, docs), docs / "Corvessa", state.data_dir()}) {
    if (within(resolved(base), target)) return true;
  }
  // Files saved at a place of the user's choosing, while they are recent.
  for (const SavedEntry& e : read_recent(state)) {
    if (target == fs::path(e.path) || target == fs::path(e.folder)) return true;
  }
  return false;
}

std::expected<void, std::string> open_path(const state::AppState& state, const std::string& path, bool reveal) {
  const std::string trimmed(vek_core::unicode::trim(path));
  if (!is_allowed_open_target(trimmed, state)) {
    return std::unexpected(std::string("That folder is outside VEK Desktop's configured locations."));
  }
  // Act on the place that was checked, as an absolute path for the launcher.
  const fs::path target = fs::absolute(resolved(trimmed));
  std::error_code ec;
  const fs::file_status st = fs::status(target, ec);
  if ((ec || !fs::exists(st)) && !has_extension(target)) {
    // An activity folder can be opened before anything was filed into it.
    std::error_code made;
    fs::create_directories(target, made);
    if (made) return std::unexpected(fmt::format("Couldn't create {}: {}", trimmed, made.message()));
  }
  auto shell = system_shell();
  if (reveal && fs::is_regular_file(target, ec)) {
    if (auto shown = shell->reveal(target); !shown) {
      return std::unexpected(fmt::format("Couldn't reveal file: {}", shown.error()));
    }
    return {};
  }
  if (auto opened = shell->open(target); !opened) {
    return std::unexpected(fmt::format("Couldn't open {}: {}", trimmed, opened.error()));
  }
  return {};
}

}  // namespace vek_desktop_lib::filing
