// The one place that gathers every command module's handlers: a module adds
// itself here with one line. A command without a handler answers
// "Command {} not found".
//
// Every command handler lives in this folder, in namespace
// vek_desktop_lib::commands. An area's commands are registered by
// `register_<area>_commands` in <area>_commands.cpp (declared in
// include/vek_desktop_lib/commands/<area>_commands.h); a command that needs a
// file of its own is <area>_<part>.cpp, sharing <area>_commands_internal.h;
// business_work.h is the common body of the commands on the active business.
// The services the commands call (printing, filing, backups, the PIN, the
// screenshot tour) stay in src/ under their own namespaces.
#include "vek_desktop_lib/commands/app_info_commands.h"
#include "vek_desktop_lib/commands/backup_commands.h"
#include "vek_desktop_lib/commands/device_settings_commands.h"
#include "vek_desktop_lib/commands/filing_commands.h"
#include "vek_desktop_lib/commands/legacy_commands.h"
#include "vek_desktop_lib/commands/lock_commands.h"
#include "vek_desktop_lib/commands/print_commands.h"
#include "vek_desktop_lib/commands/screenshot_commands.h"
#include "vek_desktop_lib/commands/session_commands.h"
#include "vek_desktop_lib/commands/sync_commands.h"
#include "vek_desktop_lib/commands/till_commands.h"
#include "vek_desktop_lib/dispatcher.h"

namespace vek_desktop_lib {

CommandTable build_command_table() {
  CommandTable table;
  commands::register_app_info_commands(table);
  commands::register_filing_commands(table);
  commands::register_print_commands(table);
  commands::register_screenshot_commands(table);
  commands::register_device_settings_commands(table);
  commands::register_lock_commands(table);
  commands::register_till_commands(table);
  commands::register_session_commands(table);
  commands::register_sync_commands(table);
  commands::register_backup_commands(table);
  commands::register_legacy_commands(table);
  return table;
}

}  // namespace vek_desktop_lib
