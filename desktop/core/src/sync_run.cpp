#include "vek_core/sync_run.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/outbox.h"

namespace vek_core::sync {

namespace {

using json::Json;

constexpr int64_t kRoundingMaxAge = 600;
constexpr const char* kPushRefused = "Your session has ended. Sign in again to send queued sales.";
constexpr const char* kPullRefused = "Your session has ended. Sign in again.";

// The run's own bookkeeping never fails the run; a write that did not happen is logged.
void log_unrecorded(const char* what, const db::Result<void>& done) {
  if (!done) spdlog::warn("sync: couldn't record {}: {}", what, done.error().text());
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

// Digits with an optional leading "+", as the check time is stored.
std::optional<uint64_t> unsigned_text(const std::string& text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 20) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t d = uint64_t(c - '0');
    if (value > (std::numeric_limits<uint64_t>::max() - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

int64_t checked_age(const db::SharedDb& db, int64_t now) {
  auto conn = lock(db);
  auto stored = db::get_meta(*conn, "cash_rounding_checked");
  if (!stored || !*stored) return now;
  auto at = unsigned_text(**stored);
  if (!at) return now;
  if (*at >= uint64_t(now)) return 0;
  return now - int64_t(*at);
}

}  // namespace

db::SharedConnection::Guard lock(const db::SharedDb& db) VEK_NO_THREAD_SAFETY_ANALYSIS {
  return db->lock();
}

void refresh_cash_rounding(const db::SharedDb& db, api::Api& api) {
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  int64_t now = std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count());
  refresh_cash_rounding_at(db, api, now);
}

void refresh_cash_rounding_at(const db::SharedDb& db, api::Api& api, int64_t now_secs) {
  if (checked_age(db, now_secs) < kRoundingMaxAge) return;
  auto answer = api.send_keyed("GET", "/pos/workspace", std::nullopt, std::nullopt);
  if (!answer) return;  // asked again by the next run
  int64_t step = 0;
  if (answer->is_object()) {
    auto it = answer->find("cash_rounding_minor");
    if (it != answer->end() && it->is_number_integer()) {
      if (!it->is_number_unsigned() || it->get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max())) {
        step = it->get<int64_t>();
      }
    }
  }
  auto conn = lock(db);
  for (const auto& [key, value] : {std::pair{"cash_rounding_minor", step}, std::pair{"cash_rounding_checked", now_secs}}) {
    if (auto stored = db::set_meta(*conn, key, std::to_string(value)); !stored) {
      spdlog::warn("cash rounding: couldn't record {}: {}", key, stored.error().text());
    }
  }
}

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

namespace {

// Answers not yet written are recorded at the latest after this many rows or
// this long after the first of them, and always before the push ends.
constexpr size_t kRecordEvery = 64;
constexpr auto kRecordWithin = std::chrono::milliseconds(250);

// What became of one sent row, waiting to be written.
struct Sent {
  enum class Outcome { Synced, Failed, Kept, Attempted };
  Row row;
  Outcome outcome = Outcome::Attempted;
  Json answer;         // Synced: the server's answer
  std::string reason;  // Failed, Kept: the error text
  std::string at;      // Synced: when the answer came
};

// The sent rows of a push whose outcome is not written yet. A crash before
// `record` leaves them queued: the next run sends them again under the same
// idempotency keys and the server answers with its first answer, so each is
// still taken once.
class SentRows {
 public:
  void add(Sent sent) {
    if (rows_.empty()) first_ = std::chrono::steady_clock::now();
    rows_.push_back(std::move(sent));
  }
  bool due() const {
    return rows_.size() >= kRecordEvery ||
           (!rows_.empty() && std::chrono::steady_clock::now() - first_ >= kRecordWithin);
  }

  // Writes every kept outcome in one transaction (each row's attempt first)
  // and counts them into `push`; on failure nothing of them is written.
  db::Result<void> record(const db::SharedDb& shared, PushReport& push) {
    if (rows_.empty()) return {};
    PushReport counted;
    {
      auto conn = lock(shared);
      auto tx = db::Transaction::begin(*conn, db::Transaction::Mode::Immediate);
      if (!tx) return std::unexpected(tx.error());
      for (const Sent& s : rows_) {
        if (auto done = write(*conn, s, counted); !done) return done;
      }
      if (auto done = tx->commit(); !done) return done;
    }
    rows_.clear();
    push.pushed += counted.pushed;
    push.failed += counted.failed;
    return {};
  }

 private:
  static db::Result<void> write(db::Connection& conn, const Sent& s, PushReport& counted) {
    if (auto done = add_attempt(conn, s.row.id); !done) return done;
    switch (s.outcome) {
      case Sent::Outcome::Synced:
        ++counted.pushed;
        return mark_synced(conn, s.row, s.answer, s.at);
      case Sent::Outcome::Failed:
        ++counted.failed;
        return mark_failed(conn, s.row.id, s.reason);
      case Sent::Outcome::Kept:
        return keep_queued(conn, s.row.id, s.reason);
      case Sent::Outcome::Attempted:
        break;
    }
    return {};
  }

  std::vector<Sent> rows_;
  std::chrono::steady_clock::time_point first_;
};

}  // namespace

PushOutcome push_queue(const db::SharedDb& shared, const std::string& business_id, api::Api& client) {
  PushOutcome out;
  SentRows sent;
  int64_t cursor = 0;
  auto db_exit = [&out](const db::DbError& e) {
    out.db_error = e.text();
    return out;
  };
  // Every way out of the push writes what was sent first.
  auto finish = [&]() {
    if (auto done = sent.record(shared, out.push); !done) return db_exit(done.error());
    return out;
  };
  while (true) {
    std::optional<Row> next;
    std::optional<std::string> waiting;
    {
      auto conn = lock(shared);
      auto got = next_queued(*conn, business_id, cursor);
      if (!got) return db_exit(got.error());
      next = std::move(*got);
      if (next) {
        auto checked = resolve_or_check_provisional_ids(*conn, next->id, *next);
        if (!checked) return db_exit(checked.error());
        waiting = std::move(*checked);
      }
    }
    if (!next) return finish();
    Row row = std::move(*next);
    cursor = row.id;
    if (waiting) {
      out.push.stopped = "Waiting for offline item (" + *waiting + ") to finish syncing first.";
      return finish();
    }

    auto body = json::parse_value(row.payload_json);
    std::string method = is_method_token(row.method) ? row.method : "POST";
    auto answer = client.send_keyed(method, row.path, body ? *body : Json(nullptr), row.client_ref);

    if (answer) {
      sent.add(Sent{std::move(row), Sent::Outcome::Synced, std::move(*answer), {}, now_utc()});
      if (sent.due()) {
        if (auto done = sent.record(shared, out.push); !done) return db_exit(done.error());
      }
      continue;
    }
    const api::ApiError& e = answer.error();
    if (e.is_status(401)) {
      sent.add(Sent{std::move(row), Sent::Outcome::Attempted, {}, {}, {}});
      out.push.auth_expired = true;
      out.push.stopped = kPushRefused;
      return finish();
    }
    if (fails_row(e)) {
      sent.add(Sent{std::move(row), Sent::Outcome::Failed, {}, e.text(), {}});
      if (sent.due()) {
        if (auto done = sent.record(shared, out.push); !done) return db_exit(done.error());
      }
      continue;
    }
    std::string reason = e.text();
    sent.add(Sent{std::move(row), Sent::Outcome::Kept, {}, reason, {}});
    out.push.stopped = reason;
    return finish();
  }
}

void pull_catalog(const db::SharedDb& shared, const std::string& business_id, api::Api& client,
                  SyncReport& report) {
  auto snapshot = catalog::fetch(client);
  if (!snapshot) {
    if (snapshot.error().is_status(401)) {
      report.push.auth_expired = true;
      report.error = kPullRefused;
    } else {
      report.error = snapshot.error().text();
    }
    return;
  }
  // Read outside the lock: a charge waits only for the writes.
  const catalog::PreparedCatalog rows = catalog::prepare(*snapshot);
  {
    auto conn = lock(shared);
    auto applied = catalog::apply(*conn, business_id, rows, report.at);
    if (applied) {
      report.pulled = true;
      report.changed_products = std::move(applied->changed_products);
    } else {
      report.error = applied.error().text();
    }
  }
  refresh_cash_rounding(shared, client);
}

SyncReport push_and_pull(const db::SharedDb& shared, const std::string& business_id, api::Api& client) {
  SyncReport report;
  report.at = now_utc();
  PushOutcome pushed = push_queue(shared, business_id, client);
  if (pushed.db_error) {
    // Nothing of a run that lost its database is recorded.
    report.error = pushed.db_error;
    return report;
  }
  report.push = pushed.push;

  if (report.push.stopped) {
    report.error = report.push.stopped;
  } else {
    pull_catalog(shared, business_id, client, report);
  }

  auto conn = lock(shared);
  log_unrecorded("last_sync_at", db::set_meta(*conn, "last_sync_at", report.at));
  log_unrecorded("last_sync_error", db::set_meta(*conn, "last_sync_error", report.error));
  log_unrecorded("the run", record_run(*conn, business_id, report));
  return report;
}

}  // namespace vek_core::sync
