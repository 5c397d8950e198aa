#pragma once

#include "vek_desktop_lib/dispatcher.h"

namespace vek_desktop_lib::commands {

// The application's identity: {"name":"VEK Desktop","version":"2.0.6","platform":"macos"},
// keys in this order. Fixed texts of this build; never fails.
OrderedJson app_info();

// Adds `app_info` (answered at once on the main thread).
void register_app_info_commands(CommandTable& table);

}  // namespace vek_desktop_lib::commands
