// One sync run: account check, push, pull, cash rounding, sync log.
#include <optional>

#include "vek_core/api.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/db.h"
#include "vek_core/outbox.h"
#include "vek_core/sync_log.h"
#include "vek_core/sync_run.h"
#include "vek_desktop_lib/commands/sync.h"
#include "vek_platform/logging.h"

namespace vek_desktop_lib::commands {

namespace {

namespace api = vek_core::api;
namespace sync = vek_core::sync;
namespace db = vek_core::db;
using vek_core::json::Json;

constexpr const char* kSignedOut = "You're signed out.";
constexpr const char* kNoBusiness = "Pick a business first.";
constexpr const char* kSessionEnded =
    "Your session has ended. Sign in again to keep syncing. Sales are safe on this computer.";
constexpr const char* kPushRefused = "Your session has ended. Sign in again to send queued sales.";
constexpr const char* kPullRefused = "Your session has ended. Sign in again.";

// The run's own bookkeeping never fails the run; a write that did not happen is logged.
void log_unrecorded(const char* what, const db::Result<void>& done) {
  if (!done) vek_platform::log_target("vek_desktop_lib")->warn("sync: couldn't record {}: {}", what, done.error().text());
}

// An HTTP method token: one or more of the characters RFC 9110 allows in a token.
bool is_method_token(const std::string& text) {
  if (text.empty()) return false;
  for (unsigned char c : text) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

// The statuses that refuse one row for good; the push goes on past them.
bool fails_row(const api::ApiError& e) {
  if (e.kind != api::ApiError::Kind::Status) return false;
  switch (e.status) {
    case 400:
    case 403:
    case 404:
    case 409:
    case 422:
      return true;
    default:
      return false;
  }
}

// How the push phase ended.
struct PushOutcome {
  sync::PushReport push;
  // A database failure: the run keeps a fresh report with this error.
  std::optional<std::string> db_error;
};

// Sends the business's queued rows one at a time, lowest id first; rows queued
// meanwhile get higher ids and go in this run too.
PushOutcome push_queue(const db::SharedDb& shared, const std::string& business_id, api::Api& client) {
  PushOutcome out;
  int64_t cursor = 0;
  auto db_exit = [&out](const db::DbError& e) {
    out.db_error = e.text();
    return out;
  };
  while (true) {
    std::optional<sync::Row> next;
    {
      auto conn = sync::lock(shared);
      auto got = sync::next_queued(*conn, business_id, cursor);
      if (!got) return db_exit(got.error());
      next = std::move(*got);
    }
    if (!next) return out;
    sync::Row row = std::move(*next);
    cursor = row.id;

    std::optional<std::string> waiting;
    {
      auto conn = sync::lock(shared);
      auto checked = sync::resolve_or_check_provisional_ids(*conn, row.id, row);
      if (!checked) return db_exit(checked.error());
      waiting = std::move(*checked);
    }
    if (waiting) {
      out.push.stopped = "Waiting for offline item (" + *waiting + ") to finish syncing first.";
      return out;
    }

    auto body = vek_core::json::parse_value(row.payload_json);
    std::string method = is_method_token(row.method) ? row.method : "POST";
    auto answer = client.send_keyed(method, row.path, body ? *body : Json(nullptr), row.client_ref);

    auto conn = sync::lock(shared);
    if (auto counted = sync::add_attempt(*conn, row.id); !counted) return db_exit(counted.error());
    if (answer) {
      auto marked = sync::mark_synced(*conn, row, *answer, vek_core::now_utc());
      if (!marked) return db_exit(marked.error());
      ++out.push.pushed;
      continue;
    }
    const api::ApiError& e = answer.error();
    if (e.is_status(401)) {
      out.push.auth_expired = true;
      out.push.stopped = kPushRefused;
      return out;
    }
    if (fails_row(e)) {
      auto failed = sync::mark_failed(*conn, row.id, e.text());
      if (!failed) return db_exit(failed.error());
      ++out.push.failed;
      continue;
    }
    std::string reason = e.text();
    if (auto noted = sync::keep_queued(*conn, row.id, reason); !noted) return db_exit(noted.error());
    out.push.stopped = reason;
    return out;
  }
}

// The catalog pull and the cash-rounding refresh, into `report`.
void pull_catalog(const db::SharedDb& shared, const std::string& business_id, api::Api& client,
                  sync::SyncReport& report) {
  auto snapshot = vek_core::catalog::fetch(client);
  if (!snapshot) {
    if (snapshot.error().is_status(401)) {
      report.push.auth_expired = true;
      report.error = kPullRefused;
    } else {
      report.error = snapshot.error().text();
    }
    return;
  }
  {
    auto conn = sync::lock(shared);
    auto applied = vek_core::catalog::apply(*conn, business_id, *snapshot, report.at);
    if (applied) {
      report.pulled = true;
    } else {
      report.error = applied.error().text();
    }
  }
  sync::refresh_cash_rounding(shared, client);
}

// The refused token at the account check: flag the session, log the run.
std::string session_refused(state::AppState& state, const state::Live& live) {
  state.update_live([](state::Live& l) { l.auth_expired = true; });
  if (live.business && live.db) {
    sync::SyncReport report;
    report.at = vek_core::now_utc();
    report.error = kSessionEnded;
    auto conn = sync::lock(live.db);
    log_unrecorded("the run", sync::record_run(*conn, live.business->id, report));
  }
  return kSessionEnded;
}

}  // namespace

std::expected<sync::SyncReport, std::string> run_sync(state::AppState& state) {
  auto run_lock = state.lock_sync_run();

  auto first = state.live();
  if (!first || !first->db) return std::unexpected(std::string(kSignedOut));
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

  auto live = state.live();
  if (!live || !live->db) return std::unexpected(std::string(kSignedOut));
  if (!live->business) return std::unexpected(std::string(kNoBusiness));
  const std::string business_id = live->business->id;

  sync::SyncReport report;
  report.at = vek_core::now_utc();
  PushOutcome pushed = push_queue(live->db, business_id, client);
  if (pushed.db_error) {
    // Nothing of a run that lost its database is recorded.
    report.error = pushed.db_error;
    return report;
  }
  report.push = pushed.push;

  if (report.push.stopped) {
    report.error = report.push.stopped;
  } else {
    pull_catalog(live->db, business_id, client, report);
  }

  {
    auto conn = sync::lock(live->db);
    log_unrecorded("last_sync_at", db::set_meta(*conn, "last_sync_at", report.at));
    log_unrecorded("last_sync_error", db::set_meta(*conn, "last_sync_error", report.error));
    log_unrecorded("the run", sync::record_run(*conn, business_id, report));
  }

  if (report.push.auth_expired) state.update_live([](state::Live& l) { l.auth_expired = true; });
  if (report.push.pushed > 0 || report.pulled) state.kick_backup();
  return report;
}

}  // namespace vek_desktop_lib::commands
