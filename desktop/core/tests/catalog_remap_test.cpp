// Replacing a provisional id by the server's one everywhere in the store.
#include <gtest/gtest.h>

#include "till_fixture.h"
#include "vek_core/catalog.h"
#include "vek_core/till.h"

namespace vek_core::catalog {
namespace {

using json::Json;

// The old id is spliced into the statements below, but the new one is also written out as p_77 in
// several of them, so changing kNew means changing those as well.
const std::string kOld = "local-prod-1b2e";
const std::string kNew = "p_77";

// value() throws on text that does not parse, so a mistyped literal ends the test at once.
Json parse(std::string_view text) { return json::parse_strict(text).value(); }

// Starts each test with the old id spread over the catalog, a queued sale, a held sale, outbox
// paths and payloads, and local overrides, so that a place the rewrite misses shows up.
class Remap : public ::testing::Test {
 protected:
  void SetUp() override {
    store.catalog(R"([{"id":")" + kOld + R"(","name":"Mandazi","price_minor":500,"currency":"UGX","track_stock":true,
        "available_qty":40,"image_thumb_url":"data:image/png;base64,AAAA"}])",
                  R"([{"id":"cash","type":"cash","label":"Cash"}])",
                  R"([{"id":"local-cust-9","name":"Walk-in"}])");
    // The note holds the old id within a longer text. Only values that are the id as a whole may
    // be rewritten, so the note must survive.
    auto req = till::read_charge_request(parse(R"({"lines":[{"product_id":")" + kOld +
                                               R"(","qty":2,"note":"was )" + kOld + R"("}],"money_location_id":"cash"})"));
    ASSERT_TRUE(req);
    auto sale = till::charge(store.conn, "b1", *req, "2026-01-01T00:00:00.000Z");
    ASSERT_TRUE(sale) << sale.error().text();
    ref = sale->client_ref;
    auto held = till::hold(store.conn, "b1", "t", std::nullopt, {{kOld, 1, std::nullopt, "for " + kOld}}, "t");
    ASSERT_TRUE(held);
    // s1 carries the id in its path only and s2 in its payload only, with statuses other than
    // queued, so finished and failed entries are covered. s3 belongs to b2 and must stay as it is.
    store.sql("INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, status, created_at) VALUES"
              " ('s1', 'b1', 'stock_move', 'POST', '/products/" + kOld + "/stock-receipts', '{\"qty\":5}', 'synced', 't'),"
              " ('s2', 'b1', 'product', 'POST', '/products', '{\"id\":\"" + kOld + "\"}', 'failed', 't'),"
              " ('s3', 'b2', 'product', 'POST', '/products', '{\"id\":\"" + kOld + "\"}', 'queued', 't')");
    // Written with 38, the row ends at 36: the queued sale of 2 is still unsent and is taken off
    // again. The true flag also records an override.
    ASSERT_TRUE(upsert_product_local(store.conn, "b1", parse(R"({"id":")" + kOld + R"(","name":"Mandazi","price_minor":500,
        "currency":"UGX","track_stock":true,"available_qty":38,"image_thumb_url":"data:image/png;base64,AAAA"})"),
                                     true, "t"));
    // Puts a customer override under the product's id, making two override rows for one id.
    ASSERT_TRUE(delete_customer_local(store.conn, "b1", kOld, true, "t"));
  }

  // The fixed time is later read back from last_local_write_at.
  db::Result<void> remap(std::string_view from, std::string_view to, std::optional<Json> entity) {
    return remap_provisional_id(store.conn, "b1", from, to, entity, "2026-02-02T00:00:00.000Z");
  }

  vek_test::Store store;
  std::string ref;
};

// Equal ids, an empty old id and an empty new id each succeed without writing: no mapping, no
// write time, and the product keeps its id.
TEST_F(Remap, NoChangeForEmptyOrEqualIds) {
  for (auto [from, to] : {std::pair{kOld, kOld}, std::pair{std::string(), kNew}, std::pair{kOld, std::string()}}) {
    ASSERT_TRUE(remap(from, to, std::nullopt));
  }
  EXPECT_EQ(store.count("SELECT count(*) FROM meta WHERE key LIKE 'id_map:%' OR key = 'last_local_write_at'"), 0);
  EXPECT_EQ(store.count("SELECT count(*) FROM products WHERE id = '" + kOld + "'"), 1);
}

// The mapping is stored even when no row uses the id.
TEST_F(Remap, AnUnknownIdOnlyRecordsTheMapping) {
  ASSERT_TRUE(remap("local-prod-none", "p_1", std::nullopt));
  EXPECT_EQ(store.text("SELECT value FROM meta WHERE key = 'id_map:local-prod-none'"), "p_1");
  EXPECT_EQ(store.text("SELECT value FROM meta WHERE key = 'last_local_write_at'"), "2026-02-02T00:00:00.000Z");
  EXPECT_EQ(store.count("SELECT count(*) FROM products WHERE id = '" + kOld + "'"), 1);
}

TEST_F(Remap, AProductWithItsServerRecordReachesEveryTable) {
  ASSERT_TRUE(remap(kOld, kNew, parse(R"({"id":"p_77","name":"Mandazi","price_minor":500,"currency":"UGX",
      "track_stock":true,"available_qty":10})")));
  EXPECT_EQ(store.text("SELECT value FROM meta WHERE key = 'id_map:" + kOld + "'"), kNew);
  EXPECT_EQ(store.count("SELECT count(*) FROM products WHERE id = '" + kOld + "'"), 0);
  // The server's 10 less the 2 the queued sale holds; the inline image survives.
  EXPECT_EQ(store.text("SELECT available_qty || ' ' || image_thumb_url FROM products WHERE id = 'p_77'"),
            "8 data:image/png;base64,AAAA");

  // The payload was built by charge, which stores the request's "note" as "line_note".
  auto payload = parse(store.text("SELECT payload_json FROM outbox WHERE client_ref = '" + ref + "'"));
  EXPECT_EQ(payload["lines"][0]["product_id"], kNew);
  EXPECT_EQ(payload["lines"][0]["line_note"], "was " + kOld);
  EXPECT_EQ(store.text("SELECT path FROM outbox WHERE client_ref = '" + ref + "'"), "/pos/sales");
  EXPECT_EQ(store.text("SELECT path FROM outbox WHERE client_ref = 's1'"), "/products/p_77/stock-receipts");
  // Comparing the whole text shows that nothing but the id changed.
  EXPECT_EQ(store.text("SELECT payload_json FROM outbox WHERE client_ref = 's2'"), R"({"id":"p_77"})");
  EXPECT_EQ(store.text("SELECT payload_json FROM outbox WHERE client_ref = 's3'"), R"({"id":")" + kOld + R"("})");

  auto sale = till::sale(store.conn, "b1", ref);
  // The first test is for a failed read, the second for a sale that was not found.
  ASSERT_TRUE(sale && *sale);
  EXPECT_EQ((*sale)->lines[0].product_id, kNew);
  EXPECT_EQ((*sale)->lines[0].note, "was " + kOld);
  auto held = till::holds(store.conn, "b1");
  ASSERT_TRUE(held && held->size() == 1u);
  EXPECT_EQ((*held)[0].lines[0].product_id, kNew);
  EXPECT_EQ((*held)[0].lines[0].note, "for " + kOld);  // inside a longer text: unchanged
  // No override may stay under the old id, for either kind.
  EXPECT_EQ(store.count("SELECT count(*) FROM local_overrides WHERE entity_id = '" + kOld + "'"), 0);
}

// The inline image is only a fallback for a record that brings none.
TEST_F(Remap, AServerImageWinsOverTheInlineOne) {
  ASSERT_TRUE(remap(kOld, kNew, parse(R"({"id":"p_77","name":"Mandazi","image_thumb_url":"https://cdn/x.png"})")));
  EXPECT_EQ(store.text("SELECT image_thumb_url FROM products WHERE id = 'p_77'"), "https://cdn/x.png");
}

// Without a record the existing row is renamed in place, so it keeps the 36 it had; the queued 2
// are not taken off a second time.
TEST_F(Remap, WithoutARecordTheRowKeepsEverythingButItsId) {
  ASSERT_TRUE(remap(kOld, kNew, std::nullopt));
  EXPECT_EQ(store.text("SELECT name || ' ' || available_qty || ' ' || image_thumb_url FROM products WHERE id = 'p_77'"),
            "Mandazi 36 data:image/png;base64,AAAA");
  // The call names no kind, yet the same rename reaches a customer row.
  ASSERT_TRUE(remap("local-cust-9", "c_1", std::nullopt));
  EXPECT_EQ(store.text("SELECT id || ' ' || name FROM customers"), "c_1 Walk-in");
}

TEST_F(Remap, ACustomerRecordReplacesTheProvisionalRow) {
  ASSERT_TRUE(remap("local-cust-9", "c_1", parse(R"({"id":"c_1","name":"Amina","phone":"0700"})")));
  EXPECT_EQ(store.text("SELECT group_concat(id || ' ' || name || ' ' || phone) FROM customers"), "c_1 Amina 0700");
  store.sql("INSERT INTO customers (id, business_id, name) VALUES ('local-cust-8', 'b1', 'Temp')");
  // A record without an id cannot be stored, but the provisional row is still removed, so neither
  // id remains.
  ASSERT_TRUE(remap("local-cust-8", "c_2", parse(R"({"name":"No id"})")));
  EXPECT_EQ(store.count("SELECT count(*) FROM customers WHERE id IN ('local-cust-8', 'c_2')"), 0);
}

TEST_F(Remap, AFailureLeavesNoMappingAndNoPartialRewrite) {
  // The trigger makes the held-sales update fail partway through, with RAISE supplying the error
  // text.
  store.sql("CREATE TRIGGER fault BEFORE UPDATE ON held_sales BEGIN SELECT RAISE(ABORT, 'no space'); END");
  auto done = remap(kOld, kNew, std::nullopt);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().text(), "local database: no space");
  // Mapping, product, outbox and overrides are each checked, since a rewrite done before the
  // failure must be rolled back with the rest.
  EXPECT_EQ(store.count("SELECT count(*) FROM meta WHERE key = 'id_map:" + kOld + "'"), 0);
  EXPECT_EQ(store.count("SELECT count(*) FROM products WHERE id = '" + kOld + "'"), 1);
  EXPECT_EQ(store.text("SELECT path FROM outbox WHERE client_ref = 's1'"), "/products/" + kOld + "/stock-receipts");
  EXPECT_EQ(store.count("SELECT count(*) FROM local_overrides WHERE entity_id = '" + kOld + "'"), 2);
  // A transaction left open would get in the way of the next write that begins its own.
  EXPECT_FALSE(store.conn.in_transaction());
}

}  // namespace
}  // namespace vek_core::catalog
