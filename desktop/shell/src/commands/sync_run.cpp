// One sync run: account check, push, pull, cash rounding, sync log.
#include "vek_core/api.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/db.h"
#include "vek_core/sync_log.h"
#include "vek_core/sync_run.h"
#include "vek_desktop_lib/commands/sync_commands.h"
#include "vek_platform/logging.h"

namespace vek_desktop_lib::commands {

namespace {

namespace api = vek_core::api;
namespace sync = vek_core::sync;

constexpr const char* kSessionEnded =
    "Your session has ended. Sign in again to keep syncing. Sales are safe on this computer.";

// The refused token at the account check: flag the session, log the run.
std::string session_refused(state::AppState& state, const state::Live& live) {
  // Flags the session but keeps it, so the local data stays reachable.
  state.update_live([](state::Live& l) { l.auth_expired = true; });
  // A log entry belongs to a business and needs a database; without either, the message is still
  // returned.
  if (live.business && live.db) {
    sync::SyncReport report;
    report.at = vek_core::now_utc();
    report.error = kSessionEnded;
    auto conn = sync::lock(live.db);
    auto recorded = sync::record_run(*conn, live.business->id, report);
    // A failed log write is only a warning: the caller must still hear that the session ended.
    if (!recorded) {
      vek_platform::log_target("vek_desktop_lib")->warn("sync: couldn't record the run: {}", recorded.error().text());
    }
  }
  return kSessionEnded;
}

// The interface's catalog version moves only by what the pull changed (after a
// sale's push, usually nothing).
void note_pulled(state::AppState& state, const sync::SyncReport& report) {
  // Unset and empty differ: an unset list bumps the whole catalog, an empty one bumps nothing, and
  // a filled one bumps just its rows.
  if (!report.changed_products) {
    state.catalog_versions().bump_all();
  } else if (!report.changed_products->empty()) {
    state.catalog_versions().bump_rows(*report.changed_products);
  }
}

}  // namespace

std::expected<sync::SyncReport, std::string> run_sync(state::AppState& state) {
  // Held until the function returns, so that a second run waits and two runs don't push the same
  // outbox together.
  auto run_lock = state.lock_sync_run();

  auto first = require_session(state);
  if (!first) return std::unexpected(first.error());
  api::Api client(first->server_url, first->token);
  auto me = client.me();
  if (me) {
    state::cache_session(first->db, *me);
    state.update_live([&me](state::Live& l) {
      l.business = me->active_business;
      l.auth_expired = false;
    });
  } else if (me.error().is_status(401)) {
    return std::unexpected(session_refused(state, *first));
  }

  // Read again because the account check may have changed the active business, which the first
  // copy would not show.
  auto live = require_session(state);
  if (!live) return std::unexpected(live.error());
  auto business = require_business(*live);
  if (!business) return std::unexpected(business.error());

  sync::SyncReport report = sync::push_and_pull(live->db, business->id, client);
  if (report.pulled) note_pulled(state, report);
  // A token refused during the push flags the session too, but the report is still returned as a
  // success.
  if (report.push.auth_expired) state.update_live([](state::Live& l) { l.auth_expired = true; });
  // A run that neither pushed nor pulled anything does not trigger a backup.
  if (report.push.pushed > 0 || report.pulled) state.kick_backup();
  return report;
}

}  // namespace vek_desktop_lib::commands
