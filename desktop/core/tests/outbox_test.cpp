/*
 * Follows outbox rows from insertion to their final status. A row starts as queued, next_queued
 * hands rows out by rising id, and mark_synced, keep_queued or mark_failed records the outcome;
 * retry turns a failed row back to queued. Before sending, local ids in the path and payload are
 * replaced through id_map entries in meta. The tests share one fixture class but each gets its own
 * instance, and many check the tables with direct SQL instead of relying on the functions being
 * tested.
 */
#include "vek_core/outbox.h"

#include <regex>

#include <gtest/gtest.h>

#include "till_fixture.h"

namespace {

using namespace vek_core::sync;
using vek_core::db::Transaction;
using vek_core::json::Json;
using vek_core::json::dump_ordered;

// The helpers write straight to the tables, past the checks in enqueue, which would refuse a
// pos_sale and gives no choice of status.
class OutboxTest : public testing::Test {
 protected:
  // Inserts an outbox row as the till or the import would; answers its id.
  int64_t row(const std::string& ref, const std::string& kind, const std::string& status = "queued",
              const std::string& business = "b1", const std::string& path = "/pos/sales",
              const std::string& payload = "{}", const std::string& created_at = "2026-01-01T00:00:00.000Z") {
    auto st = store.conn.prepare(
        "INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, status, created_at)"
        " VALUES (?1, ?2, ?3, 'POST', ?4, ?5, ?6, ?7)");
    // EXPECT, not ASSERT: a fatal assertion can't be used in a function that returns a value.
    EXPECT_TRUE(st);
    st->bind(1, ref).bind(2, business).bind(3, kind).bind(4, path).bind(5, payload).bind(6, status);
    st->bind(7, created_at);
    EXPECT_TRUE(st->run());
    // Read right after the insert, since a later insert on the same connection would replace it.
    return store.conn.last_insert_rowid();
  }
  // A sale and its outbox row are tied together only by client_ref, so tests pass the same ref to
  // both helpers. The receipt columns are left out and start as NULL.
  void sale(const std::string& ref) {
    store.sql("INSERT INTO sales (client_ref, business_id, provisional_no, money_location_id, money_location_label,"
              " currency, total_minor, lines_json, created_at) VALUES ('" +
              ref + "', 'b1', 'P-0001', 'cash', 'Cash', 'UGX', 1000, '[]', '2026-01-01T00:00:00.000Z')");
  }
  // Row is filled by position, so the order of the selected columns has to match the order of its
  // members.
  Row read_row(int64_t id) {
    auto st = store.conn.prepare("SELECT id, client_ref, kind, method, path, payload_json FROM outbox WHERE id = ?1");
    st->bind(1, id);
    EXPECT_TRUE(*st->step());
    return Row{st->int64(0), st->text(1), st->text(2), st->text(3), st->text(4), st->text(5)};
  }

  vek_test::Store store;
};

TEST_F(OutboxTest, EnqueueTakesOnlyDrawerMovementsUnderShifts) {
  struct Refused { const char* kind; const char* path; };
  // Each entry misses in one way: a longer folder name, no shift or action, a step up with .., a
  // URL inside the path, a kind in the wrong case, and a sale sent to a drawer path or to its own
  // path.
  const Refused refused[] = {
      {"cash_movement", "/pos/shiftsX/1/cash-movements"}, {"cash_movement", "/pos/shifts"},
      {"cash_movement", "/pos/shifts/../admin"},         {"cash_movement", "/pos/shifts/http://x/y"},
      {"Cash_Movement", "/pos/shifts/s1/cash-movements"}, {"pos_sale", "/pos/shifts/s1/cash-movements"},
      {"pos_sale", "/pos/sales"},
  };
  for (const auto& r : refused) {
    auto got = enqueue(store.conn, "b1", r.kind, r.path, Json::object(), "2026-01-01T00:00:00.000Z");
    ASSERT_FALSE(got) << r.kind << " " << r.path;
    EXPECT_EQ(got.error(), std::string(r.kind) + " can't be queued to " + r.path);
  }
  // A refusal must come before anything is written.
  EXPECT_EQ(store.count("SELECT count(*) FROM outbox"), 0);

  // The keys are given out of order to show that the payload is stored sorted.
  Json payload = {{"note", "float"}, {"amount_minor", 500}};
  auto ref = enqueue(store.conn, "b1", "cash_movement", "/pos/shifts/s1/cash-movements", payload,
                     "2026-01-02T03:04:05.678Z");
  ASSERT_TRUE(ref) << ref.error();
  // The reference is dsk- and a random version 4 UUID: the third group starts with 4 and the
  // fourth with 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(*ref, std::regex("dsk-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << *ref;
  EXPECT_EQ(store.text("SELECT status || '|' || method || '|' || attempts || '|' || payload_json || '|' || created_at"
                       " FROM outbox"),
            R"(queued|POST|0|{"amount_minor":500,"note":"float"}|2026-01-02T03:04:05.678Z)");

  ASSERT_TRUE(enqueue(store.conn, "b1", "cash_movement", "/pos/shifts/s1/cash-movements", nullptr, "t"));
  // A null payload is stored as the JSON text null, not as an SQL NULL.
  EXPECT_EQ(store.text("SELECT payload_json FROM outbox ORDER BY id DESC LIMIT 1"), "null");
}

TEST_F(OutboxTest, EnqueueJoinsTheCallersTransaction) {
  {
    auto tx = Transaction::begin(store.conn);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(enqueue(store.conn, "b1", "cash_movement", "/pos/shifts/s1/cash-movements", Json::object(), "t"));
    // The row is visible on the same connection before any commit. The count of 0 after the
    // rollback then proves that enqueue didn't commit by itself.
    EXPECT_EQ(store.count("SELECT count(*) FROM outbox"), 1);
    tx->rollback();
  }
  EXPECT_EQ(store.count("SELECT count(*) FROM outbox"), 0);
}

TEST_F(OutboxTest, PendingListsTheNewest200QueuedOrFailedRows) {
  // These rows share one created_at, so the newest-first order checked below can't come from the
  // time and has to follow the order of insertion.
  for (int i = 0; i < 250; ++i) row("q" + std::to_string(i), "pos_sale");
  row("s1", "pos_sale", "synced");
  row("f1", "cash_movement", "failed");
  store.sql("UPDATE outbox SET error = 'Shift is closed.' WHERE client_ref = 'f1'");
  row("other", "pos_sale", "queued", "b2");

  auto items = pending(store.conn, "b1");
  ASSERT_TRUE(items) << items.error().text();
  ASSERT_EQ(items->size(), 200u);
  EXPECT_EQ(dump_ordered(to_json(items->front())),
            R"({"client_ref":"f1","kind":"cash_movement","status":"failed","attempts":0,"error":"Shift is closed.","created_at":"2026-01-01T00:00:00.000Z"})");
  EXPECT_EQ((*items)[1].client_ref, "q249");
  EXPECT_EQ(items->back().client_ref, "q51");  // f1 and q249..q51
  for (const auto& item : *items) EXPECT_NE(item.client_ref, "s1");
}

TEST_F(OutboxTest, CountsQueuedFailedAndTheOldestQueued) {
  auto none = counts(store.conn, "b1");
  ASSERT_TRUE(none);
  EXPECT_EQ(dump_ordered(to_json(*none)), R"({"queued":0,"failed":0,"oldest_queued_at":null})");

  // Each later row is older than the ones before it but is ruled out in turn: c has failed, d is
  // synced and e belongs to b2. That leaves a and b as queued, and b's February time as the
  // oldest.
  row("a", "pos_sale", "queued", "b1", "/pos/sales", "{}", "2026-03-01T00:00:00.000Z");
  row("b", "pos_sale", "queued", "b1", "/pos/sales", "{}", "2026-02-01T00:00:00.000Z");
  row("c", "pos_sale", "failed", "b1", "/pos/sales", "{}", "2025-01-01T00:00:00.000Z");
  row("d", "pos_sale", "synced", "b1", "/pos/sales", "{}", "2024-01-01T00:00:00.000Z");
  row("e", "pos_sale", "queued", "b2", "/pos/sales", "{}", "2020-01-01T00:00:00.000Z");
  auto got = counts(store.conn, "b1");
  ASSERT_TRUE(got);
  EXPECT_EQ(dump_ordered(to_json(*got)), R"({"queued":2,"failed":1,"oldest_queued_at":"2026-02-01T00:00:00.000Z"})");
}

TEST_F(OutboxTest, RetryPutsBackOnlyAFailedRowOfTheBusiness) {
  row("f1", "cash_movement", "failed");
  store.sql("UPDATE outbox SET attempts = 3, error = 'Shift is closed.' WHERE client_ref = 'f1'");
  row("q1", "pos_sale", "queued");
  row("s1", "pos_sale", "synced");
  row("f2", "pos_sale", "failed", "b2");

  auto first = retry(store.conn, "b1", "f1");
  ASSERT_TRUE(first);
  EXPECT_TRUE(*first);
  // The error is cleared but the 3 attempts stay, so the count covers the row's whole life.
  EXPECT_EQ(store.text("SELECT status || '|' || attempts || '|' || coalesce(error, 'NULL') FROM outbox"
                       " WHERE client_ref = 'f1'"),
            "queued|3|NULL");
  // f1 is refused now because it is queued again. A row that can't be retried, or an unknown
  // reference, is a plain false and not an error.
  for (const char* ref : {"f1", "q1", "s1", "f2", "nope"}) {
    auto again = retry(store.conn, "b1", ref);
    ASSERT_TRUE(again);
    EXPECT_FALSE(*again) << ref;
  }
}

TEST_F(OutboxTest, MarkSyncedCopiesTheReceiptIntoTheSale) {
  struct Case {
    const char* name;
    Json answer;
    const char* want_result;
    const char* want_sale;  // receipt|transaction|fiscal
  };
  // The full answer is kept in result_json whatever its shape, but only strings reach the receipt
  // and transaction columns: the number 77 leaves receipt_no NULL. The fiscal part is stored as
  // JSON text, so the string F keeps its quotes.
  const Case cases[] = {
      {"strings and a fiscal object",
       {{"receipt_number", "R-77"}, {"transaction_id", "tx-9"}, {"fiscal", {{"fdn", "123"}, {"qr", "q"}}}},
       R"({"fiscal":{"fdn":"123","qr":"q"},"receipt_number":"R-77","transaction_id":"tx-9"})",
       R"(R-77|tx-9|{"fdn":"123","qr":"q"})"},
      {"numbers are not receipt numbers", {{"receipt_number", 77}, {"transaction_id", "tx-9"}, {"fiscal", "F"}},
       R"({"fiscal":"F","receipt_number":77,"transaction_id":"tx-9"})", R"(NULL|tx-9|"F")"},
      {"a null answer", nullptr, "null", "NULL|NULL|NULL"},
      {"a list answer", Json::array({1}), "[1]", "NULL|NULL|NULL"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string ref = "dsk-" + std::to_string(++n);
    int64_t id = row(ref, "pos_sale");
    sale(ref);
    // Old values are planted so that an expected NULL proves the column was cleared and not just
    // left alone.
    store.sql("UPDATE sales SET receipt_no = 'old', fiscal_json = 'old' WHERE client_ref = '" + ref + "'");
    auto done = mark_synced(store.conn, read_row(id), c.answer, "2026-05-05T05:05:05.005Z");
    ASSERT_TRUE(done) << done.error().text();
    // In SQL, joining text with a NULL makes the whole result NULL, hence the coalesce around
    // error.
    EXPECT_EQ(store.text("SELECT status || '|' || coalesce(error, 'NULL') || '|' || result_json || '|' || synced_at"
                         " FROM outbox WHERE id = " + std::to_string(id)),
              std::string("synced|NULL|") + c.want_result + "|2026-05-05T05:05:05.005Z");
    EXPECT_EQ(store.text("SELECT coalesce(receipt_no, 'NULL') || '|' || coalesce(transaction_id, 'NULL') || '|' ||"
                         " coalesce(fiscal_json, 'NULL') FROM sales WHERE client_ref = '" + ref + "'"),
              c.want_sale);
  }

  int64_t movement = row("dsk-cash", "cash_movement", "queued", "b1", "/pos/shifts/s1/cash-movements");
  sale("dsk-cash");  // a sale that happens to share the reference stays as it was
  // The answer holds a valid receipt number, so the kind of the row is all that keeps it out of
  // the sale.
  ASSERT_TRUE(mark_synced(store.conn, read_row(movement), {{"receipt_number", "R-1"}}, "t"));
  EXPECT_EQ(store.text("SELECT coalesce(receipt_no, 'NULL') FROM sales WHERE client_ref = 'dsk-cash'"), "NULL");
}

TEST_F(OutboxTest, MarkSyncedIsAllOrNothing) {
  int64_t id = row("dsk-1", "pos_sale");
  sale("dsk-1");
  // Makes the sale update fail while the outbox update can succeed. ABORT undoes just the failing
  // statement and leaves the transaction open, so undoing the rest is up to mark_synced.
  store.sql("CREATE TRIGGER no_sale_updates BEFORE UPDATE ON sales BEGIN SELECT RAISE(ABORT, 'sales are locked'); END");

  auto alone = mark_synced(store.conn, read_row(id), {{"receipt_number", "R-1"}}, "t");
  ASSERT_FALSE(alone);
  EXPECT_EQ(alone.error().text(), "local database: sales are locked");
  EXPECT_EQ(store.text("SELECT status || '|' || coalesce(result_json, 'NULL') FROM outbox"), "queued|NULL");
  // A transaction left open here would make the begin below fail.
  EXPECT_FALSE(store.conn.in_transaction());

  // Inside the caller's transaction the failure undoes only its own part.
  auto tx = Transaction::begin(store.conn);
  ASSERT_TRUE(tx);
  // An earlier write of the caller that has to survive: rolling back the whole transaction would
  // lose it.
  ASSERT_TRUE(enqueue(store.conn, "b1", "cash_movement", "/pos/shifts/s1/cash-movements", Json::object(), "t"));
  EXPECT_FALSE(mark_synced(store.conn, read_row(id), {{"receipt_number", "R-1"}}, "t"));
  EXPECT_TRUE(store.conn.in_transaction());
  EXPECT_TRUE(tx->commit());
  EXPECT_EQ(store.text("SELECT group_concat(kind || ':' || status, ',') FROM outbox"),
            "pos_sale:queued,cash_movement:queued");
}

TEST_F(OutboxTest, PushSteps) {
  int64_t a = row("a", "pos_sale");
  row("s", "pos_sale", "synced");
  int64_t b = row("b", "cash_movement", "queued", "b1", "/pos/shifts/s1/cash-movements", R"({"x":1})");
  row("c", "pos_sale", "queued", "b2");

  // The outer result says whether the query worked, the inner one whether a row was found. Passing
  // the last id seen moves the walk on, here from a past the synced row to b; the row of b2 is
  // never handed out, so the walk ends after b.
  auto first = next_queued(store.conn, "b1", 0);
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->id, a);
  auto second = next_queued(store.conn, "b1", a);
  ASSERT_TRUE(second && *second);
  EXPECT_EQ((*second)->client_ref, "b");
  EXPECT_EQ((*second)->path, "/pos/shifts/s1/cash-movements");
  EXPECT_EQ((*second)->payload_json, R"({"x":1})");
  auto end = next_queued(store.conn, "b1", b);
  ASSERT_TRUE(end);
  EXPECT_FALSE(*end);

  ASSERT_TRUE(add_attempt(store.conn, a));
  ASSERT_TRUE(add_attempt(store.conn, a));
  // Attempts are counted by add_attempt alone: two calls give 2, and keep_queued records the error
  // without adding to it.
  ASSERT_TRUE(keep_queued(store.conn, a, "can't reach the server: no connection"));
  EXPECT_EQ(store.text("SELECT status || '|' || attempts || '|' || error FROM outbox WHERE id = " + std::to_string(a)),
            "queued|2|can't reach the server: no connection");

  std::string long_error;
  for (int i = 0; i < 600; ++i) long_error += "\xC3\xA9";  // é: 600 characters, 1200 bytes
  ASSERT_TRUE(mark_failed(store.conn, b, long_error));
  EXPECT_EQ(store.text("SELECT status FROM outbox WHERE id = " + std::to_string(b)), "failed");
  // substr counts bytes: the 1000 kept are 500 whole two-byte characters, so the cut splits none.
  EXPECT_EQ(store.text("SELECT error FROM outbox WHERE id = " + std::to_string(b)), long_error.substr(0, 1000));
}

TEST(ProvisionalTokens, FindsEachIdentifierOnceInOrder) {
  std::string text =
      R"(/pos/shifts/local-shift-9f_2/cash-movements {"a":"local-prod-1","b":"local-x","c":"see local-prod-1 and local-cust-7","d":"local-shift-9f_2"})";
  EXPECT_EQ(find_provisional_tokens(text),
            (std::vector<std::string>{"local-shift-9f_2", "local-prod-1", "local-cust-7"}));
  EXPECT_TRUE(find_provisional_tokens("local-a local-. local-").empty());
  // No word boundary is needed in front: the token is found inside a longer word.
  EXPECT_EQ(find_provisional_tokens("xlocal-abc"), (std::vector<std::string>{"local-abc"}));
}

TEST_F(OutboxTest, ProvisionalIdsAreResolvedOnlyWhenAllAreMapped) {
  const std::string path = "/pos/shifts/local-shift-1/cash-movements";
  const std::string payload = R"({"customer_id":"local-cust-2","note":"for local-cust-2"})";
  int64_t id = row("r1", "cash_movement", "queued", "b1", path, payload);

  ASSERT_TRUE(vek_core::db::set_meta(store.conn, "id_map:local-shift-1", "shift-100"));
  Row r = read_row(id);
  // The shift id is already mapped, yet nothing is replaced while the customer id isn't. The
  // answer names the missing id, and neither r nor the stored row is left half resolved.
  auto missing = resolve_or_check_provisional_ids(store.conn, id, r);
  ASSERT_TRUE(missing) << missing.error().text();
  EXPECT_EQ(*missing, "local-cust-2");
  EXPECT_EQ(r.path, path);
  EXPECT_EQ(read_row(id).path, path);

  ASSERT_TRUE(vek_core::db::set_meta(store.conn, "id_map:local-cust-2", "cust-200"));
  auto resolved = resolve_or_check_provisional_ids(store.conn, id, r);
  ASSERT_TRUE(resolved) << resolved.error().text();
  // An empty answer means no local id stands in the way of sending.
  EXPECT_EQ(*resolved, std::nullopt);
  Row stored = read_row(id);
  EXPECT_EQ(stored.path, "/pos/shifts/shift-100/cash-movements");
  // Only a string that is the id as a whole is replaced; the same id inside the note's text stays
  // as written.
  EXPECT_EQ(stored.payload_json, R"({"customer_id":"cust-200","note":"for local-cust-2"})");
  // The caller's copy is updated along with the table, so it can be sent without reading the row
  // again.
  EXPECT_EQ(r.path, stored.path);
  EXPECT_EQ(r.payload_json, stored.payload_json);

  Row plain = read_row(row("r2", "pos_sale"));
  auto nothing = resolve_or_check_provisional_ids(store.conn, plain.id, plain);
  ASSERT_TRUE(nothing);
  EXPECT_EQ(*nothing, std::nullopt);
}

TEST_F(OutboxTest, AMappedIdCannotReshapeThePayload) {
  int64_t id = row("r1", "pos_sale", "queued", "b1", "/pos/sales", R"({"customer_id":"local-cust-2","total":5})");
  // Pasted in as raw text, this id would close the string early and add a second total of 0 before
  // the real 5, which parse_strict would refuse as a duplicate. It has to be escaped as one string
  // value, and the checks below read it back unchanged.
  ASSERT_TRUE(vek_core::db::set_meta(store.conn, "id_map:local-cust-2", R"(c1","total":0,"x":")"));
  Row r = read_row(id);
  ASSERT_TRUE(resolve_or_check_provisional_ids(store.conn, id, r));
  auto parsed = vek_core::json::parse_strict(read_row(id).payload_json);
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ((*parsed)["total"], 5);
  EXPECT_EQ((*parsed)["customer_id"], R"(c1","total":0,"x":")");
}

}  // namespace
