#pragma once

#include "vek_desktop_lib/dispatcher.h"

namespace vek_desktop_lib::backup {

// Adds the four commands that mirror the web pages' changes (backup_mirror.cpp).
void register_mirror_commands(CommandTable& table);

}  // namespace vek_desktop_lib::backup
