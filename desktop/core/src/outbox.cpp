/*
 * Keeps a queue of POST requests in the outbox table and moves its rows between queued, failed and
 * synced. enqueue inserts a row, next_queued hands rows out in id order, and
 * resolve_or_check_provisional_ids swaps `local-` tokens in a row for the ids stored under
 * `id_map:`. add_attempt, keep_queued, mark_failed and mark_synced then record how a send went,
 * and retry puts a failed row back in the queue. The functions work on the caller's connection,
 * and the table holds the state they share.
 */
#include "vek_core/outbox.h"

#include <algorithm>

#include <fmt/core.h>

#include "vek_core/core.h"
#include "vek_core/unicode.h"

namespace vek_core::sync {
namespace {

using json::Json;
using json::OrderedJson;

using json::opt;

// Runs a kept statement that returns no rows.
db::Result<void> run_fixed(db::Connection& conn, std::string_view sql) {
  auto st = conn.cached(sql);
  if (!st) return std::unexpected(st.error());
  return (*st)->run();
}

// A savepoint is all-or-nothing on its own and also nests inside a
// transaction the caller has begun.
class Savepoint {
 public:
  static db::Result<Savepoint> begin(db::Connection& conn) {
    if (auto done = run_fixed(conn, "SAVEPOINT outbox_mark_synced"); !done) return std::unexpected(done.error());
    return Savepoint(&conn);
  }
  // The source gives up the connection, so only one object ends the savepoint. Otherwise the
  // temporary made in begin would roll it back as soon as it was destroyed.
  Savepoint(Savepoint&& other) noexcept : conn_(std::exchange(other.conn_, nullptr)) {}
  Savepoint(const Savepoint&) = delete;
  // Does its work when mark_synced returns before release has succeeded. ROLLBACK TO undoes the
  // changes but leaves the savepoint itself open, so RELEASE must follow to remove it.
  ~Savepoint() {
    if (conn_ == nullptr) return;
    (void)run_fixed(*conn_, "ROLLBACK TO outbox_mark_synced");
    (void)run_fixed(*conn_, "RELEASE outbox_mark_synced");
  }
  db::Result<void> release() {
    auto done = run_fixed(*conn_, "RELEASE outbox_mark_synced");
    // The connection is let go only on success, so after a failed RELEASE the destructor still
    // rolls back.
    if (done) conn_ = nullptr;
    return done;
  }

 private:
  explicit Savepoint(db::Connection* conn) : conn_(conn) {}
  db::Connection* conn_;
};

bool is_token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Every occurrence of `from` replaced by `to`, left to right, without overlap.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t pos = 0;
  for (size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, pos)) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // The search goes on behind the match in the source text, so a `to` that contains `from` isn't
    // replaced again. `from` must not be empty, or pos would stop advancing; the callers here pass
    // tokens of eight or more characters.
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

db::Result<void> run_on_row(db::Connection& conn, std::string_view sql, int64_t row_id,
                            std::optional<std::string_view> text = std::nullopt) {
  auto st = conn.cached(sql);
  if (!st) return std::unexpected(st.error());
  (*st)->bind(1, row_id);
  // Parameter 2 is bound only when a text is given, because the statement in add_attempt has just
  // ?1.
  if (text) (*st)->bind(2, *text);
  return (*st)->run();
}

// A member of `answer` as a string, only when it is a JSON string.
std::optional<std::string> string_member(const Json& answer, const char* key) {
  if (!answer.is_object()) return std::nullopt;
  auto it = answer.find(key);
  if (it == answer.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

OrderedJson to_json(const OutboxItem& item) {
  OrderedJson j = OrderedJson::object();
  j["client_ref"] = item.client_ref;
  j["kind"] = item.kind;
  j["status"] = item.status;
  j["attempts"] = item.attempts;
  j["error"] = opt(item.error);
  j["created_at"] = item.created_at;
  return j;
}

OrderedJson to_json(const QueueCounts& counts) {
  OrderedJson j = OrderedJson::object();
  j["queued"] = counts.queued;
  j["failed"] = counts.failed;
  j["oldest_queued_at"] = opt(counts.oldest_queued_at);
  return j;
}

std::expected<std::string, std::string> enqueue(db::Connection& conn, std::string_view business_id,
                                                std::string_view kind, std::string_view path,
                                                const Json& payload, std::string_view created_at) {
  // The kind and the path are checked before anything is written. A path such as /pos/shifts/../x
  // has the right prefix but is refused for its dots.
  bool allowed = kind == "cash_movement" && path.starts_with("/pos/shifts/") &&
                 path.find("..") == std::string_view::npos && path.find("://") == std::string_view::npos;
  if (!allowed) return std::unexpected(fmt::format("{} can't be queued to {}", kind, path));
  std::string client_ref = new_client_ref();
  // Neither status nor attempts is named here, so a new row takes the table's defaults for both.
  auto st = conn.prepare(
      "INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at)"
      " VALUES (?1, ?2, ?3, 'POST', ?4, ?5, ?6)");
  if (!st) return std::unexpected(st.error().message);
  st->bind(1, client_ref).bind(2, business_id).bind(3, kind).bind(4, path).bind(5, json::dump_sorted(payload));
  st->bind(6, created_at);
  if (auto done = st->run(); !done) return std::unexpected(done.error().message);
  return client_ref;
}

db::Result<std::vector<OutboxItem>> pending(db::Connection& conn, std::string_view business_id) {
  // Newest first and cut at 200 rows, whereas counts has no limit, so its totals can exceed the
  // length of this list.
  auto st = conn.prepare(
      "SELECT client_ref, kind, status, attempts, error, created_at FROM outbox"
      " WHERE business_id = ?1 AND status IN ('queued', 'failed') ORDER BY id DESC LIMIT 200");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  std::vector<OutboxItem> items;
  while (true) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    items.push_back({st->text(0), st->text(1), st->text(2), st->int64(3), st->opt_text(4), st->text(5)});
  }
  return items;
}

db::Result<QueueCounts> counts(db::Connection& conn, std::string_view business_id) {
  // SUM over no rows is NULL, which COALESCE turns into 0. MIN skips the NULLs that CASE gives for
  // rows that aren't queued, and is itself NULL when nothing is queued.
  auto st = conn.prepare(
      "SELECT COALESCE(SUM(status = 'queued'), 0), COALESCE(SUM(status = 'failed'), 0),"
      " MIN(CASE WHEN status = 'queued' THEN created_at END) FROM outbox WHERE business_id = ?1");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  auto row = st->step();
  if (!row) return std::unexpected(row.error());
  QueueCounts c;
  if (*row) {
    c.queued = st->int64(0);
    c.failed = st->int64(1);
    c.oldest_queued_at = st->opt_text(2);
  }
  return c;
}

db::Result<bool> retry(db::Connection& conn, std::string_view business_id, std::string_view client_ref) {
  auto st = conn.prepare(
      "UPDATE outbox SET status = 'queued', error = NULL"
      " WHERE business_id = ?1 AND client_ref = ?2 AND status = 'failed'");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id).bind(2, client_ref);
  if (auto done = st->run(); !done) return std::unexpected(done.error());
  // False means that no failed row matched: the reference is unknown, belongs to another business,
  // or is already queued or synced. The attempts count is kept through a retry.
  return conn.changes() == 1;
}

// A caller that passes the id of the last row it got moves past rows that stay queued, instead of
// meeting the same one again. When no queued row lies above after_id the result is an empty
// optional, not an error.
db::Result<std::optional<Row>> next_queued(db::Connection& conn, std::string_view business_id, int64_t after_id) {
  auto st = conn.cached(
      "SELECT id, client_ref, kind, method, path, payload_json FROM outbox"
      " WHERE business_id = ?1 AND status = 'queued' AND id > ?2 ORDER BY id LIMIT 1");
  if (!st) return std::unexpected(st.error());
  db::Statement& q = **st;
  q.bind(1, business_id).bind(2, after_id);
  auto row = q.step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<Row>();
  return Row{q.int64(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)};
}

db::Result<void> add_attempt(db::Connection& conn, int64_t row_id) {
  return run_on_row(conn, "UPDATE outbox SET attempts = attempts + 1 WHERE id = ?1", row_id);
}

// A failed row is no longer found by next_queued until retry resets it. The stored text is cut to
// 500 characters.
db::Result<void> mark_failed(db::Connection& conn, int64_t row_id, std::string_view error) {
  return run_on_row(conn, "UPDATE outbox SET status = 'failed', error = ?2 WHERE id = ?1", row_id,
                    unicode::take_chars(error, 500));
}

db::Result<void> keep_queued(db::Connection& conn, int64_t row_id, std::string_view error) {
  // Only the error text changes, so the row keeps its status and a later pass can pick it up
  // again.
  return run_on_row(conn, "UPDATE outbox SET error = ?2 WHERE id = ?1", row_id, error);
}

// Updates the outbox row and, for a pos_sale, the matching sales row inside one savepoint, so
// neither change is kept without the other. Each early return after begin destroys sp, which rolls
// back what was done so far.
db::Result<void> mark_synced(db::Connection& conn, const Row& row, const Json& answer, std::string_view synced_at) {
  auto sp = Savepoint::begin(conn);
  if (!sp) return std::unexpected(sp.error());
  {
    auto st = conn.cached(
        "UPDATE outbox SET status = 'synced', error = NULL, result_json = ?1, synced_at = ?2 WHERE client_ref = ?3");
    if (!st) return std::unexpected(st.error());
    (*st)->bind(1, json::dump_sorted(answer)).bind(2, synced_at).bind(3, row.client_ref);
    if (auto done = (*st)->run(); !done) return done;
  }
  if (row.kind == "pos_sale") {
    std::optional<std::string> fiscal;
    if (answer.is_object()) {
      auto it = answer.find("fiscal");
      // A missing or null member, or an answer that isn't an object, leaves `fiscal` empty rather
      // than storing the text null.
      if (it != answer.end() && !it->is_null()) fiscal = json::dump_sorted(*it);
    }
    auto st = conn.cached(
        "UPDATE sales SET receipt_no = ?1, transaction_id = ?2, fiscal_json = ?3 WHERE client_ref = ?4");
    if (!st) return std::unexpected(st.error());
    (*st)->bind(1, string_member(answer, "receipt_number")).bind(2, string_member(answer, "transaction_id"));
    (*st)->bind(3, fiscal).bind(4, row.client_ref);
    if (auto done = (*st)->run(); !done) return done;
  }
  return sp->release();
}

std::vector<std::string> find_provisional_tokens(std::string_view text) {
  std::vector<std::string> found;
  size_t pos = 0;
  while (true) {
    size_t start = text.find("local-", pos);
    if (start == std::string_view::npos) break;
    size_t end = start;
    while (end < text.size() && is_token_char(text[end])) ++end;
    std::string token(text.substr(start, end - start));
    // The prefix alone has six characters, so at least two more must follow: local-7 is passed
    // over and local-7a is kept. A repeated token is listed once, at its first place.
    if (token.size() >= 8 && std::find(found.begin(), found.end(), token) == found.end()) found.push_back(token);
    // The prefix is itself made of token characters, so end lies at least six past start and the
    // loop moves on even when the token is rejected.
    pos = end;
  }
  return found;
}

// Returns the first token that has no mapping yet, or an empty optional when the row has none
// left. The replacements are made on copies, so if a later token is unmapped, neither `row` nor
// the table has been touched.
db::Result<std::optional<std::string>> resolve_or_check_provisional_ids(db::Connection& conn, int64_t row_id,
                                                                        Row& row) {
  // The space between the two parts isn't a token character, so a token ending the path can't run
  // on into the payload.
  auto tokens = find_provisional_tokens(fmt::format("{} {}", row.path, row.payload_json));
  if (tokens.empty()) return std::optional<std::string>();
  std::string path = row.path;
  std::string payload = row.payload_json;
  for (const std::string& token : tokens) {
    auto mapped = db::get_meta(conn, "id_map:" + token);
    if (!mapped) return std::unexpected(mapped.error());
    if (!*mapped) return std::optional<std::string>(token);
    // The path takes the new id bare. In the payload only a token that fills a whole JSON string
    // is replaced, because the search text includes the quotes.
    path = replace_all(path, token, **mapped);
    // The new id is written as a JSON string, so no server id can change the
    // shape of the payload.
    payload = replace_all(payload, Json(token).dump(), json::dump_sorted(Json(**mapped)));
  }
  if (path != row.path || payload != row.payload_json) {
    auto st = conn.prepare("UPDATE outbox SET path = ?1, payload_json = ?2 WHERE id = ?3");
    if (!st) return std::unexpected(st.error());
    st->bind(1, path).bind(2, payload).bind(3, row_id);
    if (auto done = st->run(); !done) return std::unexpected(done.error());
    // The caller's row changes only after the update has succeeded, so it matches what the table
    // holds.
    row.path = std::move(path);
    row.payload_json = std::move(payload);
  }
  return std::optional<std::string>();
}

}  // namespace vek_core::sync
