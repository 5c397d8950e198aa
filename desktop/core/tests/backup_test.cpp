// The SQL backup script: exact header and schema, rows, filters, counts, and
// the stock sqlite3 tool running an exported file as it is.
#include "vek_core/backup.h"

#include <gtest/gtest.h>

#include "support/backup_fixture.h"

namespace {

using vek_core::backup::BackupMeta;
using vek_core::backup::count_records;
using vek_core::backup::export_sql_string;
using vek_test::TestStore;

// Fills in every field the header and info rows checked below use, so none is left out or NULL.
// The newline in the business name matters: the header line must flatten it to a space, while the
// info row keeps it. These values are repeated in kHeaderB1, so change both together.
BackupMeta meta_b1() {
  BackupMeta m;
  m.app_version = "2.0.6";
  m.exported_at = "2026-03-04T05:06:07.089Z";
  m.user_id = "u-1";
  m.user_email = "amina@example.com";
  m.business_id = "b1";
  m.business_name = "Mama's Shop\nKampala";
  m.base_currency = "UGX";
  return m;
}

// Cuts from the first occurrence of one marker through the end of the next occurrence of the
// other, both included. If either marker is absent the result is empty; find accepts npos as a
// start, so the check can follow both searches.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
  size_t a = text.find(from);
  size_t b = text.find(to, a);
  if (a == std::string::npos || b == std::string::npos) return {};
  return text.substr(a, b + to.size() - a);
}

// Collects the INSERT statements of one table in file order. A statement ends at ");" plus a
// newline and not at the first line break, so values that contain line breaks stay whole. Seeded
// values must therefore not contain that ending themselves.
std::vector<std::string> section_lines(const std::string& text, const std::string& table) {
  std::vector<std::string> out;
  const std::string prefix = "INSERT OR REPLACE INTO " + table + " (";
  size_t pos = 0;
  // The leading newline admits only statements that begin a line. The " (" after the table name
  // keeps a longer name with the same beginning from matching.
  while ((pos = text.find("\n" + prefix, pos)) != std::string::npos) {
    size_t end = text.find(");\n", pos + 1);
    out.push_back(text.substr(pos + 1, end + 3 - (pos + 1)));
    // pos stops on the ");" of the statement just taken, so its closing newline is still ahead and
    // serves as the leading newline of the next one. Moving past it would skip every second
    // adjacent row.
    pos = end;
  }
  return out;
}

// Expected bytes from the start of the file to the blank line before the schema. It shows the two
// treatments of one name: spaces instead of line breaks in the comment block, and a doubled quote
// with the line break kept in the SQL literal. Its size is counted in bytes, and the dash takes
// more than one.
constexpr const char* kHeaderB1 =
    "-- ============================================================================\n"
    "-- Corvessa (VEK Desktop) \u2014 Automatic Local SQL Backup & Export\n"
    "-- Generated UTC : 2026-03-04T05:06:07.089Z\n"
    "-- App Version   : 2.0.6\n"
    "-- Business      : Mama's Shop Kampala\n"
    "-- Business ID   : b1\n"
    "-- Signed-in User: amina@example.com\n"
    "-- Format        : Standard SQLite / ANSI SQL (safe for backup, export & migration)\n"
    "-- ============================================================================\n"
    "\n"
    "BEGIN TRANSACTION;\n"
    "\n"
    "CREATE TABLE IF NOT EXISTS vek_backup_info (\n"
    "  key   TEXT PRIMARY KEY,\n"
    "  value TEXT\n"
    ");\n"
    "INSERT OR REPLACE INTO vek_backup_info (key, value) VALUES ('format_version', '1');\n"
    "INSERT OR REPLACE INTO vek_backup_info (key, value) VALUES ('app_version', '2.0.6');\n"
    "INSERT OR REPLACE INTO vek_backup_info (key, value) VALUES ('exported_at', '2026-03-04T05:06:07.089Z');\n"
    "INSERT OR REPLACE INTO vek_backup_info (key, value) VALUES ('user_id', 'u-1');\n"
    "INSERT OR REPLACE INTO vek_backup_info (key, value) VALUES ('user_email', 'amina@example.com');\n"
    "INSERT OR REPLACE INTO vek_backup_info (key, value) VALUES ('business_id', 'b1');\n"
    "INSERT OR REPLACE INTO vek_backup_info (key, value) VALUES ('business_name', 'Mama''s Shop\nKampala');\n"
    "INSERT OR REPLACE INTO vek_backup_info (key, value) VALUES ('base_currency', 'UGX');\n"
    "\n";

// Checks an export of an empty store as three adjoining pieces: header, schema, then the empty
// sections with the commit. Together they cover the text from first byte to last.
TEST(BackupExport, HeaderAndSchemaBlockAreExact) {
  TestStore store;
  auto text = export_sql_string(store.conn(), meta_b1());
  ASSERT_TRUE(text) << text.error();
  // Fatal on purpose, because the later offsets are computed from the header's length.
  ASSERT_EQ(text->substr(0, std::string(kHeaderB1).size()), kHeaderB1);

  // The end marker is the closing of the last table block, so the slice takes in every CREATE
  // TABLE after the info table.
  const std::string schema = between(*text, "CREATE TABLE IF NOT EXISTS meta (", "PRIMARY KEY (business_id, path)\n);\n\n");
  // The byte count stands in for a full copy of the schema: a column, space or line added or
  // dropped changes it. The searches below then say which detail moved.
  EXPECT_EQ(schema.size(), 3125u);
  // The schema must start exactly where the header ends. An empty slice fails here too, since an
  // empty string is found at 0.
  EXPECT_EQ(text->find(schema), std::string(kHeaderB1).size());
  EXPECT_NE(schema.find("CREATE TABLE IF NOT EXISTS meta (\n  key   TEXT PRIMARY KEY,\n  value TEXT\n);\n\n"),
            std::string::npos);
  EXPECT_NE(schema.find("  id              TEXT PRIMARY KEY,\n  business_id     TEXT NOT NULL,\n"), std::string::npos);
  EXPECT_NE(schema.find("  unit_scale      INTEGER NOT NULL DEFAULT 1\n);\n"), std::string::npos);
  EXPECT_NE(schema.find("  credit_limit_minor   INTEGER\n);\n"), std::string::npos);
  EXPECT_NE(schema.find("  id           INTEGER PRIMARY KEY AUTOINCREMENT,\n"), std::string::npos);
  EXPECT_NE(schema.find("  updated_at   TEXT NOT NULL,\n  PRIMARY KEY (business_id, entity_kind, entity_id)\n);\n"),
            std::string::npos);
  // Index definitions and the sync_log table stay out of the script.
  EXPECT_EQ(schema.find("INDEX"), std::string::npos);
  EXPECT_EQ(schema.find("sync_log"), std::string::npos);

  // An empty store: after the schema, nine empty sections and the commit.
  EXPECT_EQ(text->substr(std::string(kHeaderB1).size() + schema.size()), "\n\n\n\n\n\n\n\n\nCOMMIT;\n");
}

// Unset and empty are different cases. An unset optional drops its comment line but still writes
// an info row holding NULL; an empty string is written as ''.
TEST(BackupExport, HeaderLeavesOutWhatTheSessionLacks) {
  TestStore store;
  BackupMeta m;
  m.app_version = "2.0.6";
  m.exported_at = "2026-03-04T05:06:07.089Z";
  m.user_id = "u-1";
  auto text = export_sql_string(store.conn(), m);
  ASSERT_TRUE(text);
  // This prefix matches both the name line and the ID line, so one search rules out the two.
  EXPECT_EQ(text->find("-- Business"), std::string::npos);
  EXPECT_EQ(text->find("-- Signed-in User"), std::string::npos);
  // The rows must be present with NULL, so a reader of the info table finds the same keys in each
  // export.
  for (const char* key : {"user_email", "business_id", "business_name", "base_currency"}) {
    EXPECT_NE(text->find(std::string("VALUES ('") + key + "', NULL);\n"), std::string::npos) << key;
  }
  // An empty business id: no "Business ID" line, '' in the info row, nothing filtered.
  m.business_id = "";
  m.business_name = "";
  text = export_sql_string(store.conn(), m);
  ASSERT_TRUE(text);
  // The name is set, though empty, so its line stays with nothing after the colon. The ID line
  // goes away for an empty id as well as for an unset one.
  EXPECT_NE(text->find("-- Business      : \n"), std::string::npos);
  EXPECT_EQ(text->find("-- Business ID"), std::string::npos);
  EXPECT_NE(text->find("VALUES ('business_id', '');\n"), std::string::npos);
}

TEST(BackupExport, RowsAreEncodedFilteredAndOrdered) {
  TestStore store;
  vek_test::seed_sample(store);
  auto text = export_sql_string(store.conn(), meta_b1());
  ASSERT_TRUE(text) << text.error();

  auto meta = section_lines(*text, "meta");
  std::vector<std::string> keys;
  // Takes the text between "VALUES (" (8 characters) and the next comma, which is the first value
  // with its quotes. It relies on no seeded key containing a comma.
  for (const auto& l : meta) keys.push_back(l.substr(l.find("VALUES (") + 8, l.find(',', l.find("VALUES (")) - l.find("VALUES (") - 8));
  // The keys come out sorted. 'lock' and 'lockx' must stay, because only the exact private keys
  // and those starting with "lock:" are held back.
  EXPECT_EQ(keys, (std::vector<std::string>{"'catalog_business_id'", "'device:printer'", "'empty'", "'lock'", "'lockx'",
                                            "'nothing'"}));
  // NULL and the empty string must remain distinct after a restore.
  EXPECT_NE(text->find("INSERT OR REPLACE INTO meta (key, value) VALUES ('nothing', NULL);\n"), std::string::npos);
  EXPECT_NE(text->find("INSERT OR REPLACE INTO meta (key, value) VALUES ('empty', '');\n"), std::string::npos);

  auto products = section_lines(*text, "products");
  ASSERT_EQ(products.size(), 2u);  // b2's product is filtered out; the inactive one stays
  // The full line pins column order and each kind of value: a doubled quote, a negative quantity,
  // NULL for unset columns, and JSON written as an ordinary text literal.
  EXPECT_EQ(products[0],
            "INSERT OR REPLACE INTO products (id, business_id, name, category, price_minor, currency, sku, barcode, "
            "unit_label, track_stock, available_qty, image_thumb_url, is_active, raw_json, unit, unit_scale) VALUES "
            "('p1', 'b1', 'O''Neil''s tea', 'Drinks', 1500, 'UGX', 'T-1', '123', NULL, 1, -5, NULL, 1, '{\"id\":\"p1\"}', "
            "'each', 1);\n");
  // The line break sits unescaped inside the quotes, which SQL allows, so one row can span two
  // lines.
  EXPECT_NE(products[1].find("'Sugar\nbrown'"), std::string::npos);

  auto locations = section_lines(*text, "money_locations");
  ASSERT_EQ(locations.size(), 2u);
  EXPECT_NE(locations[0].find("('m1', "), std::string::npos);  // sort_order before id

  auto sales = section_lines(*text, "sales");
  ASSERT_EQ(sales.size(), 2u);
  EXPECT_NE(sales[0].find("('dsk-1', "), std::string::npos);  // created_at order
  EXPECT_NE(sales[0].find(", 2000, "), std::string::npos);
  EXPECT_NE(sales[0].find(", -50);\n"), std::string::npos);

  auto outbox = section_lines(*text, "outbox");
  ASSERT_EQ(outbox.size(), 3u);  // every status, queue order, no id column
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  EXPECT_EQ(outbox[0].rfind("INSERT OR REPLACE INTO outbox (client_ref, business_id, kind, method, path, payload_json, "
                            "status, attempts, error, result_json, created_at, synced_at) VALUES ('dsk-1', ",
                            0),
            0u);
  EXPECT_NE(outbox[0].find("'synced'"), std::string::npos);

  auto snaps = section_lines(*text, "api_snapshots");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_NE(snaps[0].find("'/customers?page=2'"), std::string::npos);

  // Without a business every row is written and snapshots go by business, then path.
  BackupMeta all = meta_b1();
  // Removing the id lifts the filter: products go from 2 to 3 and snapshots from 2 to 3, with the
  // b2 row last.
  all.business_id.reset();
  text = export_sql_string(store.conn(), all);
  ASSERT_TRUE(text);
  EXPECT_EQ(section_lines(*text, "products").size(), 3u);
  snaps = section_lines(*text, "api_snapshots");
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_NE(snaps[2].find("('b2', '/customers'"), std::string::npos);
}

TEST(BackupExport, LiteralEncoding) {
  using namespace vek_core::backup;
  EXPECT_EQ(sql_str("O'Neil"), "'O''Neil'");
  // The explicit length of 3 carries the NUL into the string; built from the bare literal it would
  // stop after "a". The NUL is dropped from the output and the text after it is kept.
  EXPECT_EQ(sql_str(std::string("a\0b", 3)), "'ab'");
  // Inside quotes a semicolon, a comment mark or a line break has no SQL meaning, so only the
  // quote character needs treatment.
  EXPECT_EQ(sql_str("line\r\nnext; -- x"), "'line\r\nnext; -- x'");
  EXPECT_EQ(sql_opt_str(std::nullopt), "NULL");
  EXPECT_EQ(sql_opt_i64(-5), "-5");
  // The smallest value has no positive counterpart in 64 bits, so it cannot be written as a minus
  // sign and a negated number.
  EXPECT_EQ(sql_opt_i64(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(sql_opt_i64(std::nullopt), "NULL");
}

// SQLite columns accept values of another type, so the export has to check what it reads. The
// cases are text in an integer column, a fraction in an integer column, a blob in a text column,
// and text that is not valid UTF-8 (c3 needs a continuation byte, and 28 is none).
TEST(BackupExport, ColumnOfTheWrongKindFailsWithTheDatabaseText) {
  struct Case {
    const char* sql;
  } cases[] = {
      {"INSERT INTO products (id, business_id, name, price_minor, currency) VALUES ('p', 'b1', 'x', 'ten', 'UGX')"},
      {"INSERT INTO customers (id, business_id, name, credit_limit_minor) VALUES ('c', 'b1', 'x', 1.5)"},
      {"INSERT INTO meta (key, value) VALUES ('k', x'ff00')"},
      {"INSERT INTO api_snapshots VALUES ('b1', '/p', CAST(x'c328' AS TEXT), 't')"},
  };
  for (const auto& c : cases) {
    // A new store for each case leaves one bad row in it, so a failure belongs to that row alone.
    TestStore store;
    store.exec(c.sql);
    auto text = export_sql_string(store.conn(), meta_b1());
    ASSERT_FALSE(text) << c.sql;
    EXPECT_EQ(text.error().rfind("local database: ", 0), 0u) << text.error();
  }
}

// Counts are narrower than exports: the sample exports two b1 products and three outbox rows, but
// only the active product and the two unsynced rows are counted.
TEST(BackupCounts, CountActiveAndUnsyncedRowsOfTheBusiness) {
  TestStore store;
  vek_test::seed_sample(store);
  auto b1 = count_records(store.conn(), std::string("b1"));
  ASSERT_TRUE(b1) << b1.error();
  // Compared as text, so the order of the members is pinned along with the numbers.
  EXPECT_EQ(vek_core::backup::to_json(*b1).dump(),
            R"({"products":1,"customers":1,"money_locations":2,"sales":2,"held_sales":1,"queued_outbox":2,)"
            R"("local_overrides":2,"snapshots":2})");
  // An empty id means no filter, as in the export. Products are 2 here although 3 rows are
  // exported, since the inactive one is not counted.
  auto all = count_records(store.conn(), std::string(""));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->products, 2u);
  EXPECT_EQ(all->queued_outbox, 3u);
  EXPECT_EQ(all->snapshots, 3u);
}

// The stock sqlite3 tool runs an exported file unchanged and ends with the same rows.
TEST(BackupExport, StockSqliteToolRestoresTheSameRows) {
  // Round trip through a separate program: export, run the script into a new database file, then
  // compare the rows of both databases.
  TestStore store;
  vek_test::seed_sample(store);
  BackupMeta all = meta_b1();
  all.business_id.reset();
  auto text = export_sql_string(store.conn(), all);
  ASSERT_TRUE(text);
  const auto file = store.dir() / "export.sql";
  vek_test::write_file(file, *text);
  const auto restored = store.dir() / "restored.db";
  int status = 0;
  // -bail makes the tool stop at the first failing statement, and 2>&1 puts its message into the
  // output shown when the status is not 0.
  std::string out = vek_test::run_command("/usr/bin/sqlite3 -bail '" + restored.string() + "' < '" + file.string() +
                                              "' 2>&1",
                                          &status);
  ASSERT_EQ(status, 0) << out;

  // What the file may carry: every row except the private meta keys.
  store.exec("DELETE FROM meta WHERE key IN ('session_json', 'lock_pin') OR lower(substr(key, 1, 5)) = 'lock:'");
  // The private keys were deleted from the source only after the export, so equal dumps show that
  // the script itself left them out.
  EXPECT_EQ(vek_test::dump_with_cli(restored), vek_test::dump_rows(store.conn()));
  // The first newline belongs to the stored name; the last one is added by the tool after each
  // row.
  EXPECT_EQ(vek_test::run_command("/usr/bin/sqlite3 '" + restored.string() +
                                  "' \"SELECT value FROM vek_backup_info WHERE key = 'business_name'\""),
            "Mama's Shop\nKampala\n");
}

}  // namespace
