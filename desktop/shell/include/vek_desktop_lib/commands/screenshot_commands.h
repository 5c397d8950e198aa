#pragma once

#include "vek_desktop_lib/dispatcher.h"

namespace vek_desktop_lib::commands {

// Adds `capture_workspace_screenshot` and `finish_screenshot_tour` (the latter
// writes "screenshot-tour-done.json" into the data directory).
void register_screenshot_commands(CommandTable& table);

}  // namespace vek_desktop_lib::commands
