// The till page's commands through the dispatcher, on a real encrypted store.
#include "vek_desktop_lib/commands/till_commands.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/command_test.h"
#include "fake_server.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/till.h"
#include "vek_core/db.h"
#include "vek_core/json.h"
#include "vek_desktop_lib/channel.h"

namespace {

using nlohmann::json;

// Soap stands before Pen, and Zed before Amina below, the reverse of the order the list commands
// must answer. Only soap tracks stock, with 10 available, and pen has neither category nor stock
// count.
const char* const kProducts = R"([
  {"id":"soap","name":"Soap","category":"Home","price_minor":1000,"currency":"UGX","track_stock":true,"available_qty":10},
  {"id":"pen","name":"Pen","price_minor":500,"currency":"UGX"}
])";
const char* const kLocations = R"([{"id":"cash","type":"cash","label":"Cash","currency":"UGX"}])";
const char* const kCustomers = R"([{"id":"c2","name":"Zed"},{"id":"c1","name":"Amina","phone":"0700"}])";

// The default of two soaps comes to 2 x 1000 = 2000, which the 5000 tendered covers. The ticket
// carries no price; that comes from the catalog.
json ticket(int64_t qty = 2) {
  return json{{"lines", json::array({json{{"product_id", "soap"}, {"qty", qty}}})},
              {"money_location_id", "cash"},
              {"tendered_minor", 5000}};
}

// A signed-in app with a small catalog and counters of the wake-ups.
class TillCommands : public vek_test::CommandTest {
 protected:
  void SetUp() override {
    app.sign_in("u1", "b1");
    load_catalog("b1");
    // Receipts go into a folder of this test unless a test says otherwise.
    set_filing(json{{"root_dir", (app.data_dir() / "Filed").string()}});
  }

  // Fills the catalog of one business only, so signing in to another shows empty lists. A failed
  // ASSERT leaves just this helper, not the test that called it.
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

  // Replaces the whole stored record, so a test that changes one flag must give the root folder
  // again, and a flag left out falls back to its default.
  void set_filing(const json& settings) { set_meta("device:filing", settings.dump()); }

  void sql(const std::string& text) {
    auto conn = app.db()->lock();
    ASSERT_TRUE(conn->exec(text));
  }


  std::vector<std::filesystem::path> filed() {
    std::vector<std::filesystem::path> out;
    auto root = app.data_dir() / "Filed";
    // The folder doesn't exist until something is filed, and the iterator would throw on a missing
    // path.
    if (!std::filesystem::exists(root)) return out;
    for (auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (e.is_regular_file()) out.push_back(e.path());
    }
    return out;
  }

  // Goes through the command, so besides the sale it files a receipt, wakes both threads and emits
  // a session event. Tests that count any of these must allow for it.
  json charge(int64_t qty = 2) {
    auto reply = app.call("charge", {{"request", ticket(qty)}});
    EXPECT_TRUE(reply.has_value()) << (reply ? "" : reply.error());
    return reply ? json::parse(reply->dump()) : json();
  }

  // Rings a ticket up in the core, without the command's filing.
  json sell(int64_t qty = 1) {
    auto request = vek_core::till::read_charge_request(ticket(qty));
    EXPECT_TRUE(request);
    // The connection stays locked until the helper returns, and is free again for the command the
    // test calls next.
    auto conn = app.db()->lock();
    auto sale = vek_core::till::charge(*conn, "b1", *request, vek_core::now_utc());
    EXPECT_TRUE(sale) << (sale ? "" : sale.error().text());
    return sale ? json::parse(vek_core::till::to_json(*sale).dump()) : json();
  }

};


// A file that can't be opened gives an empty string, so a search in the result fails instead of
// throwing.
std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ---- session and business checks ----

TEST_F(TillCommands, EveryCommandRefusesWithoutSessionThenWithoutBusiness) {
  // Each call carries all its arguments, because those are checked before the session and a
  // missing one would hide the refusal under test.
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
      {"charge", {{"request", ticket()}}},
      {"sale_return", {{"clientRef", "dsk-x"}, {"reason", "torn"}}},
      {"cash_rounding", json::object()},
  };
  app.sign_out();
  for (const auto& [name, args] : calls) {
    auto reply = app.call(name, args);
    ASSERT_FALSE(reply.has_value()) << name;
    EXPECT_EQ(reply.error(), "You're signed out.") << name;
  }
  // An empty business id means signed in with no business picked.
  app.sign_in("u1", "");
  for (const auto& [name, args] : calls) {
    auto reply = app.call(name, args);
    // The one exception: without a business it still needs a session, but then answers 0 instead
    // of refusing.
    if (std::string(name) == "cash_rounding") {
      ASSERT_TRUE(reply.has_value()) << reply.error();
      EXPECT_EQ(reply->dump(), "0");
      continue;
    }
    ASSERT_FALSE(reply.has_value()) << name;
    EXPECT_EQ(reply.error(), "Pick a business first.") << name;
  }
  // The first number counts wake-ups of the sync thread, the second those of the backup thread.
  // Reading them sets both back to zero, so each check covers only what happened since the one
  // before.
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 0}));
  EXPECT_EQ(session_events(), 0u);
}

TEST_F(TillCommands, MissingArgumentsAreRefusedBeforeTheWork) {
  // Signed out on purpose of the order: an answer about the argument, not about the session, shows
  // that arguments are read first.
  app.sign_out();
  auto reply = app.call("sale", json::object());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), "invalid args `clientRef` for command `sale`: command sale missing required key clientRef");
  reply = app.call("hold_save", {{"label", "T"}, {"lines", "soap"}});
  ASSERT_FALSE(reply.has_value());
  // Only the start is compared; what follows is the reader's own account of why a string is no
  // list of lines.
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
  // Comparing the raw text also fixes the order of the keys, the null for a customer without a
  // phone and the zero credit balance.
  EXPECT_EQ(customers->dump(),
            R"([{"id":"c1","name":"Amina","phone":"0700","credit_balance_minor":0},)"
            R"({"id":"c2","name":"Zed","phone":null,"credit_balance_minor":0}])");

  auto locations = app.call("money_locations");
  ASSERT_TRUE(locations.has_value());
  ASSERT_EQ(locations->size(), 1u);
  EXPECT_EQ((*locations)[0]["label"], "Cash");

  // Another business sees none of it.
  app.sign_in("u1", "b2");
  // Same user and same store; the active business alone decides which rows are listed.
  EXPECT_EQ(app.call("products")->dump(), "[]");
}

TEST(CashRounding, OnlyASignedDecimalIntegerCounts) {
  using vek_desktop_lib::commands::parse_cash_rounding;
  // The whole text must be digits with at most one sign in front, otherwise the result is 0.
  // Nothing is read in part or clamped: "5.0" gives 0 and not 5, and one above INT64_MAX gives 0
  // and not INT64_MAX.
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
  // A negative step is passed on as stored, while "1.5" below falls back to 0 without an error.
  set_meta("cash_rounding_minor", "-100");
  EXPECT_EQ(app.call("cash_rounding")->dump(), "-100");
  set_meta("cash_rounding_minor", "1.5");
  EXPECT_EQ(app.call("cash_rounding")->dump(), "0");
}

TEST_F(TillCommands, RecentSalesLimitAndSince) {
  // No limit means 200, and a given one is held between 1 and 2000: 5000 becomes 2000 and -3
  // becomes 1.
  EXPECT_EQ(vek_desktop_lib::commands::recent_sales_limit(std::nullopt), 200);
  EXPECT_EQ(vek_desktop_lib::commands::recent_sales_limit(5000), 2000);
  EXPECT_EQ(vek_desktop_lib::commands::recent_sales_limit(-3), 1);

  json first = sell();
  sell();
  json third = sell();
  // A null argument counts as left out. `since` is inclusive, so the first sale's own time still
  // finds all three, and it compares as text: "9999" sorts after today's timestamps and finds
  // none. A limit of 0 or -5 is raised to 1.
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
  // Three pens at 500 each, priced from the catalog because the lines hold only product and
  // quantity.
  EXPECT_EQ((*saved)["total_minor"], 1500);
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 1}));
  EXPECT_EQ(app.call("holds")->size(), 1u);

  // An unknown product is the till's refusal, and wakes nothing.
  auto refused = app.call("hold_save", {{"label", "x"}, {"lines", json::array({json{{"product_id", "nope"}, {"qty", 1}}})}});
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().find("nope"), std::string::npos);
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 0}));

  std::string id = (*saved)["id"];
  // Taking a ticket removes it. A second take of the same id is no error but answers null, which
  // the page has to handle.
  auto taken = app.call("hold_take", {{"id", id}});
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ((*taken)["id"], id);
  auto again = app.call("hold_take", {{"id", id}});
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(again->is_null());
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 2}));  // the null answer wakes it too
  EXPECT_EQ(session_events(), 0u);
}

// ---- charge ----

TEST_F(TillCommands, ChargeStoresQueuesFilesQuietlyAndWakesBothThreads) {
  json sale = charge();
  EXPECT_EQ(sale["status"], "queued");
  EXPECT_EQ(sale["provisional_no"], "P-0001");
  // One wake-up for each thread: the sync thread has a sale to send and the backup thread a
  // changed store.
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{1, 1}));
  EXPECT_EQ(session_events(), 1u);
  // The receipt is filed without the event that announces a saved file.
  EXPECT_TRUE(app.handle().events_named("vek:file-saved").empty());

  auto files = filed();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "Receipt-P-0001.html");
  std::string html = read_text(files[0]);
  EXPECT_NE(html.find("Shop b1"), std::string::npos);  // no printer header: the business name
  EXPECT_NE(html.find("Thank you!"), std::string::npos);

  auto again = app.call("sale", {{"clientRef", sale["client_ref"]}});
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ((*again)["client_ref"], sale["client_ref"]);
  // A sale still queued counts as money the server doesn't know about yet.
  EXPECT_EQ(app.call("pending_money")->size(), 1u);

  // Another business's till does not see it.
  app.sign_in("u1", "b2");
  // The sale is in the same store, but the look-up is bound to the active business and answers
  // null rather than an error.
  EXPECT_TRUE(app.call("sale", {{"clientRef", sale["client_ref"]}})->is_null());
}

// The printer record counts as a whole or not at all. In the second case a valid header is dropped
// because the target's kind is unknown, in the third because the closing brace is missing; both
// fall back to the business name and the standard closing line.
TEST_F(TillCommands, ChargeUsesPrinterTextsOnlyFromAWholeRecord) {
  struct Case {
    const char* stored;
    const char* heading;
    const char* closing;
  };
  const Case cases[] = {
      {R"({"header":"Mama Rose Shop","footer":"Karibu tena"})", "Mama Rose Shop", "Karibu tena"},
      {R"({"header":"Mama Rose Shop","target":{"kind":"carrier-pigeon"}})", "Shop b1", "Thank you!"},
      {R"({"header":"Mama Rose Shop")", "Shop b1", "Thank you!"},
  };
  for (const auto& c : cases) {
    set_meta("device:printer", c.stored);
    // Clears the receipt of the round before, as every charge files under a new number and the
    // check below expects exactly one file.
    for (const auto& f : filed()) std::filesystem::remove(f);
    charge(1);
    auto files = filed();
    ASSERT_EQ(files.size(), 1u) << c.stored;
    std::string html = read_text(files[0]);
    EXPECT_NE(html.find(c.heading), std::string::npos) << c.stored;
    EXPECT_NE(html.find(c.closing), std::string::npos) << c.stored;
  }
}

// Each charge turns one flag off and leaves the other unset. Unset means on, since the record from
// SetUp names neither and charges are filed with it.
TEST_F(TillCommands, ChargeFilesOnlyWhenBothFlagsAreOn) {
  set_filing(json{{"root_dir", (app.data_dir() / "Filed").string()}, {"save_till_receipts", false}});
  charge(1);
  set_filing(json{{"root_dir", (app.data_dir() / "Filed").string()}, {"auto_save", false}});
  charge(1);
  EXPECT_TRUE(filed().empty());
}

TEST_F(TillCommands, AFilingFailureNeverFailsTheCharge) {
  // The root is a file, so no folder can be made under it.
  vek_test::write_file(app.data_dir() / "Filed", "not a folder");
  // The charge answers as usual, with its wake-ups and its event: a receipt that can't be filed is
  // no reason to lose a sale that is already stored.
  json sale = charge(1);
  EXPECT_EQ(sale["status"], "queued");
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{1, 1}));
  EXPECT_EQ(session_events(), 1u);
}

TEST_F(TillCommands, ARefusedChargeLeavesNothingAndWakesNothing) {
  auto reply = app.call("charge", {{"request", json{{"lines", json::array()}, {"money_location_id", "cash"}}}});
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), "The ticket is empty.");
  reply = app.call("charge", {{"request", ticket(11)}});  // 10 in stock
  ASSERT_FALSE(reply.has_value());
  // An amount above the signed range is refused, never read as a negative one.
  json huge = ticket();
  // One above INT64_MAX. The JSON parser keeps it as an unsigned number, and a plain conversion to
  // int64_t would wrap it to -9223372036854775808.
  huge["tendered_minor"] = json::parse("9223372036854775808");
  reply = app.call("charge", {{"request", huge}});
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), "invalid args `request` for command `charge`: invalid value: integer `9223372036854775808`, "
                           "expected a signed 64-bit integer");
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 0}));
  EXPECT_EQ(session_events(), 0u);
  EXPECT_TRUE(filed().empty());
  // The store is asked as well, since a refusal with the right text could still have left a sale
  // behind.
  EXPECT_EQ(app.call("recent_sales")->size(), 0u);
}

// ---- sale_return ----

class SaleReturn : public TillCommands {
 protected:
  // The base SetUp makes the session first; only then can its server address be changed to the
  // fake server.
  void SetUp() override {
    TillCommands::SetUp();
    app.state().update_live([this](vek_desktop_lib::state::Live& l) { l.server_url = server.base_url(); });
  }
  vek_test::FakeServer server;
};

TEST_F(SaleReturn, RefusalsComeInTheirOrder) {
  // The charge is never synced, so the sale has no transaction id. The checks below rely on that.
  json sale = charge(1);
  std::string ref = sale["client_ref"];
  // Throws away the wake-ups of the charge, so the count at the end shows only what the refused
  // returns did.
  wakes();

  // The reason is checked before the session.
  app.sign_out();
  // Spaces, tabs and line breaks alone are no reason; the text is trimmed before it is checked.
  EXPECT_EQ(app.call("sale_return", {{"clientRef", ref}, {"reason", " \t\n"}}).error(), "Say why it's coming back.");
  EXPECT_EQ(app.call("sale_return", {{"clientRef", ref}, {"reason", "torn"}}).error(), "You're signed out.");
  app.sign_in("u1", "");
  EXPECT_EQ(app.call("sale_return", {{"clientRef", ref}, {"reason", "torn"}}).error(), "Pick a business first.");
  app.sign_in("u1", "b2");
  EXPECT_EQ(app.call("sale_return", {{"clientRef", ref}, {"reason", "torn"}}).error(),
            "That sale isn't on this till.");
  app.sign_in("u1", "b1");
  // Signing in made a new session with its own address, so the fake server has to be set again.
  // The sign-ins before it didn't need it, as those calls are refused before the network.
  app.state().update_live([this](vek_desktop_lib::state::Live& l) { l.server_url = server.base_url(); });
  EXPECT_EQ(app.call("sale_return", {{"clientRef", ref}, {"reason", "torn"}}).error(),
            "This sale hasn't reached the server yet. Sync first, then return it.");
  // Returned already wins over the missing transaction id.
  sql("UPDATE sales SET returned_at = '2026-01-01T00:00:00.000Z' WHERE client_ref = '" + ref + "'");
  EXPECT_EQ(app.call("sale_return", {{"clientRef", ref}, {"reason", "torn"}}).error(),
            "This sale was already returned.");
  // Every refusal above was decided on the till, without asking the server.
  EXPECT_EQ(server.request_count(), 0u);
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 0}));
}

TEST_F(SaleReturn, TheServerTakesItFirstThenTheSaleIsMarked) {
  json sale = charge(1);
  std::string ref = sale["client_ref"];
  // Stands in for a synced sale, with an id whose slashes and dots would change the request's path
  // if it were pasted in as it is.
  sql("UPDATE sales SET transaction_id = 'tx/../9' WHERE client_ref = '" + ref + "'");
  wakes();
  // Session events add up over the whole test, unlike the wake-ups, so later checks compare with
  // this starting count.
  size_t events = session_events();

  // Answers one request only; the handler set with on() further down serves the ones after it.
  server.push("POST", "/pos/sales/*", vek_test::Reply::detail(409, "Already returned on the server."));
  auto refused = app.call("sale_return", {{"clientRef", ref}, {"reason", "torn"}});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "Already returned on the server.");
  // The local mark comes only after the server's yes. After a refusal the sale stays open for
  // another try.
  EXPECT_TRUE((*app.call("sale", {{"clientRef", ref}}))["returned_at"].is_null());
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 0}));
  EXPECT_EQ(session_events(), events);

  server.on("POST", "/pos/sales/*", vek_test::Reply::json(200, {{"ok", true}}));
  auto returned = app.call("sale_return", {{"clientRef", ref}, {"reason", "  torn wrapper \n"}});
  ASSERT_TRUE(returned.has_value()) << returned.error();
  // The trimmed reason is what the till stores, and the request below shows the same text sent to
  // the server.
  EXPECT_EQ((*returned)["return_reason"], "torn wrapper");
  EXPECT_TRUE((*returned)["returned_at"].is_string());
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{1, 1}));
  EXPECT_EQ(session_events(), events + 1);

  auto sent = server.requests();
  // The refused request and the accepted one; neither was repeated.
  ASSERT_EQ(sent.size(), 2u);
  // The server's id can only name one path segment.
  EXPECT_EQ(sent[1].target, "/pos/sales/tx%2F..%2F9/return");
  EXPECT_EQ(sent[1].json(), json({{"reason", "torn wrapper"}}));
  // Returns go out without the key that the sales of the sync run carry.
  EXPECT_FALSE(sent[1].header("Idempotency-Key").has_value());
  EXPECT_EQ(sent[1].header("Authorization"), "Bearer token-u1");

  // The mark left by the accepted return is enough to refuse a second one.
  EXPECT_EQ(app.call("sale_return", {{"clientRef", ref}, {"reason", "again"}}).error(),
            "This sale was already returned.");
}

TEST(PathSegment, KeepsUnreservedAndEncodesTheRest) {
  using vek_desktop_lib::commands::path_segment;
  // Letters, digits and "-", "_", ".", "~" pass through unchanged.
  EXPECT_EQ(path_segment("9f1c-A_b.~"), "9f1c-A_b.~");
  EXPECT_EQ(path_segment("a/b?c#d e"), "a%2Fb%3Fc%23d%20e");
  // A dot inside a longer segment is kept, but a segment that is only "." or ".." means a step in
  // the path, so there the dots are encoded too.
  EXPECT_EQ(path_segment(".."), "%2E%2E");
  EXPECT_EQ(path_segment("."), "%2E");
  // Encoding works byte by byte on the UTF-8 text, so this one letter becomes two escapes.
  EXPECT_EQ(path_segment("é"), "%C3%A9");
}

}  // namespace
