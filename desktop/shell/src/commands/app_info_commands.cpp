#include "vek_desktop_lib/commands/app_info_commands.h"

namespace vek_desktop_lib::commands {

OrderedJson app_info() {
  OrderedJson out = OrderedJson::object();
  out["name"] = "VEK Desktop";
  out["version"] = VEK_APP_VERSION;
  // The page keys its platform behaviour on this value, not on the host system.
  out["platform"] = "macos";
  return out;
}

void register_app_info_commands(CommandTable& table) {
  table.add("app_info", [](AppHandle&, const Args&) -> CommandResult { return app_info(); });
}

}  // namespace vek_desktop_lib::commands
