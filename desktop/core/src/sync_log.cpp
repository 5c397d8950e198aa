/*
 * Keeps a history of sync runs per business and reads it back, along with the outbox rows already
 * synced. Recording a run first looks at the business's newest entry: an idle run that ended the
 * same way only raises that entry's repeat count, while another run gets a row of its own and
 * triggers a trim of old ones. The listing functions return newest first under a clamped limit,
 * and the to_json overloads fix the key order of what is shown.
 */
#include "vek_core/sync_log.h"

#include <algorithm>

namespace vek_core::sync {
namespace {

using json::OrderedJson;

using json::opt;

// Zero and negative limits become 1 and 1000 becomes 500. SQLite reads a negative LIMIT as no
// limit at all, so the lower bound matters too.
int64_t clamp_limit(int64_t limit) { return std::clamp<int64_t>(limit, 1, 500); }

// Entries of a business beyond its newest 500 ids are dropped after each insert.
constexpr int64_t kWindow = 500;

// Holds just what repeats_entry compares, plus the id that record_run needs to update the row.
struct Newest {
  int64_t id = 0;
  int64_t pushed = 0;
  int64_t failed = 0;
  std::optional<std::string> error;
  bool pulled = false;
};

db::Result<std::optional<Newest>> newest_entry(db::Connection& conn, std::string_view business_id) {
  auto st = conn.prepare(
      "SELECT id, pushed, failed, error, pulled FROM sync_log WHERE business_id = ?1 ORDER BY id DESC LIMIT 1");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  auto row = st->step();
  if (!row) return std::unexpected(row.error());
  // No entry yet is a success holding an empty optional, which callers must tell apart from a
  // failed read.
  if (!*row) return std::optional<Newest>();
  return Newest{st->int64(0), st->int64(1), st->int64(2), st->opt_text(3), st->int64(4) != 0};
}

// A run that made no progress and ended the same way as the entry repeats it.
bool repeats_entry(const SyncReport& run, const Newest& entry) {
  // One pushed or failed row on either side is enough to keep the two apart, so entries with real
  // work are never folded together.
  if (run.push.pushed != 0 || run.push.failed != 0 || entry.pushed != 0 || entry.failed != 0) return false;
  // Without an error the pulled flags must agree as well; with one, only the error text decides.
  if (!run.error) return !entry.error && run.pulled == entry.pulled;
  return entry.error && *entry.error == *run.error;
}

}  // namespace

OrderedJson to_json(const PushReport& report) {
  OrderedJson j = OrderedJson::object();
  j["pushed"] = report.pushed;
  j["failed"] = report.failed;
  j["stopped"] = opt(report.stopped);
  j["auth_expired"] = report.auth_expired;
  return j;
}

OrderedJson to_json(const SyncReport& report) {
  OrderedJson j = OrderedJson::object();
  j["push"] = to_json(report.push);
  j["pulled"] = report.pulled;
  j["error"] = opt(report.error);
  j["at"] = report.at;
  return j;
}

OrderedJson to_json(const LogRun& run) {
  OrderedJson j = OrderedJson::object();
  j["at"] = run.at;
  j["last_at"] = run.last_at;
  j["repeats"] = run.repeats;
  j["pushed"] = run.pushed;
  j["failed"] = run.failed;
  j["pulled"] = run.pulled;
  j["error"] = opt(run.error);
  return j;
}

OrderedJson to_json(const SentItem& item) {
  OrderedJson j = OrderedJson::object();
  j["client_ref"] = item.client_ref;
  j["kind"] = item.kind;
  j["attempts"] = item.attempts;
  j["created_at"] = item.created_at;
  j["synced_at"] = opt(item.synced_at);
  return j;
}

db::Result<void> record_run(db::Connection& conn, std::string_view business_id, const SyncReport& report) {
  auto newest = newest_entry(conn, business_id);
  if (!newest) return std::unexpected(newest.error());
  // Only last_at moves, so the entry keeps the time of its first run in at. Three identical idle
  // runs in a row leave one row, raised twice.
  if (*newest && repeats_entry(report, **newest)) {
    auto st = conn.prepare("UPDATE sync_log SET repeats = repeats + 1, last_at = ?1 WHERE id = ?2");
    if (!st) return std::unexpected(st.error());
    st->bind(1, report.at).bind(2, (*newest)->id);
    return st->run();
  }
  {
    // Parameter 2 fills both at and last_at, since a new entry has so far seen a single run.
    auto st = conn.prepare(
        "INSERT INTO sync_log (business_id, at, last_at, pushed, failed, pulled, error)"
        " VALUES (?1, ?2, ?2, ?3, ?4, ?5, ?6)");
    if (!st) return std::unexpected(st.error());
    st->bind(1, business_id).bind(2, report.at);
    st->bind(3, static_cast<int64_t>(report.push.pushed)).bind(4, static_cast<int64_t>(report.push.failed));
    st->bind(5, report.pulled ? 1 : 0).bind(6, report.error);
    if (auto done = st->run(); !done) return done;
  }
  // The cut goes by distance in ids, not by counting rows: with a newest id of 1200, ids up to 700
  // go. Gaps in a business's ids therefore leave it fewer than 500 entries.
  auto st = conn.prepare(
      "DELETE FROM sync_log WHERE business_id = ?1"
      " AND id <= (SELECT MAX(id) FROM sync_log WHERE business_id = ?1) - ?2");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id).bind(2, kWindow);
  return st->run();
}

db::Result<std::vector<LogRun>> runs(db::Connection& conn, std::string_view business_id, int64_t limit) {
  auto st = conn.prepare(
      "SELECT at, last_at, repeats, pushed, failed, pulled, error FROM sync_log"
      " WHERE business_id = ?1 ORDER BY id DESC LIMIT ?2");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id).bind(2, clamp_limit(limit));
  std::vector<LogRun> out;
  while (true) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    out.push_back({st->text(0), st->text(1), st->int64(2), st->int64(3), st->int64(4), st->int64(5) != 0,
                   st->opt_text(6)});
  }
  return out;
}

db::Result<std::vector<SentItem>> sent(db::Connection& conn, std::string_view business_id, int64_t limit) {
  // "synced_at IS NULL" is 0 for rows with a time and 1 for those without, so the latter sort
  // last. The id settles equal times.
  auto st = conn.prepare(
      "SELECT client_ref, kind, attempts, created_at, synced_at FROM outbox"
      " WHERE business_id = ?1 AND status = 'synced'"
      " ORDER BY synced_at IS NULL, synced_at DESC, id DESC LIMIT ?2");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id).bind(2, clamp_limit(limit));
  std::vector<SentItem> out;
  while (true) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    out.push_back({st->text(0), st->text(1), st->int64(2), st->text(3), st->opt_text(4)});
  }
  return out;
}

}  // namespace vek_core::sync
