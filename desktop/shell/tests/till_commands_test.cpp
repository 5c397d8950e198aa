// The till page's commands through the dispatcher, on a real encrypted store.
#include "vek_desktop_lib/commands/till_commands.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/fake_app_handle.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/till.h"
#include "vek_core/db.h"
#include "vek_core/json.h"
#include "vek_desktop_lib/channel.h"

namespace {

using nlohmann::json;
using vek_test::TestApp;

const char* const kProducts = R"([
  {"id":"soap","name":"Soap","category":"Home","price_minor":1000,"currency":"UGX","track_stock":true,"available_qty":10},
  {"id":"pen","name":"Pen","price_minor":500,"currency":"UGX"}
])";
const char* const kLocations = R"([{"id":"cash","type":"cash","label":"Cash","currency":"UGX"}])";
const char* const kCustomers = R"([{"id":"c2","name":"Zed"},{"id":"c1","name":"Amina","phone":"0700"}])";

json ticket(int64_t qty = 2) {
  return json{{"lines", json::array({json{{"product_id", "soap"}, {"qty", qty}}})},
              {"money_location_id", "cash"},
              {"tendered_minor", 5000}};
}

// A signed-in app with a small catalog and counters of the wake-ups.
class TillCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    app.sign_in("u1", "b1");
    load_catalog("b1");
    auto [stx, srx] = vek_desktop_lib::channel::wake_channel();
    auto [btx, brx] = vek_desktop_lib::channel::wake_channel();
    app.state().set_sync_tx(std::move(stx));
    app.state().set_backup_tx(std::move(btx));
    sync_rx = std::move(srx);
    backup_rx = std::move(brx);
    // Receipts go into a folder of this test unless a test says otherwise.
    set_filing(json{{"root_dir", (app.data_dir() / "Filed").string()}});
  }

  void load_catalog(const std::string& business) {
    vek_core::catalog::Snapshot snap;
    for (auto& p : json::parse(kProducts)) snap.products.push_back(p);
    for (auto& l : json::parse(kLocations)) snap.locations.push_back(l);
    for (auto& c : json::parse(kCustomers)) snap.customers.push_back(c);
    auto conn = app.db()->lock();
    ASSERT_TRUE(vek_core::catalog::apply(*conn, business, snap, "2026-01-01T00:00:00.000Z"));
  }

  void set_meta(const std::string& key, const std::optional<std::string>& value) {
    auto conn = app.db()->lock();
    ASSERT_TRUE(vek_core::db::set_meta(*conn, key, value));
  }

  void set_filing(const json& settings) { set_meta("device:filing", settings.dump()); }

  void sql(const std::string& text) {
    auto conn = app.db()->lock();
    ASSERT_TRUE(conn->exec(text));
  }

  // Wake-ups since the last look: {sync, backup}.
  std::pair<size_t, size_t> wakes() { return {sync_rx.drain(), backup_rx.drain()}; }
  size_t session_events() { return app.handle().events_named("session").size(); }

  std::vector<std::filesystem::path> filed() {
    std::vector<std::filesystem::path> out;
    auto root = app.data_dir() / "Filed";
    if (!std::filesystem::exists(root)) return out;
    for (auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (e.is_regular_file()) out.push_back(e.path());
    }
    return out;
  }

  // Rings a ticket up in the core, as the charge command would.
  json sell(int64_t qty = 1) {
    auto request = vek_core::till::read_charge_request(ticket(qty));
    EXPECT_TRUE(request);
    auto conn = app.db()->lock();
    auto sale = vek_core::till::charge(*conn, "b1", *request, vek_core::now_utc());
    EXPECT_TRUE(sale) << (sale ? "" : sale.error().text());
    return sale ? json::parse(vek_core::till::to_json(*sale).dump()) : json();
  }

  TestApp app;
  vek_desktop_lib::channel::WakeReceiver sync_rx;
  vek_desktop_lib::channel::WakeReceiver backup_rx;
};


// ---- session and business checks ----

TEST_F(TillCommands, EveryCommandRefusesWithoutSessionThenWithoutBusiness) {
  const std::pair<const char*, json> calls[] = {
      {"products", json::object()},
      {"customers", json::object()},
      {"money_locations", json::object()},
      {"sale", {{"clientRef", "dsk-x"}}},
      {"recent_sales", json::object()},
      {"pending_money", json::object()},
      {"holds", json::object()},
      {"hold_save", {{"label", "T1"}, {"lines", json::array()}}},
      {"hold_take", {{"id", "hold-x"}}},
      {"cash_rounding", json::object()},
  };
  app.sign_out();
  for (const auto& [name, args] : calls) {
    auto reply = app.call(name, args);
    ASSERT_FALSE(reply.has_value()) << name;
    EXPECT_EQ(reply.error(), "You're signed out.") << name;
  }
  app.sign_in("u1", "");
  for (const auto& [name, args] : calls) {
    auto reply = app.call(name, args);
    if (std::string(name) == "cash_rounding") {
      ASSERT_TRUE(reply.has_value()) << reply.error();
      EXPECT_EQ(reply->dump(), "0");
      continue;
    }
    ASSERT_FALSE(reply.has_value()) << name;
    EXPECT_EQ(reply.error(), "Pick a business first.") << name;
  }
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 0}));
  EXPECT_EQ(session_events(), 0u);
}

TEST_F(TillCommands, MissingArgumentsAreRefusedBeforeTheWork) {
  app.sign_out();
  auto reply = app.call("sale", json::object());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), "invalid args `clientRef` for command `sale`: command sale missing required key clientRef");
  reply = app.call("hold_save", {{"label", "T"}, {"lines", "soap"}});
  ASSERT_FALSE(reply.has_value());
  EXPECT_NE(reply.error().find("invalid args `lines` for command `hold_save`"), std::string::npos) << reply.error();
}

// ---- lists ----

TEST_F(TillCommands, CatalogListsInTheirOrder) {
  auto products = app.call("products");
  ASSERT_TRUE(products.has_value()) << products.error();
  ASSERT_EQ(products->size(), 2u);
  EXPECT_EQ((*products)[0]["id"], "pen");  // uncategorised first
  EXPECT_EQ((*products)[1]["id"], "soap");

  auto customers = app.call("customers");
  ASSERT_TRUE(customers.has_value());
  EXPECT_EQ(customers->dump(),
            R"([{"id":"c1","name":"Amina","phone":"0700","credit_balance_minor":0},)"
            R"({"id":"c2","name":"Zed","phone":null,"credit_balance_minor":0}])");

  auto locations = app.call("money_locations");
  ASSERT_TRUE(locations.has_value());
  ASSERT_EQ(locations->size(), 1u);
  EXPECT_EQ((*locations)[0]["label"], "Cash");

  // Another business sees none of it.
  app.sign_in("u1", "b2");
  EXPECT_EQ(app.call("products")->dump(), "[]");
}

TEST(CashRounding, OnlyASignedDecimalIntegerCounts) {
  using vek_desktop_lib::commands::parse_cash_rounding;
  const std::pair<std::optional<std::string>, int64_t> cases[] = {
      {std::nullopt, 0},         {"", 0},     {"500", 500},  {"+7", 7},
      {"-50", -50},              {" 5", 0},   {"5 ", 0},     {"5.0", 0},
      {"+-5", 0},                {"-+5", 0},  {"+", 0},      {"-", 0},
      {"9223372036854775807", INT64_MAX},     {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", 0}, {"1e3", 0}, {"٥", 0},
  };
  for (const auto& [stored, want] : cases) {
    EXPECT_EQ(parse_cash_rounding(stored), want) << stored.value_or("<none>");
  }
}

TEST_F(TillCommands, CashRoundingAnswersTheStoredStep) {
  EXPECT_EQ(app.call("cash_rounding")->dump(), "0");
  set_meta("cash_rounding_minor", "-100");
  EXPECT_EQ(app.call("cash_rounding")->dump(), "-100");
  set_meta("cash_rounding_minor", "1.5");
  EXPECT_EQ(app.call("cash_rounding")->dump(), "0");
}

TEST_F(TillCommands, RecentSalesLimitAndSince) {
  EXPECT_EQ(vek_desktop_lib::commands::recent_sales_limit(std::nullopt), 200);
  EXPECT_EQ(vek_desktop_lib::commands::recent_sales_limit(5000), 2000);
  EXPECT_EQ(vek_desktop_lib::commands::recent_sales_limit(-3), 1);

  json first = sell();
  sell();
  json third = sell();
  const std::pair<json, size_t> cases[] = {
      {json::object(), 3},
      {{{"limit", nullptr}, {"since", nullptr}}, 3},
      {{{"limit", 0}}, 1},
      {{{"limit", -5}}, 1},
      {{{"limit", 2}}, 2},
      {{{"since", "9999"}}, 0},
      {{{"since", first["created_at"]}}, 3},
  };
  for (const auto& [args, n] : cases) {
    auto reply = app.call("recent_sales", args);
    ASSERT_TRUE(reply.has_value()) << args.dump() << reply.error();
    EXPECT_EQ(reply->size(), n) << args.dump();
  }
  // Newest first.
  EXPECT_EQ((*app.call("recent_sales", {{"limit", 1}}))[0]["client_ref"], third["client_ref"]);
}

// ---- held tickets ----

TEST_F(TillCommands, HoldsWakeOnlyTheBackupThread) {
  auto saved = app.call("hold_save", {{"label", "  Table 4 "},
                                      {"customerName", nullptr},
                                      {"lines", json::array({json{{"product_id", "pen"}, {"qty", 3}}})}});
  ASSERT_TRUE(saved.has_value()) << saved.error();
  EXPECT_EQ((*saved)["total_minor"], 1500);
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 1}));
  EXPECT_EQ(app.call("holds")->size(), 1u);

  // An unknown product is the till's refusal, and wakes nothing.
  auto refused = app.call("hold_save", {{"label", "x"}, {"lines", json::array({json{{"product_id", "nope"}, {"qty", 1}}})}});
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().find("nope"), std::string::npos);
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 0}));

  std::string id = (*saved)["id"];
  auto taken = app.call("hold_take", {{"id", id}});
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ((*taken)["id"], id);
  auto again = app.call("hold_take", {{"id", id}});
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(again->is_null());
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 2}));  // the null answer wakes it too
  EXPECT_EQ(session_events(), 0u);
}

}  // namespace
