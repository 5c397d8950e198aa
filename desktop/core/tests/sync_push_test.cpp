// The push and pull of the sync run against the scripted loopback shop server, on a real encrypted store.
#include "vek_core/sync_run.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "shop_db.h"
#include "shop_server.h"
#include "temp_dir.h"
#include "vek_core/api.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/db.h"
#include "vek_core/till.h"

namespace {

using nlohmann::json;
using vek_core::sync::push_and_pull;
using vek_core::sync::refresh_cash_rounding_at;
using vek_test::Reply;

constexpr const char* kTestKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// Gives each test its own encrypted database, seeded catalog and scripted server. Sales go into
// the outbox through sell, push_and_pull sends them to shop through client, and the tests then
// compare what the server received with what the database kept.
class PushAndPull : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = vek_core::db::open(dir / "vek-u1.db", kTestKey);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null db.
    ASSERT_TRUE(opened) << opened.error().text();
    db = std::make_shared<vek_core::db::SharedConnection>(std::move(*opened));
    vek_test::seed_shop_catalog(db);
  }

  // Rings up one sale and answers its client reference.
  std::string sell(int64_t qty = 1) { return vek_test::sell_pens(db, qty); }
  void sql(const std::string& text) { vek_test::exec_sql(db, text); }
  std::string text(const std::string& query) { return vek_test::sql_text(db, query); }
  std::string outbox(const std::string& ref, const std::string& column) { return vek_test::outbox_column(db, ref, column); }
  std::string meta(const std::string& key) { return vek_test::meta_value(db, key); }

  // The order of these members matters. client reads shop.base_url() while it is built, so shop
  // must come before it, and db is released before dir because members are destroyed in reverse.
  vek_test::TempDir dir;
  vek_core::db::SharedDb db;
  vek_test::ShopServer shop;
  vek_core::api::Api client{shop.base_url(), std::string("token-u1")};
};

TEST_F(PushAndPull, AFailedRowErrorKeepsFiveHundredCharacters) {
  std::string a = sell();
  std::string long_text;
  // 600 characters make 1200 bytes. A cut at 500 bytes would store half of what is expected below,
  // so the size tells a limit in characters from one in bytes.
  for (int i = 0; i < 600; ++i) long_text += "é";
  shop.server().push("POST", "/pos/sales", Reply::detail(400, long_text));
  push_and_pull(db, "b1", client);
  std::string stored = outbox(a, "error");
  EXPECT_EQ(stored.size(), 1000u);  // 500 two-byte characters
}


// The rows' outcomes are written a batch at a time, not one transaction per
// row: 150 accepted and refused rows end in a handful of commits, each with
// its attempt counted and its answer or error kept.
TEST_F(PushAndPull, APushWritesItsRowsInFewTransactions) {
  std::vector<std::string> refs;
  for (int i = 0; i < 150; ++i) refs.push_back(sell());
  // The handler holds its own pointer to the counter, and the counter is atomic so that it can be
  // raised from whichever thread serves the request.
  auto n = std::make_shared<std::atomic<int>>(0);
  shop.server().on("POST", "/pos/sales", [n](const vek_test::RecordedRequest&) {
    // Requests 50, 100 and 150 are refused, which gives the 3 failed and 147 pushed rows below. A
    // refusal marks its row and the push moves on to the next.
    return ++*n % 50 == 0 ? Reply::detail(422, "refused") : Reply::json(200, {{"receipt_number", "R-1"}});
  });
  int commits = 0;
  {
    // The inner block gives the lock back before push_and_pull needs the connection.
    auto conn = db->lock();
    sqlite3_commit_hook(conn->raw(), [](void* count) {
      ++*static_cast<int*>(count);
      // Zero lets the commit go ahead; any other value would make SQLite roll it back.
      return 0;
    }, &commits);
  }
  auto started = std::chrono::steady_clock::now();
  auto report = push_and_pull(db, "b1", client);
  auto took = std::chrono::steady_clock::now() - started;
  {
    auto conn = db->lock();
    // The hook points at the local commits, so it has to be removed before that variable goes out
    // of scope.
    sqlite3_commit_hook(conn->raw(), nullptr, nullptr);
  }
  EXPECT_EQ(report.push.pushed, 147u);
  EXPECT_EQ(report.push.failed, 3u);
  // A batch is written every 64 rows or a quarter second, whichever comes first
  // (a slow build, e.g. under a sanitizer, gives more of the second kind); then
  // the pull and the run's record. One per row would be 300.
  auto by_time = std::chrono::duration_cast<std::chrono::milliseconds>(took).count() / 250;
  // For a run shorter than 250 ms this is 2 + 1 + 0 + 8 = 11: two full batches, the rest, no timed
  // batches, and an allowance for the pull and the record.
  EXPECT_LE(commits, 150 / 64 + 1 + by_time + 8);
  // Still holds the push below one commit per row when a slow run makes by_time large.
  EXPECT_LT(commits, 150);
  for (size_t i = 0; i < refs.size(); ++i) {
    EXPECT_EQ(outbox(refs[i], "attempts"), "1") << i;
    // Index i belongs to request i + 1, which relies on rows being sent in the order they were
    // sold: refs[49] got the first refusal.
    EXPECT_EQ(outbox(refs[i], "status"), (i + 1) % 50 == 0 ? "failed" : "synced") << i;
  }
  EXPECT_EQ(text("SELECT count(*) FROM sales WHERE receipt_no = 'R-1'"), "147");
}

TEST_F(PushAndPull, RowsAreSentAsStoredWithFallbacks) {
  // The first row has no method and a payload that doesn't parse. It is still sent, as a POST with
  // the body null, instead of blocking the rows behind it.
  sql("INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at) VALUES "
      "('dsk-bad-json', 'b1', 'cash_movement', '', '/pos/shifts/s1/cash-movements', '{not json', "
      "'2026-01-01T00:00:00.000Z'),"
      "('dsk-put', 'b1', 'cash_movement', 'PUT', '/pos/shifts/s1/cash-movements', '{\"amount_minor\":5}', "
      "'2026-01-01T00:00:00.000Z'),"
      "('dsk-other', 'b2', 'cash_movement', 'POST', '/pos/shifts/s9/cash-movements', '{}', "
      "'2026-01-01T00:00:00.000Z')");
  shop.server().on("POST", "/pos/shifts/*", Reply::text(204, "", "application/json"));
  shop.server().on("PUT", "/pos/shifts/*", Reply::json(200, {{"ok", true}}));
  auto report = push_and_pull(db, "b1", client);
  EXPECT_EQ(report.push.pushed, 2u);
  auto sent = shop.server().requests_to("/pos/shifts/s1/cash-movements");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].body, "null");
  EXPECT_EQ(sent[0].header("Idempotency-Key"), "dsk-bad-json");
  EXPECT_EQ(sent[1].method, "PUT");
  EXPECT_EQ(sent[1].json(), json({{"amount_minor", 5}}));
  // The 204 had an empty body, which counts as accepted and is kept as JSON null.
  EXPECT_EQ(outbox("dsk-bad-json", "result_json"), "null");
  // Another business's row waits for that business.
  EXPECT_EQ(outbox("dsk-other", "status"), "queued");
}


TEST_F(PushAndPull, AnswersAndPayloadsBeyondTheSignedRangeDoNotStallThePush) {
  std::string a = sell(), b = sell();
  // The payload number is the largest unsigned 64-bit value, and the answer's 9300000000000000000
  // lies above the signed maximum of 9223372036854775807. Both fit an unsigned integer, so neither
  // may be turned into a floating-point number.
  sql("INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at) VALUES "
      "('dsk-big', 'b1', 'cash_movement', 'POST', '/pos/shifts/s1/cash-movements', "
      "'{\"amount_minor\":5,\"ref\":18446744073709551615}', '2026-01-02T00:00:00.000Z')");
  shop.server().push("POST", "/pos/sales",
                     Reply::text(201, R"({"fiscal":{"seq":9300000000000000000},"receipt_number":"R-A"})",
                                 "application/json"));
  shop.server().on("POST", "/pos/shifts/*", Reply::json(200, {{"ok", true}}));
  auto report = push_and_pull(db, "b1", client);
  // gtest evaluates the streamed part only on failure, so stopped is dereferenced only when it has
  // a value.
  EXPECT_FALSE(report.push.stopped) << *report.push.stopped;
  EXPECT_EQ(report.push.pushed, 3u);
  EXPECT_EQ(outbox(a, "status"), "synced");
  EXPECT_EQ(outbox(b, "status"), "synced");
  EXPECT_EQ(text("SELECT fiscal_json FROM sales WHERE client_ref = '" + a + "'"), R"({"seq":9300000000000000000})");
  {
    auto conn = db->lock();
    auto sale = vek_core::till::sale(*conn, "b1", a);
    ASSERT_TRUE(sale && *sale);
    EXPECT_EQ((*sale)->fiscal, json::parse(R"({"seq":9300000000000000000})"));  // a reprint keeps it
  }
  auto sent = shop.server().requests_to("/pos/shifts/s1/cash-movements");
  ASSERT_EQ(sent.size(), 1u);
  // Compared as raw text, so a digit lost on the way through the outbox would show.
  EXPECT_EQ(sent[0].body, R"({"amount_minor":5,"ref":18446744073709551615})");
}


TEST_F(PushAndPull, AnUnmappedProvisionalIdStopsThePushUntouched) {
  sql("INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at) VALUES "
      "('dsk-stock', 'b1', 'stock_move', 'POST', '/products/local-product-1234/stock-receipts', '{}', "
      "'2026-01-01T00:00:00.000Z')");
  // Queued behind the blocked row. It must stay unsent too, because the push stops at that row and
  // doesn't skip over it.
  std::string later = sell();
  auto report = push_and_pull(db, "b1", client);
  EXPECT_EQ(report.push.stopped, "Waiting for offline item (local-product-1234) to finish syncing first.");
  // The stop comes before the attempt is counted, so waiting doesn't use up attempts.
  EXPECT_EQ(outbox("dsk-stock", "attempts"), "0");
  EXPECT_EQ(outbox(later, "attempts"), "0");
  EXPECT_FALSE(report.pulled);
}


TEST_F(PushAndPull, CashRoundingIsAskedAgainOnlyAfterTenMinutes) {
  const int64_t now = 1'800'000'000;
  struct Case {
    std::optional<std::string> checked;
    bool asks;
  };
  // The limit is inclusive: 599 seconds is too soon and 600 asks. A missing or unreadable time
  // asks, a leading plus sign is read as part of the number, and a time in the future counts as
  // recent.
  const Case cases[] = {
      {std::to_string(now - 599), false}, {std::to_string(now - 600), true}, {std::nullopt, true},
      {"+" + std::to_string(now - 10), false}, {"soon", true}, {std::to_string(now + 5000), false},
  };
  for (const auto& c : cases) {
    {
      auto conn = db->lock();
      // Set again for each case, because a successful check overwrites the stored time.
      ASSERT_TRUE(vek_core::db::set_meta(*conn, "cash_rounding_checked", c.checked));
    }
    shop.server().clear_requests();
    refresh_cash_rounding_at(db, client, now);
    EXPECT_EQ(shop.server().requests_to("/pos/workspace").size(), c.asks ? 1u : 0u) << c.checked.value_or("none");
  }
  // An answer without the member stores 0; a failure stores nothing.
  shop.server().push("GET", "/pos/workspace", Reply::json(200, json::object()));
  // The last case left now + 5000 in place, so this call is well past the ten minutes and does
  // ask.
  refresh_cash_rounding_at(db, client, now + 100000);
  EXPECT_EQ(meta("cash_rounding_minor"), "0");
  EXPECT_EQ(meta("cash_rounding_checked"), std::to_string(now + 100000));
  shop.server().push("GET", "/pos/workspace", Reply::detail(500, "down"));
  // The stored time stays at now + 100000. A failed check therefore doesn't start a new ten-minute
  // wait.
  refresh_cash_rounding_at(db, client, now + 200000);
  EXPECT_EQ(meta("cash_rounding_checked"), std::to_string(now + 100000));
}


}  // namespace
