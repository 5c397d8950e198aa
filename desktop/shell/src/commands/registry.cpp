// The one place that gathers every command module's handlers: a module adds
// itself here with one line. A command without a handler answers
// "Command {} not found".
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
