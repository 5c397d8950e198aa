#pragma once

#include "vek_desktop_lib/dispatcher.h"

namespace vek_desktop_lib::commands {

// Adds `device_setting_get` (the JSON value stored under "device:{key}", null
// when unset or unreadable) and `device_setting_set` (stores `value` with its
// object members sorted; a "printer" value the printing code could not read,
// such as a port outside 0..65535, is refused). Both need a session, not a
// business.
void register_device_settings_commands(CommandTable& table);

}  // namespace vek_desktop_lib::commands
