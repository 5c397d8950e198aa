#pragma once

#include <functional>
#include <string>

#include "vek_core/db.h"
#include "vek_desktop_lib/dispatcher.h"

namespace vek_desktop_lib::commands {

// Work on the active business's data, run with the session's database locked.
using BusinessWork = std::function<CommandResult(vek_core::db::Connection&, const std::string& business_id)>;

// The common body of the till and outbox commands, on a blocking worker:
// "You're signed out.", then "Pick a business first.", then `work` under the
// database lock, which is held for the work only.
CommandResult business_command(AppHandle& app, BusinessWork work);

}  // namespace vek_desktop_lib::commands
