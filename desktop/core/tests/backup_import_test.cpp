// The SQL import: splitting, the statement whitelist, hostile files refused
// with the store unchanged, and export -> import round trips.
#include <gtest/gtest.h>

#include "support/backup_fixture.h"
#include "vek_core/backup.h"

namespace {

using namespace vek_core::backup;
using vek_test::TestStore;

// Without a business both the id and the name stay unset, and the export then covers the rows of
// all businesses. With "b2" the name becomes "Shop b2" and only that business's products are
// exported.
BackupMeta meta_for(std::optional<std::string> business) {
  BackupMeta m;
  m.app_version = "2.0.6";
  m.exported_at = "2026-03-04T05:06:07.089Z";
  m.user_id = "u-1";
  m.business_id = business;
  if (business) m.business_name = "Shop " + *business;
  return m;
}

// The table fixes what the splitter knows. Line comments vanish together with their newline, empty
// pieces are dropped, and trimming covers Unicode spaces such as U+00A0 and U+3000. Only single
// quotes shield a semicolon: double quotes do not, and a block comment is plain text, so the quote
// inside one opens a literal that runs to the next quote or to the end of the text.
TEST(SqlSplit, CommentsQuotesAndSemicolons) {
  struct Case {
    std::string text;
    std::vector<std::string> want;
  } cases[] = {
      {"-- only a comment\n;;  \n", {}},
      {"SELECT 1;SELECT 2", {"SELECT 1", "SELECT 2"}},
      {"INSERT INTO meta VALUES ('a;b', 'c -- d'); -- tail\n", {"INSERT INTO meta VALUES ('a;b', 'c -- d')"}},
      {"INSERT INTO meta VALUES ('it''s', 'x');", {"INSERT INTO meta VALUES ('it''s', 'x')"}},
      {"INSERT INTO meta -- inside\nVALUES (1, 2);", {"INSERT INTO meta VALUES (1, 2)"}},
      {"a - b;c-", {"a - b", "c-"}},
      {"a\r\n;\r\nb\r\n", {"a", "b"}},
      {"x 'unterminated; y", {"x 'unterminated; y"}},
      {"\"a;b\"", {"\"a", "b\""}},
      {"/* ' */ ; x", {"/* ' */ ; x"}},
      {"\u00a0stmt\u3000;", {"stmt"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_sql_statements(c.text), c.want) << c.text;
}

// Keywords and table names match in any letter case, but a prefix needs its plain space, so INSERT
// followed by a tab is refused. Transaction control is skipped only in the listed forms; BEGIN
// DEFERRED is not one. The table name ends at the first character that cannot belong to it, which
// gives an empty name for "meta" in double quotes and 'main' for main.meta. Refusals quote at most
// 80 characters: the ATTACH case has 29 before the y's, so 51 of its 80 y's remain.
TEST(SqlValidate, PrefixesTablesAndTransactionControl) {
  struct Case {
    std::string stmt;
    std::string want;  // "run", "skip" or the refusal text
  } cases[] = {
      {"BEGIN", "skip"},
      {"begin transaction", "skip"},
      {"Commit", "skip"},
      {"END", "skip"},
      {"insert or replace into META (key) values ('a')", "run"},
      {"INSERT INTO   Products (id) VALUES (1)", "run"},
      {"CREATE TABLE IF NOT EXISTS vek_backup_info (k)", "run"},
      {"BEGIN DEFERRED", "Refused unsafe SQL statement in backup file: BEGIN DEFERRED"},
      {"ROLLBACK", "Refused unsafe SQL statement in backup file: ROLLBACK"},
      {"DROP TABLE products", "Refused unsafe SQL statement in backup file: DROP TABLE products"},
      {"INSERT\tINTO meta VALUES (1)", "Refused unsafe SQL statement in backup file: INSERT\tINTO meta VALUES (1)"},
      {"INSERT INTO sync_log VALUES (1)", "Backup file references unknown table 'sync_log'."},
      {"INSERT INTO \"meta\" VALUES (1)", "Backup file references unknown table ''."},
      {"INSERT INTO main.meta VALUES (1)", "Backup file references unknown table 'main'."},
      {"INSERT INTO sqlite_master VALUES (1)", "Backup file references unknown table 'sqlite_master'."},
      {std::string("ATTACH DATABASE '/tmp/x' AS x") + std::string(80, 'y'),
       "Refused unsafe SQL statement in backup file: ATTACH DATABASE '/tmp/x' AS x" + std::string(51, 'y')},
  };
  for (const auto& c : cases) {
    auto got = validate_safe_statement(c.stmt);
    // Folds the three outcomes into one string, so a wrong kind and a wrong message both show up
    // as a readable difference.
    std::string text = got ? (*got == StatementKind::kRun ? "run" : "skip") : got.error();
    EXPECT_EQ(text, c.want) << c.stmt;
  }
}

TEST(SqlImport, RoundTripRestoresEveryTable) {
  TestStore source;
  vek_test::seed_sample(source);
  auto text = export_sql_string(source.conn(), meta_for(std::nullopt));
  ASSERT_TRUE(text);

  TestStore target;
  auto report = import_sql_str(target.conn(), *text, std::nullopt);
  ASSERT_TRUE(report) << report.error();
  // The export leaves these keys out, so they are removed from the source before the two stores
  // are compared. The prefix test ignores letter case.
  source.exec("DELETE FROM meta WHERE key IN ('session_json', 'lock_pin') OR lower(substr(key, 1, 5)) = 'lock:'");
  EXPECT_EQ(vek_test::dump_rows(target.conn()), vek_test::dump_rows(source.conn()));
  // 18 fixed statements, then one per row: 6 meta, 3 products, 3 locations, 2 customers, 3 sales,
  // 1 held ticket, 4 outbox, 2 overrides, 3 snapshots.
  EXPECT_EQ(report->statements_executed, 18u + 27u);
  // Neither the file nor the session named a business, so the report has none to give.
  EXPECT_FALSE(report->business_id.has_value());
  EXPECT_EQ(target.scalar("SELECT count(*) FROM meta WHERE key = 'session_json'"), "0");

  // Importing the same file again only replaces rows; a re-queued outbox row moves to the end.
  auto again = import_sql_str(target.conn(), *text, std::nullopt);
  ASSERT_TRUE(again);
  // Still three and not six, because the exported rows replace those with the same key.
  EXPECT_EQ(target.scalar("SELECT count(*) FROM products"), "3");
}

TEST(SqlImport, BusinessOfTheFileAndOfTheSession) {
  TestStore source;
  vek_test::seed_sample(source);
  auto text = export_sql_string(source.conn(), meta_for("b2"));
  ASSERT_TRUE(text);

  TestStore target;
  // The session's business differs from the file's on purpose. The report names the file's
  // business, b2, while its counts are for the session's, b1, which has no rows here, so they are
  // all zero.
  auto report = import_sql_str(target.conn(), *text, std::string("b1"));
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(to_json(*report).dump(),
            R"({"statements_executed":)" + std::to_string(report->statements_executed) +
                R"(,"business_id":"b2","business_name":"Shop b2","counts":{"products":0,"customers":0,)"
                R"("money_locations":0,"sales":0,"held_sales":0,"queued_outbox":0,"local_overrides":0,"snapshots":0}})");
  // The session's business wins over the file's for the catalog.
  EXPECT_EQ(target.scalar("SELECT value FROM meta WHERE key = 'catalog_business_id'"), "b1");
  // Rows keep the business they were exported with; importing under another session does not
  // reassign them.
  EXPECT_EQ(target.scalar("SELECT business_id FROM products"), "b2");

  // No session business: the file's business becomes the catalog's.
  TestStore other;
  report = import_sql_str(other.conn(), *text, std::nullopt);
  ASSERT_TRUE(report);
  EXPECT_EQ(other.scalar("SELECT value FROM meta WHERE key = 'catalog_business_id'"), "b2");
  // The counts now follow b2, which owns one of the three sample products.
  EXPECT_EQ(report->counts.products, 1u);

  // A file without info rows keeps what an earlier import left in vek_backup_info.
  report = import_sql_str(other.conn(), "INSERT INTO meta (key, value) VALUES ('x', 'y');", std::nullopt);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->business_id, "b2");
  // Counts this run alone, although the business above comes from the earlier import.
  EXPECT_EQ(report->statements_executed, 1u);
}

// BEGIN is skipped and takes no number, so the second insert of key 'a' is #3; counting BEGIN
// would make it #4. A plain INSERT is used because OR REPLACE would overwrite the row and never
// fail.
TEST(SqlImport, StatementNumbersCountOnlyStatementsThatRun) {
  TestStore store;
  const std::string file =
      "-- a comment\nBEGIN TRANSACTION;\n"
      "INSERT INTO meta (key, value) VALUES ('a', '1');\n"
      "INSERT INTO meta (key, value) VALUES ('b', '2');\n"
      "INSERT INTO meta (key, value) VALUES ('a', '3');\nCOMMIT;\n";
  const std::string before = vek_test::dump_store(store.conn());
  auto report = import_sql_str(store.conn(), file, std::nullopt);
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error(), "SQL import failed on statement #3: UNIQUE constraint failed: meta.key");
  // The first two inserts had succeeded, so an equal dump shows that they were rolled back.
  EXPECT_EQ(vek_test::dump_store(store.conn()), before);
}

// Files meant to do more than add rows: each is refused, and nothing of it is kept.
TEST(SqlImport, HostileFilesAreRefusedAndTheStoreIsUnchanged) {
  // A valid row placed first, so a refusal has something to keep out of the store, and the bad
  // statement after it is numbered #2.
  const std::string good = "INSERT OR REPLACE INTO meta (key, value) VALUES ('imported', 'yes');\n";
  struct Case {
    const char* name;
    std::string file;
    std::string error;
  } cases[] = {
      {"statement hidden behind a quote in a block comment",
       good + "INSERT INTO meta (key, value) VALUES ('a', 'b') /* ' */; DROP TABLE products; /* ' */;",
       "SQL import failed on statement #2: the statement holds more than one SQL statement"},
      {"commit smuggled the same way",
       good + "INSERT INTO meta (key, value) VALUES ('a', 'b') /* ' */; COMMIT; DELETE FROM sales; /* ' */;",
       "SQL import failed on statement #2: the statement holds more than one SQL statement"},
      {"attach", good + "ATTACH DATABASE '/tmp/vek-evil.db' AS evil;",
       "Refused unsafe SQL statement in backup file: ATTACH DATABASE '/tmp/vek-evil.db' AS evil"},
      {"pragma", good + "PRAGMA writable_schema = ON;",
       "Refused unsafe SQL statement in backup file: PRAGMA writable_schema = ON"},
      {"pragma key", "PRAGMA rekey = 'x';", "Refused unsafe SQL statement in backup file: PRAGMA rekey = 'x'"},
      {"trigger", good + "CREATE TRIGGER t AFTER INSERT ON sales BEGIN DELETE FROM outbox; END;",
       "Refused unsafe SQL statement in backup file: CREATE TRIGGER t AFTER INSERT ON sales BEGIN DELETE FROM outbox"},
      {"load_extension", good + "INSERT INTO meta (key, value) VALUES ('x', load_extension('/tmp/evil.so'));",
       "SQL import failed on statement #2: not authorized"},
      {"statement that never ends",
       good + "INSERT INTO meta (key, value) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
              "SELECT 'k' || x, 'v' FROM c;",
       "SQL import failed on statement #2: interrupted"},
      {"table outside the list", good + "INSERT INTO sync_log (business_id, at) VALUES ('b', 't');",
       "Backup file references unknown table 'sync_log'."},
      {"schema table", good + "INSERT INTO sqlite_schema VALUES ('table', 'x', 'x', 0, 'CREATE TABLE x(a)');",
       "Backup file references unknown table 'sqlite_schema'."},
      {"drop at the end", good + "DROP TABLE products;",
       "Refused unsafe SQL statement in backup file: DROP TABLE products"},
      {"table created outside the list", "CREATE TABLE IF NOT EXISTS evil (a);",
       "Backup file references unknown table 'evil'."},
      {"plain insert over an existing key", good + "INSERT INTO meta (key, value) VALUES ('keep', 'other');",
       "SQL import failed on statement #2: UNIQUE constraint failed: meta.key"},
      {"empty", "-- nothing\n;;\n", "That SQL file is empty."},
      {"only transaction control", "BEGIN TRANSACTION;\nCOMMIT;\n", "No VEK backup records were found in that SQL file."},
  };
  for (const auto& c : cases) {
    TestStore store;
    // The 'keep' row is what the plain insert case collides with, and the product gives the DROP
    // cases a row to lose.
    store.exec("INSERT INTO meta (key, value) VALUES ('keep', 'me');"
               "INSERT INTO products (id, business_id, name, currency) VALUES ('p1', 'b1', 'Tea', 'UGX')");
    const std::string before = vek_test::dump_store(store.conn());
    auto report = import_sql_str(store.conn(), c.file, std::string("b1"));
    ASSERT_FALSE(report) << c.name;
    EXPECT_EQ(report.error(), c.error) << c.name;
    EXPECT_EQ(vek_test::dump_store(store.conn()), before) << c.name;
    // SQLite cannot begin a transaction inside another, so one left open here would make a later
    // BEGIN on this connection fail.
    EXPECT_FALSE(store.conn().in_transaction()) << c.name;
  }
}

TEST(SqlImport, CrlfFilesAndLastStatementWithoutSemicolon) {
  TestStore source;
  vek_test::seed_sample(source);
  // The file is for b1 alone, so two of the three sample products are expected below.
  auto text = export_sql_string(source.conn(), meta_for("b1"));
  ASSERT_TRUE(text);
  std::string crlf;
  for (char c : *text) {
    // Each newline is changed, also those inside quoted values, so the imported text can differ
    // from the source and the stores are not compared whole.
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  TestStore target;
  auto report = import_sql_str(target.conn(), crlf, std::nullopt);
  ASSERT_TRUE(report) << report.error();
  // Literals keep their own line breaks, now CRLF; the row count is what matters here.
  EXPECT_EQ(target.scalar("SELECT count(*) FROM products"), "2");

  // Covers two things at once: text left after the last semicolon still counts as a statement, and
  // lower-case keywords pass the check.
  report = import_sql_str(target.conn(), "insert or replace into meta (key, value) values ('last', 'x')", std::nullopt);
  ASSERT_TRUE(report);
  EXPECT_EQ(target.scalar("SELECT value FROM meta WHERE key = 'last'"), "x");
}

}  // namespace
