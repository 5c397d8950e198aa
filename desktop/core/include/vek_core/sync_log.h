#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/db.h"
#include "vek_core/json.h"

// What the background sync did: one `sync_log` entry per distinct run of a
// business (identical runs without progress are folded into the entry before),
// and the outbox writes the server accepted. Each function works on a
// connection the caller has locked and never touches the network.
namespace vek_core::sync {

// The outcome of a run's push phase.
struct PushReport {
  uint32_t pushed = 0;                 // rows the server accepted
  uint32_t failed = 0;                 // rows refused for good (marked "failed")
  std::optional<std::string> stopped;  // why the push stopped before the queue was empty
  bool auth_expired = false;           // the server refused the token
};

// The outcome of one sync run.
struct SyncReport {
  PushReport push;
  bool pulled = false;               // the catalog was fetched and applied
  // With `pulled`: the products whose listed fields the pull changed; none when
  // the product list itself changed.
  std::optional<std::vector<std::string>> changed_products;
  std::optional<std::string> error;  // what went wrong
  std::string at;                    // taken just before the push
};

// One sync-log entry for the interface.
struct LogRun {
  std::string at;       // start of the first run of the entry
  std::string last_at;  // start of the latest run folded into it
  int64_t repeats = 1;
  int64_t pushed = 0;
  int64_t failed = 0;
  bool pulled = false;
  std::optional<std::string> error;
};

// An outbox row the server accepted.
struct SentItem {
  std::string client_ref;
  std::string kind;
  int64_t attempts = 0;
  std::string created_at;
  std::optional<std::string> synced_at;
};

// {"pushed","failed","stopped","auth_expired"}.
json::OrderedJson to_json(const PushReport& report);
// {"push","pulled","error","at"}.
json::OrderedJson to_json(const SyncReport& report);
// {"at","last_at","repeats","pushed","failed","pulled","error"}.
json::OrderedJson to_json(const LogRun& run);
// {"client_ref","kind","attempts","created_at","synced_at"}.
json::OrderedJson to_json(const SentItem& item);

// Writes the run: folded into the business's newest entry when both pushed and
// failed nothing and they agree on the error text (or both have none and agree
// on `pulled`); else a new entry, after which only the business's newest 500
// entries (by id) are kept. No transaction of its own.
db::Result<void> record_run(db::Connection& conn, std::string_view business_id, const SyncReport& report);

// The business's entries, newest first; `limit` is clamped to 1..500.
db::Result<std::vector<LogRun>> runs(db::Connection& conn, std::string_view business_id, int64_t limit);

// The business's "synced" outbox rows, most recently synced first (then highest
// id); `limit` is clamped to 1..500.
db::Result<std::vector<SentItem>> sent(db::Connection& conn, std::string_view business_id, int64_t limit);

}  // namespace vek_core::sync
