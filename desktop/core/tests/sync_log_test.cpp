/*
 * Checks how sync runs are kept as log entries and how sent outbox rows are listed. Tests build a
 * SyncReport with one of the small builders, pass it through record, and read the entries back
 * with list. Whether a run folds into an entry depends on the run before it, so the order of the
 * record calls decides the result. Both helpers work on the one database in store, which is new
 * for each test because gtest builds a new fixture object each time.
 */
#include "vek_core/sync_log.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "till_fixture.h"

namespace {

using namespace vek_core::sync;
using vek_core::json::dump_ordered;

// Turns n seconds after 10:00 into a timestamp, so 500 gives 10:08:20. Keep n within 0 to 3599:
// the hour is fixed, and larger values would give minutes above 59.
std::string at(int n) { return fmt::format("2026-04-01T10:{:02d}:{:02d}.000Z", n / 60, n % 60); }

SyncReport idle(int n, bool pulled = true) {
  SyncReport r;
  r.at = at(n);
  r.pulled = pulled;
  return r;
}

SyncReport failing(int n, std::string error) {
  SyncReport r;
  r.at = at(n);
  r.error = std::move(error);
  // Copies from r.error because the parameter has already been moved from. A failing run thus
  // carries the same text in both places, and pulled keeps its default of false.
  r.push.stopped = r.error;
  return r;
}

SyncReport pushing(int n, uint32_t pushed, uint32_t failed = 0) {
  // Builds on idle, so a pushing run has also pulled and has no error.
  SyncReport r = idle(n);
  r.push.pushed = pushed;
  r.push.failed = failed;
  return r;
}

class SyncLogTest : public testing::Test {
 protected:
  void record(const std::string& business, const SyncReport& r) {
    auto done = record_run(store.conn, business, r);
    // A fatal assertion returns from this helper only; the calling test still runs on.
    ASSERT_TRUE(done) << done.error().text();
  }
  std::vector<LogRun> list(const std::string& business = "b1", int64_t limit = 500) {
    auto got = runs(store.conn, business, limit);
    EXPECT_TRUE(got) << got.error().text();
    // After an error the test has failed but goes on with an empty list, so callers check the size
    // before they index.
    return got ? *got : std::vector<LogRun>{};
  }

  vek_test::Store store;
};

TEST_F(SyncLogTest, TenIdleRunsFoldIntoOneEntry) {
  for (int i = 1; i <= 10; ++i) record("b1", idle(i));
  auto entries = list();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(dump_ordered(to_json(entries[0])),
            R"({"at":"2026-04-01T10:00:01.000Z","last_at":"2026-04-01T10:00:10.000Z","repeats":10,"pushed":0,"failed":0,"pulled":true,"error":null})");
}

// Each row: the runs recorded in order, and the entries they leave, newest first,
// as "repeats/pushed/failed/pulled/error".
TEST_F(SyncLogTest, OnlyRunsWithoutProgressThatEndTheSameWayFold) {
  struct Case {
    const char* name;
    std::vector<SyncReport> runs;
    std::vector<std::string> want;
  };
  const std::string offline = "can't reach the server: no connection";
  const Case cases[] = {
      {"idle after a push starts a new entry that then folds",
       {pushing(1, 3), idle(2), idle(3)},
       {"2/0/0/1/-", "1/3/0/1/-"}},
      {"a push after an idle run is new, and so is the next push", {idle(1), pushing(2, 1), pushing(3, 1)},
       {"1/1/0/1/-", "1/1/0/1/-", "1/0/0/1/-"}},
      {"a refused row is progress too", {pushing(1, 0, 1), pushing(2, 0, 1)}, {"1/0/1/1/-", "1/0/1/1/-"}},
      {"the same failure folds, another one does not",
       {failing(1, offline), failing(2, offline), failing(3, "can't reach the server: it took too long to answer")},
       {"1/0/0/0/can't reach the server: it took too long to answer", "2/0/0/0/" + offline}},
      {"an idle run without a pull does not fold into one with a pull", {idle(1, true), idle(2, false), idle(3, false)},
       {"2/0/0/0/-", "1/0/0/1/-"}},
      {"an error after none and none after an error", {idle(1), failing(2, offline), idle(3)},
       {"1/0/0/1/-", "1/0/0/0/" + offline, "1/0/0/1/-"}},
  };
  int business = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A business of its own per case keeps the last run of one case from folding with the first
    // run of the next.
    std::string b = "case-" + std::to_string(++business);
    for (const auto& r : c.runs) record(b, r);
    std::vector<std::string> got;
    for (const auto& e : list(b)) {
      got.push_back(fmt::format("{}/{}/{}/{}/{}", e.repeats, e.pushed, e.failed, e.pulled ? 1 : 0,
                                e.error.value_or("-")));
    }
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(SyncLogTest, KeepsTheNewest500EntriesOfABusiness) {
  ASSERT_TRUE(store.conn.exec("BEGIN"));
  // Each run pushes a row, so none of them fold: 501 runs make 501 entries, one more than is kept.
  for (int i = 0; i < 501; ++i) record("b1", pushing(i, 1));
  ASSERT_TRUE(store.conn.exec("COMMIT"));
  EXPECT_EQ(store.count("SELECT count(*) FROM sync_log WHERE business_id = 'b1'"), 500);
  auto entries = list("b1", 10000);
  ASSERT_EQ(entries.size(), 500u);
  EXPECT_EQ(entries.front().at, at(500));
  EXPECT_EQ(entries.back().at, at(1));  // the first run's entry is gone

  // Another business's entries share the ids, so its window counts them too.
  record("b2", pushing(1, 1));
  // With ids counted from 1, this run gets 503 and b2's earlier one 502. The newest 500 ids are 4
  // to 503, and b1 owns all but 502, hence 499. The b2 run that follows trims b2 alone, or b1
  // would drop to 498.
  record("b1", pushing(501, 1));
  record("b2", pushing(2, 1));
  EXPECT_EQ(list("b2").size(), 2u);
  EXPECT_EQ(list("b1").size(), 499u);
}

TEST_F(SyncLogTest, ListsAreClampedToOneAndFiveHundred) {
  ASSERT_TRUE(store.conn.exec("BEGIN"));
  // 510 synced rows show the cap in sent; the log itself already holds no more than 500.
  for (int i = 0; i < 510; ++i) {
    record("b1", pushing(i, 1));
    // The zero-padded synced_at makes text order match number order, and the doubled braces come
    // out of fmt as a plain {}.
    store.sql(fmt::format("INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, status,"
                          " created_at, synced_at) VALUES ('r{0}', 'b1', 'pos_sale', 'POST', '/pos/sales', '{{}}',"
                          " 'synced', 't', 't{0:04d}')",
                          i));
  }
  ASSERT_TRUE(store.conn.exec("COMMIT"));
  // Both limits must become 1. SQLite reads a negative LIMIT as no limit, so -5 passed through
  // would list everything.
  for (int64_t limit : {0, -5}) {
    EXPECT_EQ(list("b1", limit).size(), 1u) << limit;
    EXPECT_EQ(sent(store.conn, "b1", limit)->size(), 1u) << limit;
  }
  EXPECT_EQ(list("b1", 10000).size(), 500u);
  EXPECT_EQ(sent(store.conn, "b1", 10000)->size(), 500u);
  EXPECT_EQ(list("b1", 7).size(), 7u);
}

TEST_F(SyncLogTest, SentListsSyncedRowsOfTheBusinessMostRecentFirst) {
  auto insert = [&](const char* ref, const char* business, const char* status, const char* synced_at) {
    auto st = store.conn.prepare(
        "INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, status, attempts, created_at,"
        " synced_at) VALUES (?1, ?2, 'pos_sale', 'POST', '/pos/sales', '{}', ?3, 2, '2026-01-01T00:00:00.000Z', ?4)");
    st->bind(1, ref).bind(2, business).bind(3, status);
    // An unbound parameter is NULL in SQLite, which is how a row without a synced_at is made.
    if (synced_at != nullptr) st->bind(4, synced_at);
    ASSERT_TRUE(st->run());
  };
  insert("old", "b1", "synced", "2026-01-02T00:00:00.000Z");
  insert("never", "b1", "synced", nullptr);
  insert("new-a", "b1", "synced", "2026-01-03T00:00:00.000Z");
  insert("new-b", "b1", "synced", "2026-01-03T00:00:00.000Z");
  insert("failed", "b1", "failed", nullptr);
  insert("queued", "b1", "queued", nullptr);
  // This row has the latest time of all, so it would come first if the business were not filtered.
  insert("other", "b2", "synced", "2026-01-09T00:00:00.000Z");

  auto got = sent(store.conn, "b1", 200);
  ASSERT_TRUE(got) << got.error().text();
  std::vector<std::string> refs;
  for (const auto& s : *got) refs.push_back(s.client_ref);
  // new-a and new-b share a time, and the one inserted later comes first. The row without a time
  // goes last, although it was inserted after old.
  EXPECT_EQ(refs, (std::vector<std::string>{"new-b", "new-a", "old", "never"}));
  EXPECT_EQ(dump_ordered(to_json(got->back())),
            R"({"client_ref":"never","kind":"pos_sale","attempts":2,"created_at":"2026-01-01T00:00:00.000Z","synced_at":null})");
}

TEST(SyncReport, WrittenInItsDeclaredOrder) {
  SyncReport fresh;
  fresh.at = "2026-04-01T10:00:00.000Z";
  EXPECT_EQ(dump_ordered(to_json(fresh)),
            R"({"push":{"pushed":0,"failed":0,"stopped":null,"auth_expired":false},"pulled":false,"error":null,"at":"2026-04-01T10:00:00.000Z"})");
}

}  // namespace
