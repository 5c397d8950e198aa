#pragma once

#include <expected>
#include <string>

#include "vek_core/sync_log.h"
#include "vek_desktop_lib/dispatcher.h"
#include "vek_desktop_lib/state.h"

// The sync run, and the commands that run it by hand and look into the outbox
// and the sync log.
namespace vek_desktop_lib::commands {

// One sync run for the signed-in user's active business: the account check,
// the push of the queued rows one by one in queue order, the catalog pull, the
// cash-rounding refresh and the sync-log entry. Holds the sync-run lock for the
// whole run and the database lock only around database work. Fails only with
// "You're signed out.", "Pick a business first." or the refused-session text;
// every other outcome, database failures included, is a report with its error.
std::expected<vek_core::sync::SyncReport, std::string> run_sync(state::AppState& state);

// Adds `sync_now`, `outbox_pending`, `outbox_enqueue`, `outbox_retry` and `sync_log`.
void register_sync_commands(CommandTable& table);

}  // namespace vek_desktop_lib::commands
