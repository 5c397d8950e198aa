#pragma once

#include "vek_desktop_lib/dispatcher.h"

namespace vek_desktop_lib::commands {

// Adds the four commands that mirror the web pages' changes (backup_mirror.cpp).
void register_backup_mirror_commands(CommandTable& table);

}  // namespace vek_desktop_lib::commands
