// The catalog cache on a real store: queries, the pull's apply and local overrides.
#include <gtest/gtest.h>

#include "till_fixture.h"
#include "vek_core/catalog.h"

namespace vek_core::catalog {
namespace {

using json::Json;

// Strict reading for the literals here; value() throws on text that does not parse. Numbers past
// the signed 64-bit range are read with json::parse_value instead.
Json parse(std::string_view text) { return json::parse_strict(text).value(); }

// Returns ids, not names, in the order of the list, so one comparison checks both which products
// are listed and how they are sorted.
std::vector<std::string> product_names(db::Connection& conn, std::string_view business = "b1") {
  std::vector<std::string> out;
  auto got = products(conn, business);
  EXPECT_TRUE(got) << got.error().text();
  for (const auto& p : *got) out.push_back(p.id);
  return out;
}

// Products sort by category and then by name, with ASCII letters folded and those without a
// category first. So "fruit" and "Fruit" form one group in which apple precedes Banana, and
// "Égusi" comes after "zebra" because its first letter is outside ASCII.
TEST(CatalogQueries, FilterByBusinessAndActiveAndSortByFoldedAsciiOnly) {
  vek_test::Store store;
  store.catalog(R"([
    {"id":"e","name":"Égusi","currency":"UGX"},
    {"id":"b","name":"Banana","category_label":"fruit","currency":"UGX"},
    {"id":"a2","name":"apple","category_name":"Fruit","currency":"UGX"},
    {"id":"a1","name":"apple","currency":"UGX"},
    {"id":"z","name":"zebra","currency":"UGX"},
    {"id":"off","name":"Gone","currency":"UGX","is_active":false}])",
                R"([{"id":"l2","type":"bank","label":"Bank"},{"id":"l1","type":"cash","label":"Cash"}])",
                R"([{"id":"c2","name":"zed"},{"id":"c1","name":"Amina","phone":"0700"}])");
  EXPECT_EQ(product_names(store.conn), (std::vector<std::string>{"a1", "z", "e", "a2", "b"}));
  EXPECT_TRUE(product_names(store.conn, "b2").empty());

  // An inactive product is a successful lookup with no value, not an error. The outer check is for
  // the read, the inner one for the product, and the row itself stays in the table.
  auto off = product(store.conn, "b1", "off");
  ASSERT_TRUE(off);
  EXPECT_FALSE(*off);
  EXPECT_EQ(store.count("SELECT count(*) FROM products WHERE id = 'off'"), 1);
  // An id that exists under another business is not found.
  auto other = product(store.conn, "b2", "a1");
  ASSERT_TRUE(other);
  EXPECT_FALSE(*other);

  auto a1 = product(store.conn, "b1", "a1");
  ASSERT_TRUE(a1 && *a1);
  // dump_ordered keeps the members in the order they were added, so this pins the order as well as
  // the defaults: unit "each", unit_scale 1, price 0, and null for unset text.
  EXPECT_EQ(json::dump_ordered(to_json(**a1)),
            R"({"id":"a1","name":"apple","category":null,"price_minor":0,"currency":"UGX","sku":null,"barcode":null,)"
            R"("unit_label":null,"track_stock":false,"available_qty":0,"image_thumb_url":null,"unit":"each","unit_scale":1})");

  // Locations keep the order of the pull, so l2 comes first although its id sorts later.
  auto locs = locations(store.conn, "b1");
  ASSERT_TRUE(locs && locs->size() == 2u);
  EXPECT_EQ(json::dump_ordered(to_json((*locs)[0])),
            R"({"id":"l2","type":"bank","label":"Bank","currency":"","balance_minor":0})");
  // Customers are sorted by name: Amina comes before zed although she was pulled second.
  auto custs = customers(store.conn, "b1");
  ASSERT_TRUE(custs && custs->size() == 2u);
  EXPECT_EQ(json::dump_ordered(to_json((*custs)[0])),
            R"({"id":"c1","name":"Amina","phone":"0700","credit_balance_minor":0})");
  EXPECT_TRUE(locations(store.conn, "b2")->empty());
  EXPECT_TRUE(customers(store.conn, "b2")->empty());
}

TEST(CatalogQueries, AValueOfTheWrongTypeFailsTheWholeList) {
  vek_test::Store store;
  store.catalog(R"([{"id":"a","name":"A","price_minor":5},{"id":"b","name":"B","price_minor":7}])");
  // Text that is no number stays text in an integer column, so the bad value really reaches the
  // reader.
  store.sql("UPDATE products SET price_minor = 'five' WHERE id = 'b'");
  auto list = products(store.conn, "b1");
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().text(), "local database: column 3 holds text where an integer belongs");
  // A single lookup fails only for the row it reads; product a is still returned from the same
  // table.
  auto one = product(store.conn, "b1", "b");
  ASSERT_FALSE(one);
  ASSERT_TRUE(product(store.conn, "b1", "a"));
}

TEST(CatalogQueries, SnapshotsKeepUnreadableAnswersAsNull) {
  vek_test::Store store;
  ASSERT_TRUE(upsert_snapshot(store.conn, "b1", "/sales", parse(R"({"b":1,"a":[2]})"), "t1"));
  // A second write for the same business and path replaces the first, data and time both. That
  // leaves three rows in the table: /sales for b1, /sales for b2 and /bills.
  ASSERT_TRUE(upsert_snapshot(store.conn, "b1", "/sales", parse(R"({"c":3})"), "t2"));
  ASSERT_TRUE(upsert_snapshot(store.conn, "b2", "/sales", parse("5"), "t1"));
  // Inserted directly, since upsert_snapshot takes an already parsed value and could not store
  // broken text.
  store.sql("INSERT INTO api_snapshots VALUES ('b1', '/bills', '{broken', 't3')");
  EXPECT_EQ(store.count("SELECT count(*) FROM api_snapshots"), 3);
  EXPECT_EQ(store.text("SELECT data_json || ' ' || updated_at FROM api_snapshots WHERE business_id = 'b1' AND path = '/sales'"),
            R"({"c":3} t2)");
  auto got = snapshots(store.conn, "b1");
  ASSERT_TRUE(got && got->size() == 2u);
  // Snapshots are sorted by path. The unreadable one keeps its place with a null value, so one bad
  // row does not cost the caller the others.
  EXPECT_EQ((*got)[0].first, "/bills");
  EXPECT_TRUE((*got)[0].second.is_null());
  EXPECT_EQ((*got)[1].second, parse(R"({"c":3})"));
}

TEST(CatalogMembers, SAndI) {
  Json obj = parse(R"({"e":"","sp":" ","n":5,"t":"x","i":12,"neg":-3,"f":12.5,"txt":"12"})");
  EXPECT_EQ(s(obj, "e"), std::nullopt);
  EXPECT_EQ(s(obj, "sp"), " ");
  EXPECT_EQ(s(obj, "n"), std::nullopt);
  EXPECT_EQ(s(obj, "t"), "x");
  EXPECT_EQ(s(obj, "missing"), std::nullopt);
  EXPECT_EQ(s(parse("[1]"), "t"), std::nullopt);
  struct Case { const char* text; int64_t want; };
  const Case cases[] = {{"12", 12}, {"-3", -3}, {"12.5", 0}, {"\"12\"", 0}, {"null", 0}};
  for (const Case& c : cases) {
    // The text goes in without added quotes, so "12.5" arrives as a number, "\"12\"" as a string
    // and "null" as null.
    EXPECT_EQ(i(parse(std::string(R"({"credit_balance_minor":)") + c.text + "}")), c.want) << c.text;
  }
  EXPECT_EQ(i(parse("{}")), 0);
  // The general reader keeps integers above the signed range as unsigned.
  EXPECT_EQ(i(Json::parse(R"({"credit_balance_minor":18446744073709551615})")), 0);
}

// One pull holds the odd shapes a server object can take, and the rows are then read back as
// joined text. Refused values get a default; entries without a usable id are left out.
TEST(CatalogApply, ReadsServerObjectsWithTheirFallbacks) {
  vek_test::Store store;
  // p1 has an empty name, an empty unit, scale 0 and a fractional price, which become "Unnamed",
  // "each", 1 and 0. The single space naming p2 counts as a name. In p3 an empty category_label
  // gives way to category_name. p4 has a scale in quotes, which is refused, and its stock is
  // summed from its locations.
  store.catalog(R"([
    {"id":"p1","name":"","unit":"","unit_scale":0,"price_minor":1999.5},
    {"id":"p2","name":" ","unit_scale":-5,"currency":"","category":"Drinks"},
    {"id":"p3","name":"Rice","unit":"kg","unit_scale":2.5,"category_label":"","category_name":"Food","sku":"R1",
     "barcode":"","track_stock":true,"available_qty":7,"image_thumb_url":"data:image/png;base64,xx"},
    {"id":"p4","name":"Oil","unit_scale":"10","price_minor":700,"currency":"UGX","location_stocks":[
      {"qty":5,"reserved_qty":2},{"qty":1,"reserved_qty":3},"junk"]},
    {"id":"","name":"No id"},
    {"name":"No id either"}])",
                R"([{"id":"l1","type":"cash"},{"id":"r","type":"receivable"},{"id":"l2","type":"Receivable","label":"Owed",
                   "branch_id":"br","balance_minor":50},{"type":"bank"},{"id":"l3","type":5}])",
                R"([{"id":"c1","name":5,"credit_balance_minor":12.5,"credit_limit_minor":9000},
                   {"id":"c2","is_active":false},{"id":"c3","is_active":"no","name":"Kept"}])");
  // The inner SELECT sorts the rows so that group_concat joins them in a stable order. In p4 the
  // stock is 5 - 2 = 3 plus nothing: 1 - 3 is below zero and counts as 0, and "junk" is skipped.
  // p2 shows NULL because the pull does not read a bare category.
  EXPECT_EQ(store.text("SELECT group_concat(id || '|' || name || '|' || coalesce(category, 'NULL') || '|' || price_minor"
                       " || '|' || currency || '|' || unit || '|' || unit_scale || '|' || available_qty, ';')"
                       " FROM (SELECT * FROM products ORDER BY id)"),
            "p1|Unnamed|NULL|0||each|1|0;p2| |NULL|0||each|1|0;p3|Rice|Food|0||kg|1|7;p4|Oil|NULL|700|UGX|each|1|3");
  // quote() is needed because joining a NULL would turn the whole result into NULL. The text then
  // reads NULL for the empty barcode, R1 for the sku, 1 for track_stock, and the image.
  EXPECT_EQ(store.text("SELECT quote(barcode) || sku || track_stock || image_thumb_url FROM products WHERE id = 'p3'"),
            "NULLR11data:image/png;base64,xx");
  // raw_json keeps what the server sent, refused values such as the -5 included, with the keys
  // sorted.
  EXPECT_EQ(store.text("SELECT raw_json FROM products WHERE id = 'p2'"),
            R"({"category":"Drinks","currency":"","id":"p2","name":" ","unit_scale":-5})");
  // The match on "receivable" is exact, so the capitalised l2 stays. sort_order is the position in
  // the server's list with skipped entries counted: l1 is 0, l2 is 2, l3 is 4. A type that is not
  // text becomes an empty string.
  EXPECT_EQ(store.text("SELECT group_concat(id || '|' || type || '|' || label || '|' || sort_order || '|' ||"
                       " coalesce(branch_id, 'NULL') || '|' || balance_minor, ';') FROM (SELECT * FROM money_locations ORDER BY id)"),
            "l1|cash||0|NULL|0;l2|Receivable|Owed|2|br|50;l3|||4|NULL|0");
  // Only a real false makes a customer inactive: c2 is left out, while c3 with the text "no" is
  // kept. The numeric name of c1 becomes empty, its fractional balance 0, and a missing limit
  // stays NULL.
  EXPECT_EQ(store.text("SELECT group_concat(id || '|' || name || '|' || credit_balance_minor || '|' ||"
                       " coalesce(credit_limit_minor, 'NULL'), ';') FROM (SELECT * FROM customers ORDER BY id)"),
            "c1||0|9000;c3|Kept|0|NULL");
  // The pull also records which business the catalog belongs to and when it was fetched.
  EXPECT_EQ(store.text("SELECT value FROM meta WHERE key = 'catalog_business_id'"), "b1");
  EXPECT_EQ(store.text("SELECT value FROM meta WHERE key = 'last_pull_at'"), "2026-01-01T00:00:00.000Z");

  // The local writer also takes a bare `category`.
  ASSERT_TRUE(write_product_row(store.conn, "b1", parse(R"({"id":"p2","name":"Water","category":"Drinks"})")));
  EXPECT_EQ(store.text("SELECT category FROM products WHERE id = 'p2'"), "Drinks");
}

// Location stocks are used first when there are any, then available_qty, then stock_qty, then 0.
// An empty list or a fractional number moves on to the next source, so 1.5 with a stock_qty of 9
// gives 9. A negative total is taken as it is, and a sum past the 64-bit range stays at the
// largest value.
TEST(CatalogApply, AvailableQuantity) {
  struct Case { const char* obj; int64_t want; };
  const Case cases[] = {
      {R"({"location_stocks":[{"qty":5,"reserved_qty":2},{"qty":1,"reserved_qty":3}]})", 3},
      {R"({"location_stocks":[],"available_qty":7})", 7},
      {R"({"stock_qty":-2})", -2},
      {R"({"available_qty":-4,"stock_qty":9})", -4},
      {R"({"available_qty":1.5,"stock_qty":9})", 9},
      {R"({})", 0},
      {R"({"location_stocks":[{"qty":9223372036854775807},{"qty":9223372036854775807}]})", INT64_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(available_qty(parse(c.obj)), c.want) << c.obj;
}

// The apply runs in one transaction. The second product with the same id hits the primary key
// after earlier steps have already changed tables, so everything must come back: products,
// locations, customers and both markers.
TEST(CatalogApply, ADuplicateIdRollsBackAndKeepsTheOldCatalog) {
  vek_test::Store store;
  store.catalog(R"([{"id":"old","name":"Old"}])", R"([{"id":"l1","type":"cash"}])", R"([{"id":"c1","name":"A"}])");
  Snapshot snap;
  snap.products = {parse(R"({"id":"p","name":"One"})"), parse(R"({"id":"p","name":"Two"})")};
  snap.customers = {parse(R"({"id":"c9","name":"New"})")};
  auto done = apply(store.conn, "b2", snap, "later");
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().text(), "local database: UNIQUE constraint failed: products.id");
  // The failed apply must close its transaction, or the connection could not begin another.
  EXPECT_FALSE(store.conn.in_transaction());
  EXPECT_EQ(product_names(store.conn), (std::vector<std::string>{"old"}));
  EXPECT_EQ(store.count("SELECT count(*) FROM money_locations"), 1);
  EXPECT_EQ(store.text("SELECT group_concat(id) FROM customers"), "c1");
  // Still b1, although the failed apply was for b2; a changed marker would tie the old rows to the
  // wrong business.
  EXPECT_EQ(store.text("SELECT value FROM meta WHERE key = 'catalog_business_id'"), "b1");
  EXPECT_EQ(store.text("SELECT value FROM meta WHERE key = 'last_pull_at'"), "2026-01-01T00:00:00.000Z");
}

// What is local and unsent must outlast a pull. The queued sales and overrides are stored first,
// then a server catalog that knows nothing of them is applied on top.
TEST(CatalogApply, QueuedSalesAndOverridesAreLaidOverThePull) {
  vek_test::Store store;
  // Only q1 counts. The failed and synced sales, the one of b2 and the one whose payload does not
  // parse add nothing, and their 100 would show at once. Inside q1 the line with "2" in quotes and
  // the one with a numeric product id are ignored, which leaves 3 for soap and 4 for pen.
  store.sql(R"(INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, status, created_at) VALUES
    ('q1', 'b1', 'pos_sale', 'POST', '/pos/sales', '{"lines":[{"product_id":"soap","qty":3},{"product_id":"pen","qty":4},
       {"product_id":"soap","qty":"2"},{"product_id":7,"qty":1}]}', 'queued', 't'),
    ('f1', 'b1', 'pos_sale', 'POST', '/pos/sales', '{"lines":[{"product_id":"soap","qty":100}]}', 'failed', 't'),
    ('s1', 'b1', 'pos_sale', 'POST', '/pos/sales', '{"lines":[{"product_id":"soap","qty":100}]}', 'synced', 't'),
    ('o1', 'b2', 'pos_sale', 'POST', '/pos/sales', '{"lines":[{"product_id":"soap","qty":100}]}', 'queued', 't'),
    ('x1', 'b1', 'pos_sale', 'POST', '/pos/sales', 'not json', 'queued', 't'))");
  // Changes made on this computer that the server has not seen.
  ASSERT_TRUE(delete_product_local(store.conn, "b1", "gone", true, "2026-01-01T00:00:01.000Z"));
  // The pull below offers this product as "Pen" at 1000; the stored override must win with its own
  // name and price.
  ASSERT_TRUE(upsert_product_local(store.conn, "b1", parse(R"({"id":"pen","name":"Blue pen","price_minor":900})"),
                                   true, "2026-01-01T00:00:02.000Z"));
  ASSERT_TRUE(upsert_customer_local(store.conn, "b1", parse(R"({"id":"local-cust-1","name":"Walk-in"})"), true,
                                    "2026-01-01T00:00:03.000Z"));
  // An override that does not parse must be skipped without stopping the pull.
  store.sql("INSERT INTO local_overrides VALUES ('b1', 'product', 'junk', 'upsert', '{not json', '2026-01-01T00:00:04.000Z')");
  store.sql("INSERT INTO local_overrides VALUES ('b1', 'customer', 'c2', 'delete', NULL, '2026-01-01T00:00:05.000Z')");

  // The customers request failed: the pull goes on with an empty list.
  store.catalog(R"([{"id":"soap","name":"Soap","track_stock":true,"available_qty":10},
                    {"id":"pen","name":"Pen","price_minor":1000},
                    {"id":"gone","name":"Gone"}])");
  // The server's 10 less the 3 in the queued sale.
  EXPECT_EQ(store.count("SELECT available_qty FROM products WHERE id = 'soap'"), 7);
  EXPECT_EQ(store.count("SELECT available_qty FROM products WHERE id = 'pen'"), 0);  // not stock-tracked
  EXPECT_EQ(store.text("SELECT name || price_minor FROM products WHERE id = 'pen'"), "Blue pen900");
  // A replayed delete hides the product and keeps its row, which is why the list below lacks it.
  EXPECT_EQ(store.count("SELECT is_active FROM products WHERE id = 'gone'"), 0);
  EXPECT_EQ(product_names(store.conn), (std::vector<std::string>{"pen", "soap"}));
  // The local customer returns from its override even though the pulled list was empty.
  EXPECT_EQ(store.text("SELECT group_concat(id) FROM customers"), "local-cust-1");

  // The standalone query follows the same rules as the pull, so it gives 3 and not 5 or 103.
  auto queued = queued_sale_qty_for_product(store.conn, "b1", "soap");
  ASSERT_TRUE(queued);
  EXPECT_EQ(*queued, 3);
}

// Each step pulls onto the store the step before left: only rows that differ
// are written, and the outcome names the listed rows whose fields moved.
TEST(CatalogApply, WritesOnlyWhatDiffersAndSaysWhichListedRowsChanged) {
  // The steps share one store, so their order matters: each expects exactly the rows its
  // predecessor left.
  vek_test::Store store;
  // The trigger notes each updated row, even when an UPDATE sets equal values, so a needless
  // rewrite is seen. Inserts and deletes do not fire it. Both objects are temporary and exist only
  // on this connection.
  store.sql("CREATE TEMP TABLE written (id TEXT)");
  store.sql("CREATE TEMP TRIGGER product_written AFTER UPDATE ON products BEGIN INSERT INTO written VALUES (new.id); END");
  using Ids = std::optional<std::vector<std::string>>;
  // want has three states. A list names listed products whose shown fields moved, an empty list
  // says that nothing shown changed, and nullopt stands for the first pull and for changes to
  // which products are listed or to a name.
  struct Step {
    const char* name;
    const char* before;    // SQL run first, or ""
    const char* products;  // the pull
    Ids want;
    const char* written;   // ids rewritten in place, in pull order
  };
  const char* base = R"([{"id":"a","name":"Apple","track_stock":true,"available_qty":10},
                         {"id":"b","name":"Bread","price_minor":500},{"id":"h","name":"Hidden","is_active":false}])";
  // A row can be written without being reported. With the sale queued, 9 - 2 shows 7; once it is
  // synced and the server sends 7, the shown stock is unchanged, yet the row is rewritten because
  // raw_json now holds another number. An extra "note" on b or a change to the hidden h is
  // likewise written but not reported. In the last two steps a row goes and a row comes, and
  // neither is an update.
  const Step steps[] = {
      {"first pull", "", base, std::nullopt, ""},
      {"the same pull", "", base, std::vector<std::string>{}, ""},
      {"stock moved", "",
       R"([{"id":"a","name":"Apple","track_stock":true,"available_qty":9},
           {"id":"b","name":"Bread","price_minor":500},{"id":"h","name":"Hidden","is_active":false}])",
       std::vector<std::string>{"a"}, "a"},
      {"a queued sale laid over", R"(INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json,
         status, created_at) VALUES ('q1', 'b1', 'pos_sale', 'POST', '/pos/sales',
         '{"lines":[{"product_id":"a","qty":2}]}', 'queued', 't'))",
       R"([{"id":"a","name":"Apple","track_stock":true,"available_qty":9},
           {"id":"b","name":"Bread","price_minor":500},{"id":"h","name":"Hidden","is_active":false}])",
       std::vector<std::string>{"a"}, "a"},
      {"the sale pushed, the server took its stock", "UPDATE outbox SET status = 'synced'",
       R"([{"id":"a","name":"Apple","track_stock":true,"available_qty":7},
           {"id":"b","name":"Bread","price_minor":500},{"id":"h","name":"Hidden","is_active":false}])",
       std::vector<std::string>{}, "a"},
      {"a field the list does not show", "",
       R"([{"id":"a","name":"Apple","track_stock":true,"available_qty":7},
           {"id":"b","name":"Bread","price_minor":500,"note":"x"},{"id":"h","name":"Hidden","is_active":false}])",
       std::vector<std::string>{}, "b"},
      {"a hidden product changed", "",
       R"([{"id":"a","name":"Apple","track_stock":true,"available_qty":7},
           {"id":"b","name":"Bread","price_minor":500,"note":"x"},{"id":"h","name":"Hid","is_active":false}])",
       std::vector<std::string>{}, "h"},
      {"renamed", "",
       R"([{"id":"a","name":"Apples","track_stock":true,"available_qty":7},
           {"id":"b","name":"Bread","price_minor":500,"note":"x"},{"id":"h","name":"Hid","is_active":false}])",
       std::nullopt, "a"},
      {"shown", "",
       R"([{"id":"a","name":"Apples","track_stock":true,"available_qty":7},
           {"id":"b","name":"Bread","price_minor":500,"note":"x"},{"id":"h","name":"Hid"}])",
       std::nullopt, "h"},
      {"removed", "",
       R"([{"id":"a","name":"Apples","track_stock":true,"available_qty":7},{"id":"h","name":"Hid"}])",
       std::nullopt, ""},
      {"added", "",
       R"([{"id":"a","name":"Apples","track_stock":true,"available_qty":7},{"id":"h","name":"Hid"},
           {"id":"n","name":"New"}])",
       std::nullopt, ""},
  };
  for (const Step& step : steps) {
    if (*step.before) store.sql(step.before);
    // Emptied after the step's own SQL and just before the apply, so the log holds only what this
    // pull wrote.
    store.sql("DELETE FROM written");
    Snapshot snap;
    for (const Json& p : parse(step.products)) snap.products.push_back(p);
    auto done = apply(store.conn, "b1", snap, "t");
    ASSERT_TRUE(done) << step.name << ": " << done.error().text();
    // Compares the optional as a whole, so an empty list and nullopt count as different results.
    EXPECT_EQ(done->changed_products, step.want) << step.name;
    // group_concat over no rows gives NULL; coalesce turns that into the empty text the steps use.
    EXPECT_EQ(store.text("SELECT coalesce(group_concat(id), '') FROM written"), step.written) << step.name;
  }
  // The synced sale is not taken off again from the server's 7.
  EXPECT_EQ(store.count("SELECT available_qty FROM products WHERE id = 'a'"), 7);
  EXPECT_EQ(product_names(store.conn), (std::vector<std::string>{"a", "h", "n"}));
}

// Customers, too, are written only where they differ; inactive and missing ones leave.
TEST(CatalogApply, CustomersFollowThePull) {
  vek_test::Store store;
  store.catalog("[]", "[]", R"([{"id":"c1","name":"Amina"},{"id":"c2","name":"Baraka"},{"id":"c3","name":"Chao"}])");
  // Set up after the first pull, so only the second one is logged.
  store.sql("CREATE TEMP TABLE written (id TEXT)");
  store.sql("CREATE TEMP TRIGGER customer_written AFTER UPDATE ON customers BEGIN INSERT INTO written VALUES (new.id); END");
  store.catalog("[]", "[]",
                R"([{"id":"c1","name":"Amina"},{"id":"c2","name":"Baraka","credit_balance_minor":300},
                    {"id":"c3","name":"Chao","is_active":false},{"id":"c4","name":"Dede"}])");
  // c1 is equal and not touched, c4 is inserted, and the inactive c3 is removed; only c2, with its
  // new balance, is updated.
  EXPECT_EQ(store.text("SELECT group_concat(id) FROM written"), "c2");
  EXPECT_EQ(store.text("SELECT group_concat(id || ':' || credit_balance_minor) FROM (SELECT * FROM customers ORDER BY id)"),
            "c1:0,c2:300,c4:0");
}

TEST(CatalogApply, StoredValuesWithIntegersPastTheSignedRangeStillReplay) {
  // Valid JSON that a typed record would refuse: only text that does not parse is skipped.
  vek_test::Store store;
  // The code is one step past what a signed 64-bit integer can hold by a wide margin, and
  // parse_value keeps it as an unsigned number.
  Json offline = json::parse_value(R"({"id":"local-p1","name":"Tea","meta":{"code":18446744073709551615}})").value();
  ASSERT_TRUE(upsert_product_local(store.conn, "b1", offline, true, "2026-01-01T00:00:01.000Z"));
  store.sql(R"(INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, status, created_at) VALUES
    ('q1', 'b1', 'pos_sale', 'POST', '/pos/sales', '{"lines":[{"product_id":"soap","qty":2}],"ref":9300000000000000000}',
     'queued', 't'))");
  store.catalog(R"([{"id":"soap","name":"Soap","track_stock":true,"available_qty":10}])");
  // Tea is there only because its override was replayed over a pull that lacks it.
  EXPECT_EQ(product_names(store.conn), (std::vector<std::string>{"soap", "local-p1"}));
  // 10 less the 2 of the queued sale: the large "ref" beside the lines must not make the payload
  // count as unreadable.
  EXPECT_EQ(store.count("SELECT available_qty FROM products WHERE id = 'soap'"), 8);

  ASSERT_TRUE(upsert_snapshot(store.conn, "b1", "/bills", json::parse_value(R"({"n":9300000000000000000})").value(), "t"));
  auto got = snapshots(store.conn, "b1");
  ASSERT_TRUE(got && got->size() == 1u);
  // Read back as unsigned, since 9300000000000000000 is above the signed maximum of
  // 9223372036854775807.
  EXPECT_EQ((*got)[0].second["n"].get<uint64_t>(), 9300000000000000000u);
}

// Follows the local writers through their flag. With true the change is also recorded as an
// override for later pulls; with false only the row changes, and a delete clears the override that
// was there.
TEST(CatalogLocal, ProductAndCustomerMirrors) {
  vek_test::Store store;
  // No usable id: nothing at all, not even the catalog marker.
  ASSERT_TRUE(upsert_product_local(store.conn, "b1", parse(R"({"id":"","name":"X"})"), true, "t"));
  ASSERT_TRUE(upsert_customer_local(store.conn, "b1", parse(R"({"name":"X"})"), true, "t"));
  // None of the three counts can be negative, so a sum of 0 means that each is 0.
  EXPECT_EQ(store.count("SELECT count(*) FROM products") + store.count("SELECT count(*) FROM local_overrides") +
                store.count("SELECT count(*) FROM meta WHERE key = 'catalog_business_id'"),
            0);

  // No status is given, so the entry relies on the column's default, which must count as queued
  // for the 7 below to come out.
  store.sql(R"(INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at) VALUES
    ('q1', 'b1', 'pos_sale', 'POST', '/pos/sales', '{"lines":[{"product_id":"soap","qty":3}]}', 't'))");
  ASSERT_TRUE(upsert_product_local(store.conn, "b1", parse(R"({"id":"soap","name":"Soap","track_stock":true,"available_qty":10})"),
                                   false, "t"));
  // A local write takes queued sales off as a pull does: 10 - 3 = 7.
  EXPECT_EQ(store.count("SELECT available_qty FROM products WHERE id = 'soap'"), 7);
  EXPECT_EQ(store.count("SELECT count(*) FROM local_overrides"), 0);
  EXPECT_EQ(store.text("SELECT value FROM meta WHERE key = 'catalog_business_id'"), "b1");
  // With stock tracking off the same 10 is stored in full, although the sale is still queued.
  ASSERT_TRUE(upsert_product_local(store.conn, "b1", parse(R"({"id":"soap","name":"Soap","track_stock":false,"available_qty":10})"),
                                   true, "t2"));
  EXPECT_EQ(store.count("SELECT available_qty FROM products WHERE id = 'soap'"), 10);
  // The query has no filter, so it also relies on there being a single row. The recorded data is
  // the object as given, with 10 and not a reduced stock.
  EXPECT_EQ(store.text("SELECT op || ' ' || data_json || ' ' || updated_at FROM local_overrides"),
            R"(upsert {"available_qty":10,"id":"soap","name":"Soap","track_stock":false} t2)");
  ASSERT_TRUE(delete_product_local(store.conn, "b1", "soap", true, "t3"));
  // The delete replaces the earlier upsert for the same product and drops its data, so a later
  // pull cannot bring the product back from it.
  EXPECT_EQ(store.text("SELECT op || ' ' || quote(data_json) || ' ' || updated_at FROM local_overrides"), "delete NULL t3");
  EXPECT_EQ(store.count("SELECT is_active FROM products WHERE id = 'soap'"), 0);
  // The false flag removes the recorded delete, while the product stays inactive.
  ASSERT_TRUE(delete_product_local(store.conn, "b1", "soap", false, "t4"));
  EXPECT_EQ(store.count("SELECT count(*) FROM local_overrides"), 0);

  // An inactive customer is removed, yet the change is still recorded for the next pull.
  ASSERT_TRUE(upsert_customer_local(store.conn, "b1", parse(R"({"id":"c1","name":"Amina"})"), false, "t"));
  EXPECT_EQ(store.count("SELECT count(*) FROM customers"), 1);
  ASSERT_TRUE(upsert_customer_local(store.conn, "b1", parse(R"({"id":"c1","is_active":false})"), true, "t5"));
  EXPECT_EQ(store.count("SELECT count(*) FROM customers"), 0);
  // The operation stays "upsert"; it is the is_active false inside the data that removes the
  // customer on replay.
  EXPECT_EQ(store.text("SELECT op || ' ' || data_json FROM local_overrides WHERE entity_id = 'c1'"),
            R"(upsert {"id":"c1","is_active":false})");
  // The server still sends an active c1, and the replayed override takes it out again.
  store.catalog("[]", "[]", R"([{"id":"c1","name":"Amina"}])");
  EXPECT_EQ(store.count("SELECT count(*) FROM customers"), 0);
  ASSERT_TRUE(delete_customer_local(store.conn, "b1", "c1", true, "t6"));
  EXPECT_EQ(store.text("SELECT op FROM local_overrides WHERE entity_id = 'c1'"), "delete");
}

// Only overrides under server ids of the given business are cleared. Those under a "local-" id
// stay, in whichever letter case the prefix is written.
TEST(CatalogLocal, ClearSyncedOverridesKeepsProvisionalIds) {
  vek_test::Store store;
  for (const char* id : {"srv-1", "local-prod-1", "LOCAL-cust-2", "Local-x"}) {
    ASSERT_TRUE(delete_product_local(store.conn, "b1", id, true, "t"));
    ASSERT_TRUE(delete_customer_local(store.conn, "b1", id, true, "t"));
  }
  // The same server id under b2 shows that the clearing keeps to one business.
  ASSERT_TRUE(delete_product_local(store.conn, "b2", "srv-1", true, "t"));
  ASSERT_TRUE(clear_synced_overrides(store.conn, "b1"));
  // SQLite compares these ids by bytes, so capitals come first: LOCAL-, then Local-, then local-.
  // Sorting by id before kind puts the customer and product of one id side by side.
  EXPECT_EQ(store.text("SELECT group_concat(business_id || ':' || entity_kind || ':' || entity_id, ' ')"
                       " FROM (SELECT * FROM local_overrides ORDER BY business_id, entity_id, entity_kind)"),
            "b1:customer:LOCAL-cust-2 b1:product:LOCAL-cust-2 b1:customer:Local-x b1:product:Local-x "
            "b1:customer:local-prod-1 b1:product:local-prod-1 b2:product:srv-1");
}

}  // namespace
}  // namespace vek_core::catalog
