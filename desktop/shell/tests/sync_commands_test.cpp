// The sync, outbox and session commands through the dispatcher, against the
// scripted loopback shop server.
#include "vek_desktop_lib/commands/sync_commands.h"

#include <gtest/gtest.h>

#include "shop_server.h"
#include "support/command_test.h"
#include "support/loopback_relay.h"
#include "vek_core/db.h"
#include "vek_desktop_lib/channel.h"

namespace {

using nlohmann::json;
using vek_test::Reply;

json ticket() {
  return json{{"lines", json::array({json{{"product_id", "pen"}, {"qty", 2}}})}, {"money_location_id", "cash"}};
}

class SyncCommands : public vek_test::ShopCommandTest {};

TEST_F(SyncCommands, ASaleRungUpOfflineReachesTheServerOnSyncNow) {
  // The till talks to the server through a relay that can go off the network.
  vek_test::LoopbackRelay relay(shop.server().port());
  json view = ok("sign_in", {{"email", "amina@shop.example"}, {"password", "pw"}, {"serverUrl", relay.base_url()}});
  ASSERT_EQ(view["signed_in"], true);
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{1, 1}));
  json first = ok("sync_now");  // brings the catalog
  EXPECT_EQ(first["pulled"], true);

  relay.down();
  json sale = ok("charge", {{"request", ticket()}});
  std::string ref = sale["client_ref"];
  EXPECT_EQ(sale["status"], "queued");
  json offline = ok("sync_now");
  EXPECT_EQ(offline["push"]["pushed"], 0);
  EXPECT_EQ(offline["error"], "can't reach the server: no connection");
  EXPECT_EQ(ok("outbox_pending").size(), 1u);

  ASSERT_TRUE(relay.up());
  size_t before = session_events();
  auto raw = app.call("sync_now");
  ASSERT_TRUE(raw.has_value()) << raw.error();
  EXPECT_EQ(session_events(), before + 1);
  // The report in its own key order.
  EXPECT_TRUE(raw->dump().starts_with(
      R"({"push":{"pushed":1,"failed":0,"stopped":null,"auth_expired":false},"pulled":true,"error":null,"at":")"))
      << raw->dump();
  json report = json::parse(raw->dump());

  json synced = ok("sale", {{"clientRef", ref}});
  json answer = shop.answer_for(ref);
  EXPECT_EQ(synced["receipt_no"], answer["receipt_number"]);
  EXPECT_EQ(synced["transaction_id"], answer["transaction_id"]);
  EXPECT_EQ(synced["fiscal"], answer["fiscal"]);
  EXPECT_EQ(ok("outbox_pending").size(), 0u);
  EXPECT_EQ(ok("pending_money").size(), 0u);

  json log = ok("sync_log");
  ASSERT_GE(log["runs"].size(), 2u);
  EXPECT_EQ(log["runs"][0]["pushed"], 1);
  EXPECT_EQ(log["runs"][0]["at"], report["at"]);
  ASSERT_EQ(log["sent"].size(), 1u);
  EXPECT_EQ(log["sent"][0]["client_ref"], ref);
  EXPECT_EQ(log["sent"][0]["attempts"], 2);
}

TEST_F(SyncCommands, SyncNowAnnouncesWhateverTheOutcome) {
  EXPECT_EQ(refused("sync_now"), "You're signed out.");
  EXPECT_EQ(session_events(), 1u);

  sign_in();
  size_t before = session_events();
  shop.server().push("GET", "/auth/me", Reply::detail(401, "Not authenticated"));
  EXPECT_EQ(refused("sync_now"),
            "Your session has ended. Sign in again to keep syncing. Sales are safe on this computer.");
  EXPECT_EQ(session_events(), before + 1);
  auto events = app.handle().events_named("session");
  EXPECT_EQ(events.back().payload["auth_expired"], true);
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{1, 1}));  // those of the sign-in only
}

TEST_F(SyncCommands, OutboxEnqueuePendingAndRetry) {
  EXPECT_EQ(refused("outbox_pending"), "You're signed out.");
  sign_in();
  wakes();
  std::string path = "/pos/shifts/s1/cash-movements";
  json ref = ok("outbox_enqueue", {{"kind", "cash_movement"}, {"path", path}, {"payload", nullptr}});
  ASSERT_TRUE(ref.is_string());
  EXPECT_TRUE(ref.get<std::string>().starts_with("dsk-"));
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{1, 1}));
  json pending = ok("outbox_pending");
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0]["status"], "queued");

  size_t before = session_events();
  EXPECT_EQ(refused("outbox_enqueue", {{"kind", "pos_sale"}, {"path", path}, {"payload", json::object()}}),
            "pos_sale can't be queued to " + path);
  EXPECT_EQ(refused("outbox_enqueue", {{"kind", "cash_movement"}, {"path", "/pos/shifts/../x"}, {"payload", 1}}),
            "cash_movement can't be queued to /pos/shifts/../x");
  EXPECT_EQ(session_events(), before);
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 0}));
  EXPECT_EQ(ok("outbox_pending").size(), 1u);

  // The server refuses it for good; retry puts it back, once.
  shop.server().on("POST", "/pos/shifts/*", Reply::detail(409, "Shift is closed."));
  json report = ok("sync_now");
  EXPECT_EQ(report["push"]["failed"], 1);
  EXPECT_EQ(ok("outbox_pending")[0]["error"], "Shift is closed.");
  wakes();
  before = session_events();
  EXPECT_EQ(ok("outbox_retry", {{"clientRef", ref}}), true);
  EXPECT_EQ(ok("outbox_retry", {{"clientRef", ref}}), false);
  EXPECT_EQ(ok("outbox_retry", {{"clientRef", "dsk-nobody"}}), false);
  EXPECT_EQ(session_events(), before + 3);
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{3, 0}));
  EXPECT_EQ(ok("outbox_pending")[0]["status"], "queued");
}

TEST_F(SyncCommands, SyncLogLimits) {
  sign_in();
  // Distinct runs: alternate a good pull and a failing one.
  for (int i = 0; i < 6; ++i) {
    if (i % 2 == 1) shop.server().push("GET", "/products", Reply::detail(500, "busy"));
    ok("sync_now");
  }
  const std::pair<json, size_t> cases[] = {
      {json::object(), 6}, {{{"limit", nullptr}}, 6}, {{{"limit", 0}}, 1}, {{{"limit", -3}}, 1}, {{{"limit", 4}}, 4},
  };
  for (const auto& [args, n] : cases) {
    json log = ok("sync_log", args);
    EXPECT_EQ(log["runs"].size(), n) << args.dump();
    EXPECT_TRUE(log["sent"].is_array());
  }
  app.sign_out();
  EXPECT_EQ(refused("sync_log"), "You're signed out.");
}

// The product list with the version the page holds: "unchanged" while
// nothing moved, the changed rows after a sale or a pull that differs, the
// whole list after any other write.
TEST_F(SyncCommands, ProductsAnswerByTheVersionThePageHolds) {
  sign_in();
  ok("sync_now");
  auto ask = [&](const std::string& version) { return ok("products", {{"version", version}}); };
  json first = ask("");
  ASSERT_EQ(first["products"].size(), 2u);
  std::string v = first["version"];
  // Without a version the answer stays the plain list.
  EXPECT_TRUE(ok("products").is_array());
  EXPECT_EQ(ask(v), (json{{"version", v}, {"unchanged", true}}));

  // A pull that brings the same list moves nothing.
  ok("sync_now");
  EXPECT_EQ(ask(v)["unchanged"], true);

  // A sale: its product's row only, with the stock the sale left.
  ok("charge", {{"request", json{{"lines", json::array({json{{"product_id", "soap"}, {"qty", 2}}})},
                                 {"money_location_id", "cash"}}}});
  json sold = ask(v);
  ASSERT_EQ(sold["changed"].size(), 1u) << sold.dump();
  EXPECT_EQ(sold["changed"][0]["id"], "soap");
  EXPECT_EQ(sold["changed"][0]["available_qty"], 99998);
  EXPECT_FALSE(sold.contains("products"));
  v = sold["version"];

  // The push and pull: the server never took the stock off, so the row moves back.
  ok("sync_now");
  json pulled = ask(v);
  ASSERT_EQ(pulled["changed"].size(), 1u) << pulled.dump();
  EXPECT_EQ(pulled["changed"][0]["available_qty"], 100000);
  v = pulled["version"];

  // A pull that adds a product: the whole list.
  json more = json::parse(vek_test::ShopServer::products_json());
  more.push_back(json{{"id", "tea"}, {"name", "Tea"}, {"price_minor", 300}, {"currency", "UGX"}});
  shop.server().push("GET", "/products", Reply::json(200, more));
  ok("sync_now");
  json added = ask(v);
  EXPECT_EQ(added["products"].size(), 3u) << added.dump();
  v = added["version"];

  // A product written through the mirror, online and as an offline override.
  for (bool offline : {false, true}) {
    ok("local_apply_mutation",
       {{"event", {{"method", "PATCH"}, {"path", "/products/pen"}, {"isOffline", offline},
                   {"result", {{"id", "pen"}, {"name", offline ? "Biro" : "Pen 2"}, {"currency", "UGX"}}}}}});
    json written = ask(v);
    ASSERT_TRUE(written.contains("products")) << written.dump();
    v = written["version"];
    EXPECT_EQ(ask(v)["unchanged"], true);
  }

  // Another run's or another business's version is never taken for this one.
  std::string other = v.substr(0, v.rfind(':') + 1) + "b2";
  for (const std::string& foreign : {std::string("elsewhere:1:b1"), other, std::string("garbage")}) {
    EXPECT_TRUE(ask(foreign).contains("products")) << foreign;
  }

  // Signing in again starts over.
  sign_in();
  EXPECT_TRUE(ask(v).contains("products"));
}

}  // namespace
