#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/db.h"
#include "vek_core/json.h"

// The outbox: every write waiting for the server, of every kind and business,
// in the `outbox` table. Each function works on a connection the caller has
// locked and opens no network connection. None begins a transaction of its own
// (`mark_synced` uses a savepoint), so each joins a transaction the caller has
// begun: the till queues its sale in the same transaction as the sale itself.
namespace vek_core::sync {

// An outbox row as the push reads and sends it.
struct Row {
  int64_t id = 0;
  std::string client_ref;
  std::string kind;
  std::string method;
  std::string path;
  std::string payload_json;
};

// A queued or failed row for the interface.
struct OutboxItem {
  std::string client_ref;
  std::string kind;
  std::string status;
  int64_t attempts = 0;
  std::optional<std::string> error;
  std::string created_at;
};

// A business's queue for the session view.
struct QueueCounts {
  int64_t queued = 0;
  int64_t failed = 0;
  std::optional<std::string> oldest_queued_at;
};

// {"client_ref","kind","status","attempts","error","created_at"}.
json::OrderedJson to_json(const OutboxItem& item);
// {"queued","failed","oldest_queued_at"}.
json::OrderedJson to_json(const QueueCounts& counts);

// Queues a drawer movement: only kind "cash_movement" with a path under
// "/pos/shifts/" holding neither ".." nor "://". Answers the new client
// reference ("dsk-" + UUID), or "{kind} can't be queued to {path}", or the
// engine's own message when the insert fails. Nothing is stored on failure.
std::expected<std::string, std::string> enqueue(db::Connection& conn, std::string_view business_id,
                                                std::string_view kind, std::string_view path,
                                                const json::Json& payload, std::string_view created_at);

// The business's "queued" and "failed" rows, newest first, at most 200.
db::Result<std::vector<OutboxItem>> pending(db::Connection& conn, std::string_view business_id);

// Counts of "queued" and "failed" rows and the oldest queued creation time.
db::Result<QueueCounts> counts(db::Connection& conn, std::string_view business_id);

// Puts the business's "failed" row with this reference back to "queued" and
// clears its error; attempts stay. True when a row changed.
db::Result<bool> retry(db::Connection& conn, std::string_view business_id, std::string_view client_ref);

// The business's next "queued" row with an id above `after_id`, lowest id first.
db::Result<std::optional<Row>> next_queued(db::Connection& conn, std::string_view business_id, int64_t after_id);

// Counts one more sending of the row, whatever its outcome.
db::Result<void> add_attempt(db::Connection& conn, int64_t row_id);

// The server refused the row for good: "failed", with the first 500 characters
// of the error text.
db::Result<void> mark_failed(db::Connection& conn, int64_t row_id, std::string_view error);

// The sending failed for now: the row stays "queued" with the whole error text.
db::Result<void> keep_queued(db::Connection& conn, int64_t row_id, std::string_view error);

// Records the server's acceptance: the row becomes "synced" with the answer and
// time; for "pos_sale" the sale with the same reference takes the answer's
// "receipt_number", "transaction_id" (strings only) and "fiscal" (any non-null
// value as JSON). All or nothing; joins the caller's transaction if one is open.
db::Result<void> mark_synced(db::Connection& conn, const Row& row, const json::Json& answer,
                             std::string_view synced_at);

// The provisional identifiers in `text`: runs of [A-Za-z0-9_-] that begin at a
// "local-" and are at least 8 characters long, each once, in order of appearance.
std::vector<std::string> find_provisional_tokens(std::string_view text);

// Before sending: replaces each provisional identifier of the row's path and
// payload by its "id_map:{}" value and stores the rewritten row. Answers the
// first identifier that has no mapping (then nothing is written and `row` is
// unchanged), or none.
db::Result<std::optional<std::string>> resolve_or_check_provisional_ids(db::Connection& conn, int64_t row_id,
                                                                        Row& row);

}  // namespace vek_core::sync
