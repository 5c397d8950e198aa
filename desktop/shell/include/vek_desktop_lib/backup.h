#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "vek_core/backup.h"
#include "vek_desktop_lib/app_handle.h"
#include "vek_desktop_lib/dispatcher.h"
#include "vek_desktop_lib/state.h"

// The desktop side of backups: the "vek-sql-backup" thread, the live backup
// and where backups are kept. The commands are in commands/.
namespace vek_desktop_lib::backup {

using vek_core::backup::BackupMeta;
using vek_core::backup::BackupStatus;

// How long the backup thread lets a burst of wake-ups pile up before it writes.
inline constexpr std::chrono::milliseconds kBackupPause{250};

// Creates the backup wake-up channel, stores its sender in the state (ending an
// earlier thread) and starts the thread "vek-sql-backup". Each wake-up: wait
// 250 ms, take the wake-ups that piled up, write the live backup when signed
// in. The state must be registered; stops the program if no thread can start.
void start_backup_loop(AppHandle& app);

// The thread's body: one live backup per burst of wake-ups (those that arrive
// within `pause` of the first) while signed in, failures logged as warnings.
// Returns when the channel closes. `app` must outlive it.
void run_backup_loop(AppHandle& app, channel::WakeReceiver rx, std::chrono::milliseconds pause = kBackupPause);

// One live backup of the signed-in user's data, then "vek:sql-backup" with its
// status. "Sign in first to create a local SQL backup." when signed out. The
// caller must not hold the database lock.
std::expected<BackupStatus, std::string> run_live_backup(AppHandle& app, const state::AppState& state)
    VEK_EXCLUDES(vek_core::db::database_lock);

// The header facts of a backup made now from the session. Never fails.
BackupMeta build_backup_meta(const state::AppState& state);

// The filing tree's "SQL Backups" folder (under the business folder when
// filing groups by business), or none when automatic filing is off. Takes the
// database lock through the filing settings; call it without holding that lock.
std::optional<std::filesystem::path> mirror_sql_dir(const state::AppState& state,
                                                    const std::optional<std::string>& business_name);

}  // namespace vek_desktop_lib::backup
