/*
 * Builds the session view from application states prepared by hand and compares its fields or its
 * whole JSON text. The helpers write rows straight into the meta and outbox tables of the
 * signed-in user's store, and the view then reads them back through the app state. Each helper
 * gives up the connection lock on return, so the view can use the same connection afterwards. The
 * last tests cover a store whose tables are gone and the announcement of the view to the windows.
 */
#include "vek_desktop_lib/session_view.h"

#include <gtest/gtest.h>

#include "support/fake_app_handle.h"
#include "vek_core/db.h"

using vek_test::TestApp;
namespace session_view = vek_desktop_lib::session_view;

namespace {

// Needs a signed-in app, since db() is null otherwise. A failed ASSERT leaves only this helper,
// and the calling test goes on.
void meta(TestApp& app, const char* key, const char* value) {
  auto conn = app.db()->lock();
  ASSERT_TRUE(vek_core::db::set_meta(*conn, key, std::string(value)).has_value());
}

// Inserts the row with SQL so that a test can choose any status and creation time; the remaining
// columns hold fixed values.
void queue_row(TestApp& app, const std::string& business, const std::string& ref, const std::string& status,
               const std::string& created_at) {
  auto conn = app.db()->lock();
  auto st = conn->prepare(
      "INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, status, created_at) "
      "VALUES (?1, ?2, 'pos_sale', 'POST', '/pos/sales', '{}', ?3, ?4)");
  ASSERT_TRUE(st.has_value());
  st->bind(1, ref).bind(2, business).bind(3, status).bind(4, created_at);
  ASSERT_TRUE(st->run().has_value());
}

std::string view_text(TestApp& app) {
  return session_view::to_json(session_view::view(app.state())).dump();
}

}  // namespace

TEST(SessionView, SignedOutUsesTheConfiguredServerAndEmptyValues) {
  TestApp app;
  ASSERT_TRUE(app.state().write_config({"https://books.example/v1", std::nullopt}).has_value());
  // Absent values appear as null instead of being left out, and the queue is present with zero
  // counts.
  EXPECT_EQ(view_text(app), R"({"signed_in":false,"server_url":"https://books.example/v1","user":null,)"
                            R"("business":null,"auth_expired":false,"catalog_ready":false,"last_sync_at":null,)"
                            R"("last_sync_error":null,"queue":{"queued":0,"failed":0,"oldest_queued_at":null},)"
                            R"("data_dir":")" + app.data_dir().string() + R"("})");
}

TEST(SessionView, SignedInReadsCatalogSyncAndTheBusinessQueue) {
  TestApp app;
  app.sign_in("u1", "b1");
  meta(app, "catalog_business_id", "b1");
  meta(app, "last_sync_at", "2026-02-03T09:05:07.045Z");
  meta(app, "last_sync_error", "couldn't reach the server");
  // Gives queued 2 and failed 1, with 08:00 as the oldest: it goes by time, not by insertion. The
  // failed row of 07:00, the synced one of 06:00 and the other business's row of 05:00 are older
  // but don't count for it.
  queue_row(app, "b1", "dsk-1", "queued", "2026-02-03T09:00:00.000Z");
  queue_row(app, "b1", "dsk-2", "queued", "2026-02-03T08:00:00.000Z");
  queue_row(app, "b1", "dsk-3", "failed", "2026-02-03T07:00:00.000Z");
  queue_row(app, "b1", "dsk-4", "synced", "2026-02-03T06:00:00.000Z");
  queue_row(app, "b2", "dsk-5", "queued", "2026-02-03T05:00:00.000Z");
  app.state().update_live([](vek_desktop_lib::state::Live& l) { l.auth_expired = true; });

  auto v = session_view::to_json(session_view::view(app.state()));
  // Collected in iteration order, so the comparison fixes the order of the keys as well as their
  // names.
  std::vector<std::string> keys;
  for (auto& [k, _] : v.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"signed_in", "server_url", "user", "business", "auth_expired",
                                            "catalog_ready", "last_sync_at", "last_sync_error", "queue", "data_dir"}));
  EXPECT_EQ(v["signed_in"], true);
  EXPECT_EQ(v["server_url"], "https://shop.example/v1");
  EXPECT_EQ(v["user"]["id"], "u1");
  EXPECT_EQ(v["business"]["id"], "b1");
  EXPECT_EQ(v["auth_expired"], true);
  EXPECT_EQ(v["catalog_ready"], true);
  EXPECT_EQ(v["last_sync_at"], "2026-02-03T09:05:07.045Z");
  EXPECT_EQ(v["last_sync_error"], "couldn't reach the server");
  EXPECT_EQ(v["queue"].dump(), R"({"queued":2,"failed":1,"oldest_queued_at":"2026-02-03T08:00:00.000Z"})");
}

TEST(SessionView, CatalogReadyOnlyForTheActiveBusinessAndNeverWithoutOne) {
  TestApp app;
  app.sign_in("u1", "b1");
  meta(app, "catalog_business_id", "b2");
  EXPECT_EQ(session_view::view(app.state()).catalog_ready, false);
  // The trailing space must keep the ids apart: they are compared exactly, without trimming.
  meta(app, "catalog_business_id", "b1 ");
  EXPECT_EQ(session_view::view(app.state()).catalog_ready, false);

  // An empty business id makes TestApp leave the business unset. The stored catalog id is then
  // made empty too, so equal empty texts alone must not count as ready.
  app.sign_in("u1", "");
  meta(app, "catalog_business_id", "");
  queue_row(app, "", "dsk-1", "queued", "2026-01-01T00:00:00.000Z");
  auto v = session_view::view(app.state());
  EXPECT_FALSE(v.business.has_value());
  EXPECT_FALSE(v.catalog_ready);
  EXPECT_EQ(v.queue.queued, 1);  // counted for the empty business id
}

TEST(SessionView, AnUnreadableStoreStillGivesAView) {
  TestApp app;
  app.sign_in("u1", "b1");
  {
    auto conn = app.db()->lock();
    // The connection still works, but queries on these tables fail; the sign-in itself is held in
    // memory and stays visible.
    ASSERT_TRUE(conn->exec("DROP TABLE meta; DROP TABLE outbox").has_value());
  }
  auto v = session_view::view(app.state());
  EXPECT_TRUE(v.signed_in);
  EXPECT_FALSE(v.catalog_ready);
  EXPECT_FALSE(v.last_sync_at.has_value());
  EXPECT_FALSE(v.last_sync_error.has_value());
  EXPECT_EQ(v.queue.queued, 0);
  EXPECT_EQ(v.queue.failed, 0);
  EXPECT_FALSE(v.queue.oldest_queued_at.has_value());
}

TEST(SessionView, AnnounceEmitsToEveryWindowAndIgnoresAFailedEmit) {
  TestApp app;
  app.sign_in();
  session_view::announce(app.handle());
  auto events = app.handle().events_named("session");
  ASSERT_EQ(events.size(), 1u);
  // The fake handle records no label for an event sent to all windows.
  EXPECT_FALSE(events[0].label.has_value());
  EXPECT_EQ(events[0].payload.dump(), view_text(app));
  // The second argument extends the failure to emits; with false only window requests would fail.
  app.handle().fail_requests("no windows", true);
  session_view::announce(app.handle());  // nothing thrown, nothing recorded
  EXPECT_EQ(app.handle().events_named("session").size(), 1u);
}
