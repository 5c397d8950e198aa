// Reading sales back, returns, held tickets and pending money on a real store.
#include <gtest/gtest.h>

#include "till_fixture.h"
#include "vek_core/till.h"

namespace vek_core::till {
namespace {

// A bare object without brackets, so that tests can join several lines into one array.
const char* const kSoapLine =
    R"({"product_id":"soap","name":"Soap","qty":2,"unit_price_minor":500,"line_total_minor":1000})";
// The quantity is in thousandths of a kilogram: 1500 / 1000 x 2500 = 3750.
const char* const kRiceLine =
    R"({"product_id":"rice","name":"Rice","qty":1500,"unit_price_minor":2500,"line_total_minor":3750,"unit":"kg","unit_scale":1000})";

// Rows are written with plain SQL and not through a charge, so tests can store states such as
// unreadable JSON or an outbox row without a matching payload. googletest builds a new fixture,
// and so a new store, for each test.
class Sales : public ::testing::Test {
 protected:
  // Tests fill this with designated initializers, which C++ requires in declaration order. Moving
  // a field can stop the tests from compiling.
  struct Row {
    std::string ref = {};
    std::string business = "b1";
    std::string created_at = "2026-01-01T10:00:00.000Z";
    int64_t total = 1000;
    // This is SQL text pasted into the statement, so it holds NULL or a number.
    std::string tendered = "NULL";
    int64_t rounding = 0;
    // This is bound as a value, so it is stored as written and needs no SQL quoting.
    std::string lines = std::string("[") + kSoapLine + "]";
    // Pasted into the statement like tendered, so a JSON value has to carry its own single quotes.
    std::string fiscal = "NULL";
    std::string outbox_status = {};  // empty: no outbox row
    std::string payload = "{}";
    std::string location = "cash";
  };

  void add(const Row& r) {
    // The spliced values sit between numbered placeholders, so the numbers of the bound parameters
    // stay the same whatever the row contains.
    auto st = store.conn.prepare(
        "INSERT INTO sales (client_ref, business_id, provisional_no, money_location_id, money_location_label,"
        " customer_name, currency, total_minor, tendered_minor, lines_json, fiscal_json, created_at, rounding_minor)"
        " VALUES (?1, ?2, ?3, ?4, 'Cash', 'Amina', 'UGX', ?5, " + r.tendered + ", ?6, " + r.fiscal + ", ?7, ?8)");
    // A failed ASSERT leaves this helper, not the test that called it, so the test goes on without
    // the row.
    ASSERT_TRUE(st);
    st->bind(1, r.ref).bind(2, r.business).bind(3, "P-" + r.ref).bind(4, r.location).bind(5, r.total).bind(6, r.lines)
        .bind(7, r.created_at).bind(8, r.rounding);
    ASSERT_TRUE(st->run());
    // With no outbox row the sale reads back as synced, which several tests rely on.
    if (r.outbox_status.empty()) return;
    auto ob = store.conn.prepare(
        "INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, status, error, created_at)"
        " VALUES (?1, ?2, 'pos_sale', 'POST', '/pos/sales', ?3, ?4, ?5, ?6)");
    ASSERT_TRUE(ob);
    std::optional<std::string> error;
    if (r.outbox_status == "failed") error = "Price changed.";
    ob->bind(1, r.ref).bind(2, r.business).bind(3, r.payload).bind(4, r.outbox_status).bind(5, error)
        .bind(6, r.created_at);
    ASSERT_TRUE(ob->run());
  }

  // The result has two layers: the outer one says whether the query worked, the inner one whether
  // the sale exists. On either failure a default sale is returned, so the calling test can go on
  // and report its own mismatches.
  LocalSale get(const std::string& ref) {
    auto got = sale(store.conn, "b1", ref);
    EXPECT_TRUE(got && *got) << ref;
    return (got && *got) ? **got : LocalSale{};
  }

  vek_test::Store store;
};

// The status is worked out from the outbox when the sale is read. A queued or failed row gives its
// own status, and no row at all means synced.
TEST_F(Sales, StatusFollowsTheOutboxRow) {
  add({.ref = "a", .outbox_status = "queued"});
  add({.ref = "f", .outbox_status = "failed"});
  add({.ref = "s"});
  add({.ref = "x", .business = "b2", .outbox_status = "queued"});
  EXPECT_EQ(get("a").status, "queued");
  EXPECT_EQ(get("f").status, "failed");
  EXPECT_EQ(get("f").error, "Price changed.");
  EXPECT_EQ(get("s").status, "synced");
  EXPECT_FALSE(get("s").error);
  // Just the outbox is touched, and the sale changes from failed to queued with its error gone, so
  // neither is copied into the sales table.
  store.sql("UPDATE outbox SET status = 'queued', error = NULL WHERE client_ref = 'f'");
  EXPECT_EQ(get("f").status, "queued");
  EXPECT_FALSE(get("f").error);

  // A sale of another business and one that doesn't exist look alike: the call succeeds and finds
  // nothing.
  for (const char* ref : {"x", "nope"}) {
    auto none = sale(store.conn, "b1", ref);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none) << ref;
  }
}

// Change is tendered minus the due, where the due is total plus rounding. For "cash" that is 1500
// - (1220 - 20) = 300.
TEST_F(Sales, ChangeIsComputedAgainstTheAmountDue) {
  add({.ref = "cash", .total = 1220, .tendered = "1500", .rounding = -20});
  // Less cash than the total gives negative change, 5000 - 10000 = -5000; it is not raised to
  // zero.
  add({.ref = "split", .total = 10000, .tendered = "5000"});
  add({.ref = "none"});
  // Subtracting a negative total adds it, so the true change is about twice the 64-bit maximum.
  add({.ref = "huge", .total = -9223372036854775807, .tendered = "9223372036854775807"});
  EXPECT_EQ(get("cash").change_minor, 300);
  EXPECT_EQ(get("split").change_minor, -5000);
  EXPECT_FALSE(get("none").change_minor);
  EXPECT_EQ(get("huge").change_minor, INT64_MAX);  // saturates rather than wrapping
}

// Lines and fiscal data are each allowed to be unreadable on their own: they fall back to an empty
// list and null, and the amounts and names of the same row still come through.
TEST_F(Sales, UnreadableStoredJsonKeepsTheRestOfTheRecord) {
  add({.ref = "bad", .lines = "'not lines'", .fiscal = "'{not json'"});
  add({.ref = "ok", .fiscal = R"('{"fdn":"123","qr":"x"}')"});
  LocalSale bad = get("bad");
  EXPECT_TRUE(bad.lines.empty());
  EXPECT_TRUE(bad.fiscal.is_null());
  EXPECT_EQ(bad.total_minor, 1000);
  EXPECT_EQ(bad.customer_name, "Amina");
  EXPECT_EQ(get("ok").fiscal["fdn"], "123");
  ASSERT_EQ(get("ok").lines.size(), 1u);
}

TEST_F(Sales, AColumnOfTheWrongTypeIsAnErrorButAnOddRoundingIsZero) {
  add({.ref = "a", .tendered = "1500"});
  // SQLite keeps text it cannot turn into a number even in an integer column, which is how such a
  // value can be stored at all.
  store.sql("UPDATE sales SET rounding_minor = 'x' WHERE client_ref = 'a'");
  EXPECT_EQ(get("a").rounding_minor, 0);
  // The unreadable rounding counts as 0 here too: 1500 - (1000 + 0) = 500.
  EXPECT_EQ(get("a").change_minor, 500);
  // A total has no such fallback, because a guessed zero would pass for a real amount.
  store.sql("UPDATE sales SET total_minor = 'lots' WHERE client_ref = 'a'");
  auto got = sale(store.conn, "b1", "a");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().text(), "local database: column 9 holds text where an integer belongs");
  // One unreadable row fails the whole listing; it is not skipped.
  EXPECT_FALSE(recent_sales(store.conn, "b1", std::nullopt, 10));
}

// The timestamps share one fixed-width UTC format, so comparing them as text gives time order.
// Rows written in another format would sort wrongly.
TEST_F(Sales, RecentSalesNewestFirstSinceInclusive) {
  add({.ref = "1", .created_at = "2026-01-01T10:00:00.000Z"});
  add({.ref = "2", .created_at = "2026-01-02T10:00:00.000Z"});
  add({.ref = "3", .created_at = "2026-01-03T10:00:00.000Z"});
  // This is the newest row of all, so if the business filter were lost it would come first in each
  // list below.
  add({.ref = "o", .business = "b2", .created_at = "2026-01-04T10:00:00.000Z"});
  auto refs = [&](const std::optional<std::string>& since, int64_t limit) {
    std::vector<std::string> out;
    auto got = recent_sales(store.conn, "b1", since, limit);
    EXPECT_TRUE(got);
    for (const auto& s : *got) out.push_back(s.client_ref);
    return out;
  };
  EXPECT_EQ(refs(std::nullopt, 200), (std::vector<std::string>{"3", "2", "1"}));
  // The limit applies after sorting, so it drops the oldest sale.
  EXPECT_EQ(refs(std::nullopt, 2), (std::vector<std::string>{"3", "2"}));
  // The bound equals the timestamp of sale 2, which is still included.
  EXPECT_EQ(refs("2026-01-02T10:00:00.000Z", 200), (std::vector<std::string>{"3", "2"}));
}

TEST_F(Sales, MarkReturnedChangesOnlyTheReturnColumns) {
  add({.ref = "a", .total = 1000, .outbox_status = "queued"});
  LocalSale before = get("a");
  // Marking a sale that doesn't exist, or one of another business, succeeds without changing
  // anything. Success alone therefore does not tell the caller that a sale was marked.
  ASSERT_TRUE(mark_returned(store.conn, "b1", "nope", "why", "2026-01-05T00:00:00.000Z"));
  ASSERT_TRUE(mark_returned(store.conn, "b2", "a", "wrong business", "2026-01-05T00:00:00.000Z"));
  EXPECT_FALSE(get("a").returned_at);
  ASSERT_TRUE(mark_returned(store.conn, "b1", "a", "Broken seal", "2026-01-05T00:00:00.000Z"));
  LocalSale after = get("a");
  EXPECT_EQ(after.returned_at, "2026-01-05T00:00:00.000Z");
  EXPECT_EQ(after.return_reason, "Broken seal");
  // With the two return fields cleared, the complete JSON has to equal the earlier copy, so a
  // change to any other written field would show.
  after.returned_at.reset();
  after.return_reason.reset();
  EXPECT_EQ(json::dump_ordered(to_json(after)), json::dump_ordered(to_json(before)));
  // The return neither removes the waiting outbox row nor adds one.
  EXPECT_EQ(store.count("SELECT count(*) FROM outbox"), 1);
}

// Seven sales of b1 give four entries, newest sale first: one for "cash", two for "split" and one
// for "garbled".
TEST_F(Sales, PendingMoneyOnePerPaymentPart) {
  // The amount is what was due after rounding, 1220 - 20 = 1200, not the total.
  add({.ref = "cash", .created_at = "2026-01-06T00:00:00.000Z", .total = 1220, .rounding = -20,
       .lines = std::string("[") + kSoapLine + "," + kRiceLine + "]", .outbox_status = "queued",
       .payload = R"({"lines":[]})"});
  // The parts keep the order of the payload, and their position becomes the number at the end of
  // the id.
  add({.ref = "split", .created_at = "2026-01-05T00:00:00.000Z", .total = 10000, .outbox_status = "failed",
       .payload = R"({"payments":[{"amount_minor":6000,"money_location_id":"card"},
                                   {"amount_minor":4000,"money_location_id":"cash"}]})"});
  // A sale on account brings in no money, so it has no entry although it is still queued.
  add({.ref = "account", .created_at = "2026-01-04T00:00:00.000Z", .outbox_status = "queued",
       .payload = R"({"on_account":true})"});
  // An outbox row marked synced and a missing row mean the same here: the money is no longer
  // pending.
  add({.ref = "synced", .created_at = "2026-01-03T00:00:00.000Z", .outbox_status = "synced"});
  add({.ref = "noout", .created_at = "2026-01-03T00:00:00.000Z"});
  // When the payload can't be parsed, the sale falls back to one entry for its whole due at its
  // own money location.
  add({.ref = "garbled", .created_at = "2026-01-02T00:00:00.000Z", .lines = "nope", .outbox_status = "queued",
       .payload = "not json"});
  // This payload parses, but none of its parts is usable: one amount is text, one is missing, and
  // the last part is no object. Such parts are dropped, and the fallback for a garbled payload
  // does not apply, so the sale has no entry.
  add({.ref = "broken", .created_at = "2026-01-01T00:00:00.000Z", .outbox_status = "queued",
       .payload = R"({"payments":[{"amount_minor":"6000","money_location_id":"card"},{"money_location_id":"cash"},7]})"});
  add({.ref = "other", .business = "b2", .outbox_status = "queued"});

  auto got = pending_money(store.conn, "b1");
  ASSERT_TRUE(got) << got.error().text();
  std::vector<std::string> texts;
  for (const auto& m : *got) texts.push_back(json::dump_ordered(to_json(m)));
  ASSERT_EQ(texts.size(), 4u);
  // The note shows the rice as 1.5 kg, while the lines keep the raw scaled quantity 1500 and drop
  // names and prices.
  EXPECT_EQ(texts[0],
            R"({"id":"pending:cash:0","client_ref":"cash","amount_minor":1200,"currency":"UGX","money_location_id":"cash",)"
            R"("note":"POS #P-cash — Soap ×2, Rice ×1.5 kg","customer_name":"Amina","created_at":"2026-01-06T00:00:00.000Z",)"
            R"("status":"queued","lines":[{"product_id":"soap","qty":2},{"product_id":"rice","qty":1500}]})");
  EXPECT_EQ((*got)[1].id, "pending:split:0");
  EXPECT_EQ((*got)[1].money_location_id, "card");
  EXPECT_EQ((*got)[1].amount_minor, 6000);
  EXPECT_EQ((*got)[1].status, "failed");
  EXPECT_EQ((*got)[1].lines.size(), 1u);
  EXPECT_EQ((*got)[2].id, "pending:split:1");
  EXPECT_EQ((*got)[2].money_location_id, "cash");
  EXPECT_EQ((*got)[2].amount_minor, 4000);
  // The goods are listed on the first part alone; repeating them would count the same goods twice.
  EXPECT_TRUE((*got)[2].lines.empty());
  EXPECT_EQ((*got)[3].id, "pending:garbled:0");
  // With no readable lines the note ends after the number, without the dash.
  EXPECT_EQ((*got)[3].note, "POS #P-garbled");
  EXPECT_EQ((*got)[3].amount_minor, 1000);
  EXPECT_TRUE((*got)[3].lines.empty());
}

// The catalog is chosen to trip a charge in several ways: one soap in stock, rice sold by the
// gram, and tea priced in a second currency.
class Holds : public ::testing::Test {
 protected:
  void SetUp() override {
    store.catalog(R"([
      {"id":"soap","name":"Soap","price_minor":1000,"currency":"UGX","track_stock":true,"available_qty":1},
      {"id":"rice","name":"Rice","price_minor":2500,"currency":"UGX","unit":"kg","unit_scale":1000},
      {"id":"tea","name":"Tea","price_minor":100,"currency":"KES"}])",
                  R"([{"id":"cash","type":"cash","label":"Cash"}])");
  }
  std::expected<HeldSale, TillError> park(std::string_view label, std::optional<std::string> customer,
                                          std::vector<CartLine> lines, const char* now = "2026-01-01T00:00:00.000Z") {
    return hold(store.conn, "b1", label, customer, lines, now);
  }
  vek_test::Store store;
};

// The ticket has a zero quantity, more soap than is in stock, a negative price, two identical
// lines and two currencies. Holding accepts them all, since checks wait until the charge.
TEST_F(Holds, ParksWhatTheChargeWouldRefuse) {
  auto held = park("Table 4", std::nullopt,
                   {{"soap", 0, std::nullopt, std::nullopt}, {"soap", 5, -200, "  gift "}, {"rice", 1500, std::nullopt, std::nullopt},
                    {"tea", 1, std::nullopt, std::nullopt}, {"soap", 5, -200, "  gift "}});
  ASSERT_TRUE(held) << held.error().text();
  EXPECT_EQ(held->currency, "UGX");
  // The zero line adds nothing, 5 x -200 counts twice, and the rice is 1500 x 2500 / 1000 = 3750,
  // so the total is 1850. The tea's 100 is added as it stands, with no currency conversion.
  EXPECT_EQ(held->total_minor, -1000 + 3750 + 100 - 1000);
  EXPECT_EQ(held->id.substr(0, 5), "hold-");
  // The 5-character prefix leaves 36, the length of a UUID written with hyphens.
  EXPECT_EQ(held->id.size(), 41u);
  EXPECT_EQ(held->lines.size(), 5u);
  // The lines are stored as given: equal lines are not merged and the note is not trimmed.
  EXPECT_EQ(store.text("SELECT lines_json FROM held_sales"),
            R"([{"product_id":"soap","qty":0},{"product_id":"soap","qty":5,"unit_price_minor":-200,"note":"  gift "},)"
            R"({"product_id":"rice","qty":1500},{"product_id":"tea","qty":1},)"
            R"({"product_id":"soap","qty":5,"unit_price_minor":-200,"note":"  gift "}])");
  auto listed = holds(store.conn, "b1");
  ASSERT_TRUE(listed && listed->size() == 1u);
  // The ticket returned by hold equals the one read back from the store.
  EXPECT_EQ(json::dump_ordered(to_json((*listed)[0])), json::dump_ordered(to_json(*held)));

  // The same lines go to the charge unchanged, and its first complaint is the zero quantity, ahead
  // of the currency and stock problems.
  ChargeRequest req;
  req.lines = held->lines;
  req.money_location_id = "cash";
  auto charged = charge(store.conn, "b1", req, "2026-01-01T00:00:00.000Z");
  ASSERT_FALSE(charged);
  EXPECT_EQ(charged.error().text(), "Quantity for Soap must be between 1 and 100000.");
}

TEST_F(Holds, LabelsAndCustomerNames) {
  struct Case { std::string label; std::optional<std::string> customer; std::string want_label; std::optional<std::string> want_customer; };
  // Both texts are trimmed. A blank label falls back to the customer's name and then to a fixed
  // text, a blank customer becomes none, and an 80-character label is cut to 60.
  const Case cases[] = {
      {"   ", "  Amina  ", "Amina", "Amina"},
      {std::string(80, 'L'), std::nullopt, std::string(60, 'L'), std::nullopt},
      {"", std::nullopt, "Held ticket", std::nullopt},
      {" \t", "   ", "Held ticket", std::nullopt},
      {" Table 4 ", "Amina", "Table 4", "Amina"},
  };
  for (const Case& c : cases) {
    auto held = park(c.label, c.customer, {{"soap", 1, std::nullopt, std::nullopt}});
    ASSERT_TRUE(held);
    EXPECT_EQ(held->label, c.want_label);
    EXPECT_EQ(held->customer_name, c.want_customer);
  }
}

TEST_F(Holds, RefusalsStoreNothingAndTakingRemovesOnce) {
  auto empty = park("x", std::nullopt, {});
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().text(), "The ticket is empty.");
  // The good line comes first, so a version that stored lines as it checked them would leave a row
  // behind for the count below.
  auto unknown = park("x", std::nullopt, {{"soap", 1, std::nullopt, std::nullopt}, {"ghost", 1, std::nullopt, std::nullopt}});
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().text(), "ghost isn't in this till's catalog any more. Sync, then try again.");
  EXPECT_EQ(store.count("SELECT count(*) FROM held_sales"), 0);

  // The later ticket is parked first, so the expected order can come from the timestamps and not
  // from the order of insertion.
  auto later = park("later", std::nullopt, {{"soap", 1, std::nullopt, std::nullopt}}, "2026-01-02T00:00:00.000Z");
  auto first = park("first", std::nullopt, {{"soap", 1, std::nullopt, std::nullopt}}, "2026-01-01T00:00:00.000Z");
  ASSERT_TRUE(later && first);
  auto listed = holds(store.conn, "b1");
  ASSERT_TRUE(listed && listed->size() == 2u);
  EXPECT_EQ((*listed)[0].label, "first");
  EXPECT_TRUE(holds(store.conn, "b2")->empty());

  // Asking under another business succeeds, finds nothing and leaves the ticket in place for the
  // next call.
  auto wrong_business = take_hold(store.conn, "b2", first->id);
  ASSERT_TRUE(wrong_business);
  EXPECT_FALSE(*wrong_business);
  auto taken = take_hold(store.conn, "b1", first->id);
  ASSERT_TRUE(taken && *taken);
  EXPECT_EQ((*taken)->label, "first");
  // Taking reads and removes the ticket, so a repeated take finds nothing and the same ticket
  // can't be resumed twice.
  auto again = take_hold(store.conn, "b1", first->id);
  ASSERT_TRUE(again);
  EXPECT_FALSE(*again);
  EXPECT_EQ(store.count("SELECT count(*) FROM held_sales"), 1);
}

}  // namespace
}  // namespace vek_core::till
