#pragma once

#include "vek_desktop_lib/dispatcher.h"
#include "vek_desktop_lib/lock.h"

namespace vek_desktop_lib::commands {

// Adds `lock_has_pin`, `lock_set_pin` and `lock_unlock`, the last counting in
// `throttle`, which must outlive the table's commands.
void register_lock_commands(CommandTable& table, lock::Throttle& throttle = lock::process_throttle());

}  // namespace vek_desktop_lib::commands
