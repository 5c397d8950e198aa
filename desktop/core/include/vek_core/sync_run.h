#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vek_core/api.h"
#include "vek_core/db.h"
#include "vek_core/sync_log.h"

// The sync run's work on the database and the API: the push of the queued
// rows, the catalog pull, the cash-rounding refresh and the run's record.
namespace vek_core::sync {

// The connection's lock for one piece of the run's database work. The run
// takes it this way throughout and never holds it across a request.
db::SharedConnection::Guard lock(const db::SharedDb& db) VEK_ACQUIRE(db::database_lock);

// The till's cash-rounding step as the server gives it ("/pos/workspace"),
// asked again at most every 600 seconds. Never fails: a failure leaves the
// stored step as it was. Takes the lock itself; the caller must not hold it.
void refresh_cash_rounding(const db::SharedDb& db, api::Api& api) VEK_EXCLUDES(db::database_lock);
// The same at `now_secs` (Unix seconds); for tests.
void refresh_cash_rounding_at(const db::SharedDb& db, api::Api& api, int64_t now_secs)
    VEK_EXCLUDES(db::database_lock);

// Whether an API error refuses one row for good (status 400, 403, 404, 409 or
// 422); the push marks the row failed and goes on past it.
bool fails_row(const api::ApiError& e);

// How the push phase ended.
struct PushOutcome {
  PushReport push;
  // A database failure: the run keeps a fresh report with this error.
  std::optional<std::string> db_error;
};

// Sends the business's queued rows one at a time, lowest id first; rows queued
// meanwhile get higher ids and go in this run too. Stops at the first row that
// waits for a provisional id, a refused token or an error that is not the
// row's own. Takes the lock for each step; the caller must not hold it.
PushOutcome push_queue(const db::SharedDb& db, const std::string& business_id, api::Api& api)
    VEK_EXCLUDES(db::database_lock);

// The catalog fetch and apply, then the cash-rounding refresh, into `report`
// (a refused token sets `push.auth_expired`). The caller must not hold the lock.
void pull_catalog(const db::SharedDb& db, const std::string& business_id, api::Api& api, SyncReport& report)
    VEK_EXCLUDES(db::database_lock);

// The run for one business once its account is checked: the push, the pull
// when the push went through, then "last_sync_at", "last_sync_error" and the
// sync-log entry. A run that lost its database records nothing and answers
// the database error. The caller must not hold the lock.
SyncReport push_and_pull(const db::SharedDb& db, const std::string& business_id, api::Api& api)
    VEK_EXCLUDES(db::database_lock);

}  // namespace vek_core::sync
