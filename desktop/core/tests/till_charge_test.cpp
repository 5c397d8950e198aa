// Ringing up tickets on a real encrypted store.
#include <gtest/gtest.h>

#include "till_fixture.h"
#include "vek_core/till.h"

namespace vek_core::till {
namespace {

using json::Json;

// The prices are picked for the edges. With a step of 50, pen lies nearer the upper multiple and
// pin exactly between two, while cut tests a total below zero. soap is the one product with
// tracked stock, rice and gum are priced per 1000 units of quantity, tea brings a second currency,
// and hat has a currency with two decimals.
const char* const kProducts = R"([
  {"id":"soap","name":"Soap","price_minor":1000,"currency":"UGX","track_stock":true,"available_qty":10},
  {"id":"rice","name":"Rice","price_minor":2500,"currency":"UGX","unit":"kg","unit_scale":1000},
  {"id":"gum","name":"Gum","price_minor":150,"currency":"UGX","unit":"g","unit_scale":1000},
  {"id":"pen","name":"Pen","price_minor":1230,"currency":"UGX"},
  {"id":"pin","name":"Pin","price_minor":1225,"currency":"UGX"},
  {"id":"cut","name":"Discount","price_minor":-1230,"currency":"UGX"},
  {"id":"tea","name":"Tea","price_minor":100,"currency":"KES"},
  {"id":"hat","name":"Hat","price_minor":10000,"currency":"USD"},
  {"id":"old","name":"Old","price_minor":5,"currency":"UGX","is_active":false}
])";

// Rounding depends on the type cash, and split payments need at least two different accounts. The
// ids are matched exactly, including case.
const char* const kLocations = R"([
  {"id":"cash","type":"cash","label":"Cash","currency":"UGX"},
  {"id":"card","type":"bank","label":"Card","currency":"UGX"},
  {"id":"mm","type":"mobile_money","label":"MoMo","currency":"UGX"}
])";

// A fixed time lets the payload be compared in full, occurred_at included.
const char* const kNow = "2026-02-03T09:05:07.045Z";

// Rings up tickets written as JSON: ring parses the text, turns it into a ChargeRequest and
// charges it to b1 at kNow. Tests check the returned sale and then the rows it left in store.
// Stock, till numbers and the rounding step carry over from one ring to the next within a test.
class Charge : public ::testing::Test {
 protected:
  void SetUp() override { store.catalog(kProducts, kLocations); }

  static ChargeRequest request(std::string_view text) {
    auto parsed = json::parse_strict(text);
    EXPECT_TRUE(parsed) << text;
    auto req = read_charge_request(*parsed);
    // Refusal cases must also get past this point. What they test is refused by charge, not by the
    // reading of the request.
    EXPECT_TRUE(req) << req.error();
    return *req;
  }

  std::expected<LocalSale, TillError> ring(std::string_view text) {
    return charge(store.conn, "b1", request(text), kNow);
  }

  // The step is stored as text, as the till reads it, and stays in force until the test sets
  // another one.
  void rounding_step(const char* step) { ASSERT_TRUE(db::set_meta(store.conn, "cash_rounding_minor", std::string(step))); }

  Json payload(const LocalSale& sale) {
    // Looks the row up by client reference because a test may have rung up several sales.
    return json::parse_strict(store.text("SELECT payload_json FROM outbox WHERE client_ref = '" + sale.client_ref + "'"))
        .value();
  }

  vek_test::Store store;
};

TEST_F(Charge, StoresTheSaleItsOutboxRowAndTheStockInOneGo) {
  // The two soap lines merge into one of 3, so the total is 3 x 1000 = 3000, the change 5000 -
  // 3000 = 2000, and the stock goes from 10 to 7.
  auto sale = ring(R"({"lines":[{"product_id":"soap","qty":2},{"product_id":"soap","qty":1}],
      "money_location_id":"cash","customer_id":"c9","customer_name":"  Amina ","tendered_minor":5000})");
  ASSERT_TRUE(sale) << sale.error().text();
  EXPECT_EQ(sale->provisional_no, "P-0001");
  EXPECT_EQ(sale->status, "queued");
  EXPECT_EQ(sale->client_ref.substr(0, 4), "dsk-");
  EXPECT_EQ(sale->client_ref.size(), 40u);
  EXPECT_EQ(sale->total_minor, 3000);
  EXPECT_EQ(sale->change_minor, 2000);
  EXPECT_EQ(sale->customer_name, "Amina");
  EXPECT_EQ(sale->money_location_label, "Cash");
  ASSERT_EQ(sale->lines.size(), 1u);
  EXPECT_EQ(sale->lines[0].qty, 3);

  EXPECT_EQ(store.count("SELECT available_qty FROM products WHERE id = 'soap'"), 7);
  EXPECT_EQ(store.text("SELECT kind || ' ' || method || ' ' || path || ' ' || status || ' ' || attempts FROM outbox"),
            "pos_sale POST /pos/sales queued 0");
  // The payload carries neither the catalog price nor the amount tendered, and its members are in
  // alphabetical order.
  EXPECT_EQ(store.text("SELECT payload_json FROM outbox"),
            R"({"client_ref":")" + sale->client_ref +
                R"(","customer_id":"c9","customer_name":"Amina","lines":[{"product_id":"soap","qty":3}],)"
                R"("money_location_id":"cash","occurred_at":"2026-02-03T09:05:07.045Z"})");
  // The till's own copy keeps name, prices and unit, with null for what is absent, so the sale can
  // be shown again without the catalog. Its members keep their declared order.
  EXPECT_EQ(store.text("SELECT lines_json FROM sales"),
            R"([{"product_id":"soap","name":"Soap","qty":3,"unit_price_minor":1000,"line_total_minor":3000,)"
            R"("original_unit_price_minor":null,"note":null,"unit":null,"unit_scale":null}])");
  auto back = till::sale(store.conn, "b1", sale->client_ref);
  ASSERT_TRUE(back && *back);
  // The sale returned by charge and the one read from the database must match in each member; a
  // value that was returned but not stored would show here.
  EXPECT_EQ(json::dump_ordered(to_json(**back)), json::dump_ordered(to_json(*sale)));
}

TEST_F(Charge, GroupsLinesByProductPriceAndNoteButChecksStockPerProduct) {
  std::string long_note(200, 'n');
  // Five lines become four groups. The blank note joins the first two into a quantity of 3; the
  // explicit 1230, the 900 with a note and the long note each stay apart.
  auto sale = ring(R"({"lines":[
      {"product_id":"pen","qty":1,"note":"  "},{"product_id":"pen","qty":2},
      {"product_id":"pen","qty":1,"unit_price_minor":1230},
      {"product_id":"pen","qty":1,"unit_price_minor":900,"note":" gift "},
      {"product_id":"pen","qty":1,"note":")" + long_note + R"("}],"money_location_id":"card"})");
  ASSERT_TRUE(sale) << sale.error().text();
  ASSERT_EQ(sale->lines.size(), 4u);
  EXPECT_EQ(sale->lines[0].qty, 3);  // a blank note is no note
  EXPECT_FALSE(sale->lines[0].note);
  // An override equal to the catalog price is still its own group but no override.
  EXPECT_EQ(sale->lines[1].unit_price_minor, 1230);
  EXPECT_FALSE(sale->lines[1].original_unit_price_minor);
  EXPECT_EQ(sale->lines[2].note, "gift");
  EXPECT_EQ(sale->lines[2].original_unit_price_minor, 1230);
  // The note had 200 characters and is cut to 160, not refused.
  EXPECT_EQ(sale->lines[3].note, std::string(160, 'n'));
  // The second group has no unit_price_minor because 1230 is the catalog price. It still goes out
  // as a line of its own and isn't merged with the first.
  EXPECT_EQ(payload(*sale)["lines"].dump(),
            R"([{"product_id":"pen","qty":3},{"product_id":"pen","qty":1},)"
            R"({"line_note":"gift","product_id":"pen","qty":1,"unit_price_minor":900},)"
            R"({"line_note":")" + std::string(160, 'n') + R"(","product_id":"pen","qty":1}])");

  // The note splits soap into groups of 6 and 5. Each would fit the stock of 10, so the check has
  // to add them up per product.
  auto split_stock = ring(R"({"lines":[{"product_id":"soap","qty":6},{"product_id":"soap","qty":5,"note":"x"}],
      "money_location_id":"cash"})");
  ASSERT_FALSE(split_stock);
  EXPECT_EQ(split_stock.error().text(), "Only 10 Soap left, and the ticket has 11.");
}

TEST_F(Charge, PricesScaledUnitsHalfAwayFromZero) {
  // Quantities count thousandths here: rice is 2500 x 1500 / 1000 = 3750, and gum is 150 x 3 /
  // 1000 = 0.45, which rounds to 0.
  auto sale = ring(R"({"lines":[{"product_id":"rice","qty":1500},{"product_id":"gum","qty":3}],"money_location_id":"card"})");
  ASSERT_TRUE(sale) << sale.error().text();
  EXPECT_EQ(sale->lines[0].line_total_minor, 3750);
  EXPECT_EQ(sale->lines[0].unit, "kg");
  EXPECT_EQ(sale->lines[0].unit_scale, 1000);
  EXPECT_EQ(sale->lines[1].line_total_minor, 0);  // 450 thousandths of a shilling
  EXPECT_EQ(sale->total_minor, 3750);
}

TEST_F(Charge, RefusalsInTheOrderTheTillChecks) {
  // None of these 51 products are in the catalog, and the case that uses them also names an
  // unknown account. The limit on items must therefore be checked before both.
  std::string fifty_one;
  for (int n = 0; n < 51; ++n) fifty_one += (n ? "," : "") + std::string(R"({"product_id":"p)") + std::to_string(n) + R"(","qty":1})";
  // Makes a pen cost 1250 in plain cash, which the case with 1249 tendered depends on.
  ASSERT_TRUE(db::set_meta(store.conn, "cash_rounding_minor", std::string("50")));
  struct Case { std::string request; std::string text; };
  // Several requests break more than one rule, so the message shows which check runs first: ghost
  // has quantity 0 and is still reported as not in the catalog. Two quantities at the signed
  // 64-bit maximum must give the normal range message and not wrap round, and a sum of split parts
  // that would overflow is reported as that maximum. Amounts follow the currency: 4000 + 5999
  // reads as 99.99 for hat, while the 1230 of pen has no decimals.
  const Case cases[] = {
      {R"({"lines":[],"money_location_id":"cash"})", "The ticket is empty."},
      {R"({"lines":[)" + fifty_one + R"(],"money_location_id":"nowhere"})", "A sale can have at most 50 different items."},
      {R"({"lines":[{"product_id":"soap","qty":1}],"money_location_id":"Cash"})",
       "That payment account isn't on this till. Sync, then try again."},
      {R"({"lines":[{"product_id":"ghost","qty":0}],"money_location_id":"cash"})",
       "ghost isn't in this till's catalog any more. Sync, then try again."},
      {R"({"lines":[{"product_id":"old","qty":1}],"money_location_id":"cash"})",
       "old isn't in this till's catalog any more. Sync, then try again."},
      {R"({"lines":[{"product_id":"pen","qty":0}],"money_location_id":"cash"})",
       "Quantity for Pen must be between 1 and 100000."},
      {R"({"lines":[{"product_id":"pen","qty":100001}],"money_location_id":"cash"})",
       "Quantity for Pen must be between 1 and 100000."},
      {R"({"lines":[{"product_id":"pen","qty":9223372036854775807},{"product_id":"pen","qty":9223372036854775807}],
          "money_location_id":"cash"})",
       "Quantity for Pen must be between 1 and 100000."},
      {R"({"lines":[{"product_id":"pen","qty":1,"unit_price_minor":-1}],"money_location_id":"cash"})",
       "The price for Pen can't be below zero."},
      {R"({"lines":[{"product_id":"soap","qty":11}],"money_location_id":"cash"})",
       "Only 10 Soap left, and the ticket has 11."},
      {R"({"lines":[{"product_id":"pen","qty":1},{"product_id":"tea","qty":1}],"money_location_id":"cash"})",
       "This ticket mixes UGX and KES. Ring each currency up as its own sale."},
      {R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","on_account":true,
          "payments":[{"money_location_id":"cash","amount_minor":1}]})",
       "A sale on account isn't split across payments."},
      {R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","on_account":true,"customer_name":"  "})",
       "Say who is taking this on account."},
      {R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash",
          "payments":[{"money_location_id":"cash","amount_minor":1230}]})",
       "A split payment has 2 to 6 parts."},
      {R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","payments":[
          {"money_location_id":"cash","amount_minor":1},{"money_location_id":"card","amount_minor":1},
          {"money_location_id":"mm","amount_minor":1},{"money_location_id":"a","amount_minor":1},
          {"money_location_id":"b","amount_minor":1},{"money_location_id":"c","amount_minor":1},
          {"money_location_id":"d","amount_minor":1}]})",
       "A split payment has 2 to 6 parts."},
      {R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","payments":[
          {"money_location_id":"cash","amount_minor":1230},{"money_location_id":"card","amount_minor":0}]})",
       "Every part of a split must be more than zero."},
      {R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","payments":[
          {"money_location_id":"cash","amount_minor":1000},{"money_location_id":"cash","amount_minor":230}]})",
       "Each part of a split goes to a different account."},
      {R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","payments":[
          {"money_location_id":"cash","amount_minor":1000},{"money_location_id":"bank","amount_minor":230}]})",
       "That payment account isn't on this till. Sync, then try again."},
      {R"({"lines":[{"product_id":"hat","qty":1}],"money_location_id":"cash","payments":[
          {"money_location_id":"cash","amount_minor":4000},{"money_location_id":"card","amount_minor":5999}]})",
       "The parts add up to 99.99, but the sale is 100.00."},
      {R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","payments":[
          {"money_location_id":"cash","amount_minor":9223372036854775807},
          {"money_location_id":"card","amount_minor":9223372036854775807}]})",
       "The parts add up to 9,223,372,036,854,775,807, but the sale is 1,230."},
      // 1230 rounds to 1250 in cash.
      {R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","tendered_minor":1249})",
       "The customer handed over less than the total."},
      {R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","payment_ref":" MP123 ","payments":[
          {"money_location_id":"cash","amount_minor":1000},{"money_location_id":"mm","amount_minor":230}]})",
       "A phone payment pays the whole sale on its own."},
      {R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","payment_ref":"MP1","on_account":true,
          "customer_id":"c1"})",
       "A phone payment pays the whole sale on its own."},
  };
  for (const Case& c : cases) {
    auto sale = ring(c.request);
    ASSERT_FALSE(sale) << c.request;
    EXPECT_EQ(sale.error().text(), c.text) << c.request;
  }
  // 60 lines of one product are one item.
  std::string sixty;
  // The item limit counts merged products, not lines, so 60 lines of pen pass as one line with
  // quantity 60.
  for (int n = 0; n < 60; ++n) sixty += (n ? "," : "") + std::string(R"({"product_id":"pen","qty":1})");
  auto many = ring(R"({"lines":[)" + sixty + R"(],"money_location_id":"card"})");
  ASSERT_TRUE(many) << many.error().text();
  EXPECT_EQ(many->lines.size(), 1u);
  // The one row is the sale just made, so the refused tickets above wrote nothing.
  EXPECT_EQ(store.count("SELECT count(*) FROM sales"), 1);
  EXPECT_EQ(store.count("SELECT count(*) FROM outbox"), 1);
}

TEST_F(Charge, CashRoundingAppliesToPlainCashSalesOnly) {
  rounding_step("50");
  struct Case { std::string product; int qty; std::string account; std::string extra; int64_t total, rounding; };
  // total_minor stays unrounded and rounding_minor holds the difference. With a step of 50, 1230
  // goes up to 1250, 1220 down to 1200, and the halfway 1225 up to 1250. For -1230, adding half a
  // step gives -1205, and the floor of -1205 / 50 is -25, hence -1250; integer division in C++
  // would cut to -24 and give -1200.
  const Case cases[] = {
      {"pen", 1, "cash", "", 1230, 20},
      {"soap", 1, "cash", R"(,"unit_price_minor":1220)", 1220, -20},
      {"pin", 1, "cash", "", 1225, 25},
      {"cut", 1, "cash", "", -1230, -20},  // -1250: a true floor for a negative total
      {"soap", 1, "cash", R"(,"unit_price_minor":1225,"note":"a")", 1225, 25},
      {"pen", 1, "card", "", 1230, 0},
      {"pen", 1, "cash", R"(,"on_account":true,"customer_name":"Amina")", 1230, 0},
  };
  for (const Case& c : cases) {
    // One column serves two places: an extra that names unit_price_minor goes inside the ticket
    // line, any other goes on the request itself.
    bool line_extra = c.extra.find("unit_price_minor") != std::string::npos;
    std::string text = R"({"lines":[{"product_id":")" + c.product + R"(","qty":)" + std::to_string(c.qty) +
                       (line_extra ? c.extra : "") + R"(}],"money_location_id":")" + c.account + "\"" +
                       (line_extra ? "" : c.extra) + "}";
    auto sale = ring(text);
    ASSERT_TRUE(sale) << text << ": " << sale.error().text();
    EXPECT_EQ(sale->total_minor, c.total) << text;
    EXPECT_EQ(sale->rounding_minor, c.rounding) << text;
  }
  auto split = ring(R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","payments":[
      {"money_location_id":"cash","amount_minor":1000},{"money_location_id":"card","amount_minor":230}]})");
  ASSERT_TRUE(split) << split.error().text();
  // A split isn't rounded even though one part is cash, so its parts have to add up to the exact
  // 1230.
  EXPECT_EQ(split->rounding_minor, 0);

  // An unreadable step means no rounding.
  for (const char* step : {" 50", "50.0", "99999999999999999999", "1"}) {
    rounding_step(step);
    auto sale = ring(R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash"})");
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->rounding_minor, 0) << step;
  }
  rounding_step("+50");
  // 1250 tendered gives no change, so change is counted from the rounded total and not from 1230.
  auto plus = ring(R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","tendered_minor":1250})");
  ASSERT_TRUE(plus) << plus.error().text();
  EXPECT_EQ(plus->rounding_minor, 20);
  EXPECT_EQ(plus->change_minor, 0);
}

TEST_F(Charge, OnAccountAndSplitPayments) {
  auto on_account = ring(R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","on_account":true,
      "customer_id":"c7","tendered_minor":5000})");
  ASSERT_TRUE(on_account) << on_account.error().text();
  // A customer id alone is enough to say who is buying. With no name given, the label ends after
  // the separator.
  EXPECT_EQ(on_account->money_location_label, "On account · ");
  EXPECT_EQ(on_account->money_location_id, "cash");
  // Nothing is handed over for a sale on account, so the 5000 in the request is dropped and not
  // stored.
  EXPECT_FALSE(on_account->tendered_minor);
  EXPECT_FALSE(on_account->change_minor);
  EXPECT_EQ(payload(*on_account)["on_account"], true);
  // quote() writes a NULL as the word NULL, which tells it apart from an empty string.
  EXPECT_TRUE(store.text("SELECT quote(tendered_minor) FROM sales WHERE client_ref = '" + on_account->client_ref + "'") == "NULL");

  auto named = ring(R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"cash","on_account":true,
      "customer_name":" Amina "})");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->money_location_label, "On account · Amina");

  // The blank payment_ref counts as absent. Otherwise this split would be refused as a phone
  // payment.
  auto split = ring(R"({"lines":[{"product_id":"hat","qty":1}],"money_location_id":"cash","tendered_minor":5000,
      "payment_ref":"   ","payments":[{"money_location_id":"card","amount_minor":6000},
      {"money_location_id":"cash","amount_minor":4000}]})");
  ASSERT_TRUE(split) << split.error().text();
  EXPECT_EQ(split->money_location_label, "Card 60.00 + Cash 40.00");
  // The sale keeps the account named in the request, while the payload below names that of the
  // first part.
  EXPECT_EQ(split->money_location_id, "cash");
  EXPECT_EQ(split->tendered_minor, 5000);
  // The 5000 handed over is set against the cash part of 4000, not against the total of 10000.
  EXPECT_EQ(split->change_minor, 1000);
  Json p = payload(*split);
  EXPECT_EQ(p["money_location_id"], "card");  // the first part's account
  EXPECT_EQ(p["payments"].dump(),
            R"([{"amount_minor":6000,"money_location_id":"card"},{"amount_minor":4000,"money_location_id":"cash"}])");
  EXPECT_FALSE(p.contains("payment_ref"));

  // The spaces are trimmed before the cut to 64. Cutting first would leave spaces among the 64
  // characters.
  auto phone = ring(R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"mm",
      "payment_ref":"  )" + std::string(70, 'R') + R"(  "})");
  ASSERT_TRUE(phone) << phone.error().text();
  EXPECT_EQ(payload(*phone)["payment_ref"], std::string(64, 'R'));
}

TEST_F(Charge, TillNumbersCountPerBusiness) {
  const std::string pen = R"({"lines":[{"product_id":"pen","qty":1}],"money_location_id":"card"})";
  EXPECT_EQ(ring(pen)->provisional_no, "P-0001");
  EXPECT_EQ(ring(pen)->provisional_no, "P-0002");
  // The counter holds the last number given out, not the next one.
  EXPECT_EQ(store.text("SELECT value FROM meta WHERE key = 'provisional_seq:b1'"), "2");
  ASSERT_TRUE(db::set_meta(store.conn, "provisional_seq:b1", std::string("9999")));
  // Four digits is the least width, so the number grows past 9999 instead of wrapping round or
  // being cut.
  EXPECT_EQ(ring(pen)->provisional_no, "P-10000");
  ASSERT_TRUE(db::set_meta(store.conn, "provisional_seq:b1", std::string("abc")));
  // A counter that can't be read is taken as zero, and numbering starts again at 1.
  EXPECT_EQ(ring(pen)->provisional_no, "P-0001");
  ASSERT_TRUE(db::set_meta(store.conn, "provisional_seq:b1", std::string("41")));
  EXPECT_EQ(ring(pen)->provisional_no, "P-0042");

  store.catalog(R"([{"id":"pen2","name":"Pen","price_minor":5,"currency":"UGX"}])",
                R"([{"id":"till2","type":"cash","label":"Cash"}])", "[]", "b2");
  auto other = charge(store.conn, "b2", request(R"({"lines":[{"product_id":"pen2","qty":1}],"money_location_id":"till2"})"),
                      kNow);
  ASSERT_TRUE(other) << other.error().text();
  // b1 has reached 42 by now, so a first number here shows that b2 has a counter of its own.
  EXPECT_EQ(other->provisional_no, "P-0001");
}

TEST_F(Charge, AFailureAfterTheOutboxInsertLeavesNothingBehind) {
  // A known counter value shows whether a failed sale uses up a number.
  ASSERT_TRUE(db::set_meta(store.conn, "provisional_seq:b1", std::string("7")));
  // Real engine failures at each write after the outbox row.
  const char* const faults[] = {
      "CREATE TRIGGER fault BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT, 'disk on fire'); END",
      "CREATE TRIGGER fault BEFORE UPDATE ON products BEGIN SELECT RAISE(ABORT, 'disk on fire'); END",
  };
  for (const char* fault : faults) {
    store.sql(fault);
    // soap is on the ticket because pen has no tracked stock; without it the second trigger would
    // not fire.
    auto sale = ring(R"({"lines":[{"product_id":"pen","qty":1},{"product_id":"soap","qty":4}],"money_location_id":"cash"})");
    ASSERT_FALSE(sale) << fault;
    EXPECT_EQ(sale.error().kind(), TillError::Kind::Db);
    EXPECT_EQ(sale.error().text(), "local database: disk on fire");
    EXPECT_EQ(store.count("SELECT count(*) FROM outbox"), 0);
    EXPECT_EQ(store.count("SELECT count(*) FROM sales"), 0);
    EXPECT_EQ(store.count("SELECT available_qty FROM products WHERE id = 'soap'"), 10);
    EXPECT_EQ(store.text("SELECT value FROM meta WHERE key = 'provisional_seq:b1'"), "7");
    // A transaction left open would make the next sale fail when it tries to begin its own.
    EXPECT_FALSE(store.conn.in_transaction());
    // Both triggers have the same name, so the first must go before the second can be created, and
    // the last sale needs a database without either.
    store.sql("DROP TRIGGER fault");
  }
  auto sale = ring(R"({"lines":[{"product_id":"soap","qty":4}],"money_location_id":"cash"})");
  ASSERT_TRUE(sale) << sale.error().text();
  // 8 follows the stored 7: the two failed sales left no gap in the numbers.
  EXPECT_EQ(sale->provisional_no, "P-0008");
}

}  // namespace
}  // namespace vek_core::till
