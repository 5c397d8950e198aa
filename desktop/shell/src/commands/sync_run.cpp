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
  state.update_live([](state::Live& l) { l.auth_expired = true; });
  if (live.business && live.db) {
    sync::SyncReport report;
    report.at = vek_core::now_utc();
    report.error = kSessionEnded;
    auto conn = sync::lock(live.db);
    auto recorded = sync::record_run(*conn, live.business->id, report);
    if (!recorded) {
      vek_platform::log_target("vek_desktop_lib")->warn("sync: couldn't record the run: {}", recorded.error().text());
    }
  }
  return kSessionEnded;
}

// The business's product list as the interface gets it; none on a failed read.
std::optional<std::vector<vek_core::catalog::Product>> listed_products(const vek_core::db::SharedDb& db,
                                                                       const std::string& business) {
  auto conn = sync::lock(db);
  auto rows = vek_core::catalog::products(*conn, business);
  if (!rows) return std::nullopt;
  return std::move(*rows);
}

// A pull rewrites every row; the interface's version moves only by what
// differs from before the run (after a sale's push, usually nothing).
void note_pulled(state::AppState& state, const vek_core::db::SharedDb& db, const std::string& business,
                 const std::optional<std::vector<vek_core::catalog::Product>>& before) {
  auto after = listed_products(db, business);
  auto changed = before && after ? changed_rows(*before, *after) : std::nullopt;
  if (!changed) {
    state.catalog_versions().bump_all();
  } else if (!changed->empty()) {
    state.catalog_versions().bump_rows(std::move(*changed));
  }
}

}  // namespace

std::expected<sync::SyncReport, std::string> run_sync(state::AppState& state) {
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

  auto live = require_session(state);
  if (!live) return std::unexpected(live.error());
  auto business = require_business(*live);
  if (!business) return std::unexpected(business.error());

  auto before = listed_products(live->db, business->id);
  sync::SyncReport report = sync::push_and_pull(live->db, business->id, client);
  if (report.pulled) note_pulled(state, live->db, business->id, before);
  if (report.push.auth_expired) state.update_live([](state::Live& l) { l.auth_expired = true; });
  if (report.push.pushed > 0 || report.pulled) state.kick_backup();
  return report;
}

}  // namespace vek_desktop_lib::commands
