#pragma once

#include <filesystem>
#include <string>

#include "vek_desktop_lib/backup.h"
#include "vek_desktop_lib/state.h"

// Pieces of the backup service that the backup commands share.
namespace vek_desktop_lib::backup {

inline constexpr const char* kSignInFirst = "Sign in first to create a local SQL backup.";

// The live backups' folder: data dir/"sql_backups".
std::filesystem::path backup_dir(const state::AppState& state);

// The live backup's file name for these header facts: "vek-{slug}-live.sql".
std::string live_file_name(const state::AppState& state, const BackupMeta& meta);

}  // namespace vek_desktop_lib::backup
