// The sync run against the scripted loopback shop server, on a real encrypted store: the account
// check and what the run does to the application state (the push and pull have their own tests in the core).
#include <atomic>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "shop_db.h"
#include "shop_server.h"
#include "support/fake_app_handle.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/till.h"
#include "vek_desktop_lib/channel.h"
#include "vek_desktop_lib/commands/sync_commands.h"

namespace {

using nlohmann::json;
using vek_desktop_lib::commands::run_sync;
using vek_test::Reply;

// The text of an account check refused with 401, expected both as run_sync's error and in
// sync_log. A 401 during the push or the catalog fetch gives a different text, so comparing the
// exact string also shows at which step the run was refused.
constexpr const char* kLongRefusal =
    "Your session has ended. Sign in again to keep syncing. Sales are safe on this computer.";

// Each test gets its own server and a store signed in as "u1" with business "b1". A test scripts
// replies on `shop`, calls run_sync on its own thread, then reads the result from the report, the
// store's tables and the live session.
class SyncRun : public ::testing::Test {
 protected:
  // The sign-in comes first: update_live then changes the session it made, so that requests go to
  // the loopback server.
  void SetUp() override {
    app.sign_in("u1", "b1");
    app.state().update_live([this](vek_desktop_lib::state::Live& l) { l.server_url = shop.base_url(); });
    // The state gets the sending end and the test keeps the receiving one, so drain() tells how
    // often a run woke the backup side: once after a run that pulled, not at all after one that
    // was cut short.
    auto [btx, brx] = vek_desktop_lib::channel::wake_channel();
    app.state().set_backup_tx(std::move(btx));
    backup_rx = std::move(brx);
    vek_test::seed_shop_catalog(app.db());
  }

  // Rings up one sale and answers its client reference.
  std::string sell(int64_t qty = 1) { return vek_test::sell_pens(app.db(), qty); }
  void sql(const std::string& text) { vek_test::exec_sql(app.db(), text); }
  std::string text(const std::string& query) { return vek_test::sql_text(app.db(), query); }
  std::string outbox(const std::string& ref, const std::string& column) { return vek_test::outbox_column(app.db(), ref, column); }
  std::string meta(const std::string& key) { return vek_test::meta_value(app.db(), key); }

  bool session_flag() { return app.state().live()->auth_expired; }

  // Declared before `app`, so it is destroyed after it and the server is still up while the
  // application state goes away.
  vek_test::ShopServer shop;
  vek_test::TestApp app;
  vek_desktop_lib::channel::WakeReceiver backup_rx;
};

TEST_F(SyncRun, AnEmptyQueuePullsAndRecordsTheRun) {
  auto report = run_sync(app.state());
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(report->push.pushed, 0u);
  EXPECT_EQ(report->push.failed, 0u);
  EXPECT_FALSE(report->push.stopped);
  EXPECT_TRUE(report->pulled);
  EXPECT_FALSE(report->error);
  // The stored time must be the very string in the report, so both have to come from one reading
  // of the clock.
  EXPECT_EQ(meta("last_sync_at"), report->at);
  EXPECT_EQ(meta("last_sync_error"), "<null>");
  EXPECT_EQ(meta("cash_rounding_minor"), "50");
  EXPECT_EQ(backup_rx.drain(), 1u);
  EXPECT_EQ(text("SELECT count(*) FROM sync_log WHERE business_id = 'b1' AND pulled = 1"), "1");
  // The account check stored the server's answer and kept the business.
  EXPECT_NE(meta("session_json"), "<none>");
  EXPECT_EQ(app.state().live()->business->name, "Mama Rose Shop");
}

TEST_F(SyncRun, ARefusedRowFailsWithTheJoinedDetailAndThePushGoesOn) {
  // Sales are pushed in the order they were rung up and scripted replies are used up in order: `a`
  // gets R-A, `b` the 422, and `c` falls through to the shop server's own answer.
  std::string a = sell(), b = sell(), c = sell();
  shop.server().push("POST", "/pos/sales", Reply::json(201, {{"receipt_number", "R-A"}, {"transaction_id", "tx-a"}}));
  shop.server().push("POST", "/pos/sales", Reply::detail_list(422, {"qty is too big", "Value error, no such till"}));
  auto report = run_sync(app.state());
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(report->push.pushed, 2u);
  EXPECT_EQ(report->push.failed, 1u);
  EXPECT_FALSE(report->push.stopped);
  EXPECT_TRUE(report->pulled);
  EXPECT_EQ(outbox(a, "status"), "synced");
  EXPECT_EQ(outbox(b, "status"), "failed");
  // The two details are joined with "; " and the "Value error, " in front of the second is
  // dropped.
  EXPECT_EQ(outbox(b, "error"), "qty is too big; no such till");
  EXPECT_EQ(outbox(c, "status"), "synced");
  // A refusal costs one attempt, just as a success does, and the refused row isn't sent again
  // within the same run.
  for (const auto& ref : {a, b, c}) EXPECT_EQ(outbox(ref, "attempts"), "1");
  // The synced sales carry the server's numbers.
  EXPECT_EQ(text("SELECT receipt_no FROM sales WHERE client_ref = '" + a + "'"), "R-A");
  EXPECT_EQ(text("SELECT transaction_id FROM sales WHERE client_ref = '" + c + "'"), "tx-1");
  EXPECT_EQ(text("SELECT receipt_no FROM sales WHERE client_ref = '" + b + "'"), "<null>");
  // The whole run, account check to cash rounding, goes over one connection.
  std::set<int> ports;
  for (const auto& req : shop.server().requests()) ports.insert(req.remote_port);
  // One account check and three sales leave four requests for the pull and the cash rounding.
  EXPECT_EQ(shop.server().request_count(), 8u);
  // A second connection would come from another client port and make this set larger than one.
  EXPECT_EQ(ports.size(), 1u);
}

TEST_F(SyncRun, ANoConnectionStopsThePushAndKeepsTheRowQueued) {
  std::string a = sell(), b = sell();
  shop.server().push("POST", "/pos/sales", Reply::dropped());
  shop.server().push("POST", "/pos/sales", Reply::dropped());  // libcurl may resend once on a cut connection
  auto report = run_sync(app.state());
  ASSERT_TRUE(report) << report.error();
  ASSERT_TRUE(report->push.stopped);
  EXPECT_EQ(report->error, report->push.stopped);
  EXPECT_TRUE(report->push.stopped->starts_with("can't reach the server: ")) << *report->push.stopped;
  EXPECT_FALSE(report->pulled);
  EXPECT_EQ(outbox(a, "status"), "queued");
  // The attempt counts although no answer came. `b` stays at 0 because the push stopped before
  // reaching it.
  EXPECT_EQ(outbox(a, "attempts"), "1");
  EXPECT_EQ(outbox(a, "error"), *report->push.stopped);
  EXPECT_EQ(outbox(b, "attempts"), "0");
  // One text ends up in four places: the push's stop reason, the run's error, the row's error and
  // this stored value.
  EXPECT_EQ(meta("last_sync_error"), *report->error);
  EXPECT_EQ(backup_rx.drain(), 0u);
}

TEST_F(SyncRun, A401OnTheSecondRowStopsThePushAndFlagsTheSession) {
  std::string a = sell(), b = sell();
  // The handler runs while run_sync blocks the test's thread, hence the atomic. The shared pointer
  // keeps the counter alive, and common to all copies of the handler.
  auto n = std::make_shared<std::atomic<int>>(0);
  shop.server().on("POST", "/pos/sales", [n](const vek_test::RecordedRequest&) {
    return ++*n == 1 ? Reply::json(200, {{"receipt_number", "R-9"}}) : Reply::detail(401, "token expired");
  });
  auto report = run_sync(app.state());
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(report->push.pushed, 1u);
  // The push has its own wording for an ended session, shorter than kLongRefusal and about the
  // queued sales.
  EXPECT_EQ(report->push.stopped, "Your session has ended. Sign in again to send queued sales.");
  EXPECT_TRUE(report->push.auth_expired);
  EXPECT_FALSE(report->pulled);
  EXPECT_TRUE(session_flag());
  EXPECT_EQ(outbox(a, "status"), "synced");
  EXPECT_EQ(outbox(b, "status"), "queued");
  // Unlike a 422, a 401 says nothing about the sale itself, so the row stays queued for a later
  // run, with the attempt counted.
  EXPECT_EQ(outbox(b, "attempts"), "1");
  EXPECT_TRUE(shop.server().requests_to("/products").empty());

  // The next good account check clears the flag (with nothing left to refuse).
  sql("UPDATE outbox SET status = 'synced' WHERE client_ref = '" + b + "'");
  // There is no new sign-in in between: the server's normal answer to the account check is enough
  // to clear the flag.
  ASSERT_TRUE(run_sync(app.state()));
  EXPECT_FALSE(session_flag());
}

TEST_F(SyncRun, ARefusedAccountCheckFailsTheRunAndLogsIt) {
  // A sale has to be waiting, or the empty list of sent sales at the end would prove nothing.
  sell();
  shop.server().push("GET", "/auth/me", Reply::detail(401, "Not authenticated"));
  auto report = run_sync(app.state());
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error(), kLongRefusal);
  EXPECT_TRUE(session_flag());
  EXPECT_EQ(meta("last_sync_at"), "<none>");
  // The failed run leaves a line in the log but no last_sync_at, which stays unset.
  EXPECT_EQ(text("SELECT error FROM sync_log WHERE business_id = 'b1'"), kLongRefusal);
  EXPECT_TRUE(shop.server().requests_to("/pos/sales").empty());
}

TEST_F(SyncRun, SignedOutAndNoBusinessFailWithTheirTexts) {
  // The server answers 200 but names no active business, which overrides the local "b1" and ends
  // the run.
  shop.server().push("GET", "/auth/me", Reply::json(200, {{"user", {{"id", "u1"}}}, {"active_business", nullptr}}));
  auto report = run_sync(app.state());
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error(), "Pick a business first.");
  EXPECT_FALSE(app.state().live()->business);  // the server's answer holds

  app.sign_out();
  report = run_sync(app.state());
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error(), "You're signed out.");
}

TEST_F(SyncRun, AnAccountCheckThatCannotConnectIsIgnored) {
  std::string a = sell();
  // Here the check fails with a 503. Only a 401 or a missing business ends the run at this step in
  // these tests; after a 503 the push goes on with the session as it is.
  shop.server().push("GET", "/auth/me", Reply::detail(503, "maintenance"));
  auto report = run_sync(app.state());
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(report->push.pushed, 1u);
  EXPECT_EQ(outbox(a, "status"), "synced");
}

TEST_F(SyncRun, ACatalogFetchRefusedWith401FlagsTheSession) {
  shop.server().push("GET", "/products", Reply::detail(401, "expired"));
  auto report = run_sync(app.state());
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(report->error, "Your session has ended. Sign in again.");
  // The queue was empty, so nothing was refused in the push; the report uses the same field for a
  // 401 met while pulling.
  EXPECT_TRUE(report->push.auth_expired);
  EXPECT_FALSE(report->pulled);
  EXPECT_TRUE(session_flag());
  EXPECT_EQ(backup_rx.drain(), 0u);
}

TEST_F(SyncRun, ADatabaseFailureMidPushRecordsNothing) {
  std::string a = sell();
  sell();
  // While the first row is on the wire, the outbox goes away under the run.
  shop.server().on("POST", "/pos/sales", [this](const vek_test::RecordedRequest&) {
    // This runs while run_sync waits for the answer, so the table vanishes after the sale was sent
    // and before its result can be written.
    sql("ALTER TABLE outbox RENAME TO outbox_gone");
    return Reply::json(200, json::object());
  });
  auto report = run_sync(app.state());
  ASSERT_TRUE(report) << report.error();
  ASSERT_TRUE(report->error);
  EXPECT_TRUE(report->error->starts_with("local database: ")) << *report->error;
  // The server did answer 200, but a sale counts as pushed only once that is recorded locally.
  EXPECT_EQ(report->push.pushed, 0u);
  EXPECT_FALSE(report->push.stopped);
  EXPECT_FALSE(report->pulled);
  EXPECT_EQ(meta("last_sync_at"), "<none>");
  // A refused account check still writes a log line; a failing store does not, and the report is
  // the only place the error shows.
  EXPECT_EQ(text("SELECT count(*) FROM sync_log"), "0");
  EXPECT_EQ(backup_rx.drain(), 0u);
}

}  // namespace
