#pragma once

#include <filesystem>
#include <optional>

#include "vek_desktop_lib/dispatcher.h"

// The commands that offer and perform the move of the older version's data.
namespace vek_desktop_lib::commands {

// The older version's database on this computer, searched from the home
// folder (HOME, else USERPROFILE) and APPDATA; none without a home folder.
std::optional<std::filesystem::path> legacy_path();

// Adds `legacy_inspect` (its Summary, or null when there is no old database)
// and `legacy_import` (its Report; the dispatcher then wakes the sync and
// backup threads and emits "session").
void register_legacy_commands(CommandTable& table);

}  // namespace vek_desktop_lib::commands
