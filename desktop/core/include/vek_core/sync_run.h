#pragma once

#include <cstdint>

#include "vek_core/api.h"
#include "vek_core/db.h"

// What the sync run needs of the core beyond the outbox and the sync log: its
// way of taking the database lock, and the cash-rounding refresh.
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

}  // namespace vek_core::sync
