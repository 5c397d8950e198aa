/*
 * Finds the data of the old VEK Desktop, summarises it, and imports it into the active business.
 * Both commands look up the path anew on a blocking worker, so an import does not depend on an
 * earlier inspection. Finding nothing is a plain null when inspecting but an error when importing.
 */
#include "vek_desktop_lib/commands/legacy_commands.h"

#include <cstdlib>

#include "vek_core/core.h"
#include "vek_core/legacy.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::commands {
namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

CommandResult legacy_inspect(AppHandle& app, const Args&) {
  return blocking(app, [](AppHandle&) -> CommandResult {
    auto path = legacy_path();
    if (!path) return null_result();
    auto summary = vek_core::legacy::inspect(*path);
    if (!summary) return std::unexpected(summary.error());
    return vek_core::legacy::to_json(*summary);
  });
}

CommandResult legacy_import(AppHandle& app, const Args&) {
  return blocking(app, [](AppHandle& app) -> CommandResult {
    auto path = legacy_path();
    if (!path) return std::unexpected(std::string("The old VEK Desktop's data isn't on this computer."));
    auto live = require_session(app);
    if (!live) return std::unexpected(live.error());
    // Must stay ahead of the import, which reads the id through `live->business` without testing
    // it.
    if (auto business = require_business(*live); !business) return std::unexpected(business.error());
    std::expected<vek_core::legacy::Report, std::string> report;
    {
      // The inner block releases the database before the catalog versions are bumped.
      auto conn = live->db->lock();
      report = vek_core::legacy::import(*path, *conn, live->business->id, vek_core::now_utc(), true);
    }
    // Done before the report is tested, so the versions move on after a failed import as well as a
    // successful one.
    if (auto state = app.state()) state->catalog_versions().bump_all();
    if (!report) return std::unexpected(report.error());
    return vek_core::legacy::to_json(*report);
  });
}

}  // namespace

std::optional<std::filesystem::path> legacy_path() {
  // A variable that is set counts even when empty.
  auto home = env("HOME");
  if (!home) home = env("USERPROFILE");
  // `HOME` wins over `USERPROFILE`; without either there is no search. The remaining variables are
  // optional and are passed on as none when unset.
  if (!home) return std::nullopt;
  std::optional<std::filesystem::path> appdata;
  if (auto a = env("APPDATA")) appdata = *a;
  return vek_core::legacy::find(
      vek_core::legacy::search_roots(*home, appdata, env("XDG_CONFIG_HOME"), env("XDG_DATA_HOME")));
}

void register_legacy_commands(CommandTable& table) {
  table.add("legacy_inspect", legacy_inspect);
  table.add("legacy_import", legacy_import);
}

}  // namespace vek_desktop_lib::commands
