// The older version's database: where it is found, its summary, the import
// into a real store and the rename that keeps it from being offered again.
#include "vek_core/legacy.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/backup_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace vek_core::legacy;
using vek_test::TestStore;

// Writes a plain (unencrypted) SQLite file in the old schema.
void make_old_db(const fs::path& path, const std::string& sql) {
  // SQLite creates a missing file but not missing folders, and some tests put the database one
  // level down.
  fs::create_directories(path.parent_path());
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper, not the test that called it, so the calling test
  // still runs on.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// Kept apart from the rows so that a test can build an old database with no rows or add just the
// ones it needs.
const char* kOldSchema = R"SQL(
CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE pending_sales (client_ref TEXT, payload_json TEXT, receipt_preview_json TEXT, created_at TEXT, status TEXT);
CREATE TABLE pending_customers (local_id TEXT, client_ref TEXT, name TEXT, phone TEXT, created_at TEXT, status TEXT);
CREATE TABLE pending_products (client_ref TEXT, payload_json TEXT, created_at TEXT, status TEXT, business_id TEXT);
CREATE TABLE pending_stock_moves (client_ref TEXT, product_id TEXT, kind TEXT, payload_json TEXT, created_at TEXT, status TEXT);
CREATE TABLE pending_cash_movements (client_ref TEXT, shift_id TEXT, payload_json TEXT, created_at TEXT, status TEXT);
CREATE TABLE held_sales (id TEXT, label TEXT, payload_json TEXT, created_at TEXT);
CREATE TABLE money_locations (id TEXT);
)SQL";

// Each oddity feeds a check below: sales are inserted out of time order (t3, t1, t2), s1 carries a
// client_ref unlike its own column, the port has a letter in it, the product payload isn't JSON, a
// receipt has a negative quantity, and some held lines name no product.
const char* kOldRows = R"SQL(
INSERT INTO meta VALUES ('printer_mode', 'escpos'), ('escpos_host', '192.168.1.50'), ('escpos_port', '91o1'),
  ('user_json', '{"email":"old@example.com","phone_number":"+256700"}'),
  ('me_json', '{"active_business":{"id":"old-biz"}}');
INSERT INTO pending_sales VALUES
  ('s3', '{"customer_id":"lc-1","money_location_id":"m1"}', '{"currency":"UGX","lines":[{"name":"Tea","qty":3,"total":1000,"product_id":"p1"}]}', 't3', 'queued'),
  ('s1', '{"client_ref":"other"}', NULL, 't1', 'queued'),
  ('s2', '{}', NULL, 't2', 'queued'),
  ('sf', '{}', NULL, 't0', 'failed');
INSERT INTO pending_customers VALUES ('lc-1', 'c-ref-1', 'Amina', NULL, 't', 'queued'), ('lc-2', 'c-ref-2', 'Gone', '1', 't', 'failed');
INSERT INTO pending_products VALUES ('p-ref', 'not json', 't', 'queued', 'own-biz');
INSERT INTO pending_stock_moves VALUES ('sm-1', 'p1', 'receipt', '{"qty":-5}', 't', 'queued'),
  ('sm-2', 'p2', 'adjustment', '{"delta_qty":-5,"money_location_id":"m9"}', 't', 'queued');
INSERT INTO pending_cash_movements VALUES ('cm-1', 'shift-7', '{"amount_minor":100}', 't', 'queued');
INSERT INTO held_sales VALUES ('h1', 'Table 4', '{"lines":[{"product_id":"p1","qty":2,"unit_price_minor":150,"currency":"UGX"},{"qty":1,"unit_price_minor":100}]}', 't'),
  ('h2', 'Empty', '{"lines":[{"qty":1}]}', 't');
INSERT INTO money_locations VALUES ('m-first'), ('m-second');
)SQL";

TEST(LegacyFind, SearchOrderAndWhatCountsAsTheFile) {
  vek_test::TempDir home;
  // With no overrides there are two roots and two folder names. Both roots are tried with the
  // first name before the second name is tried at all, so the order is by name, then by root.
  auto roots = search_roots(home.path(), std::nullopt, std::nullopt, std::nullopt);
  auto c = candidate_paths(roots);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0], home / ".config/vek-desktop/vek.db");
  EXPECT_EQ(c[1], home / ".local/share/vek-desktop/vek.db");
  EXPECT_EQ(c[2], home / ".config/VEK Desktop/vek.db");
  EXPECT_EQ(c[3], home / ".local/share/VEK Desktop/vek.db");
  // An app data folder adds a third root ahead of the other two, which gives 3 x 2 = 6 paths.
  auto with_appdata = candidate_paths(search_roots(home.path(), home / "AppData", std::string("/xdg/config"), std::string("rel")));
  ASSERT_EQ(with_appdata.size(), 6u);
  EXPECT_EQ(with_appdata[0], home / "AppData/vek-desktop/vek.db");
  EXPECT_EQ(with_appdata[1], fs::path("/xdg/config/vek-desktop/vek.db"));
  EXPECT_EQ(with_appdata[2], home / ".local/share/vek-desktop/vek.db");  // a relative XDG value is ignored

  EXPECT_FALSE(find(roots).has_value());
  fs::create_directories(home / ".config/vek-desktop/vek.db");  // a folder is skipped
  fs::create_directories(home / ".local/share/VEK Desktop");
  // An empty file is enough for find, which doesn't ask whether the content is a database.
  vek_test::write_file(home / ".local/share/VEK Desktop/vek.db", "");
  EXPECT_EQ(find(roots), home / ".local/share/VEK Desktop/vek.db");
  vek_test::write_file(home / "real.db", "");
  fs::create_directories(home / ".local/share/vek-desktop");
  // A link to a regular file counts as the file. This path comes earlier in the candidate order,
  // so it now wins over the one found above.
  fs::create_symlink(home / "real.db", home / ".local/share/vek-desktop/vek.db");
  EXPECT_EQ(find(roots), home / ".local/share/vek-desktop/vek.db");
}

TEST(LegacyInspect, SummaryOfAnOldDatabase) {
  vek_test::TempDir dir;
  const fs::path path = dir / "vek.db";
  make_old_db(path, std::string(kOldSchema) + kOldRows);
  // Taken before inspect so that a change to even one byte of the file would show in the
  // comparison at the end.
  const std::string before = vek_test::read_file(path);
  auto s = inspect(path);
  ASSERT_TRUE(s) << s.error();
  // queued_sales is s1, s2 and s3. queued_other is 5: one customer, one product, two stock moves
  // and one cash movement. failed is 1 although the rows hold both a failed sale and a failed
  // customer. The port is shown as stored, letter included, and the email is preferred to the
  // phone number.
  EXPECT_EQ(to_json(*s).dump(), R"({"path":")" + path.string() +
                                    R"(","queued_sales":3,"queued_other":5,"failed":1,"held":2,)"
                                    R"("printer":"192.168.1.50:91o1","signed_in_as":"old@example.com",)"
                                    R"("business_id":"old-biz"})");
  EXPECT_EQ(vek_test::read_file(path), before);  // read, never written
}

TEST(LegacyInspect, OddFiles) {
  vek_test::TempDir dir;
  vek_test::write_file(dir / "empty.db", "");
  // SQLite opens a zero-byte file as a database without tables, so each missing table has to count
  // as zero instead of ending in an error.
  auto s = inspect(dir / "empty.db");
  ASSERT_TRUE(s) << s.error();
  // The text is compared from queued_sales on, because the path before it changes with the
  // temporary folder.
  EXPECT_EQ(to_json(*s).dump().substr(to_json(*s).dump().find("\"queued_sales\"")),
            R"("queued_sales":0,"queued_other":0,"failed":0,"held":0,"printer":null,"signed_in_as":null,"business_id":null})");

  vek_test::write_file(dir / "text.db", "these are not the tables you are looking for, not at all, no sir");
  EXPECT_EQ(inspect(dir / "text.db").error(), "That file isn't a v0.37 database.");
  // rfind from position 0 is a starts-with test; the reason after the colon is left open.
  EXPECT_EQ(inspect(dir / "gone.db").error().rfind("couldn't open " + (dir / "gone.db").string() + ": ", 0), 0u);

  // Values that look usable but aren't taken: a null email isn't replaced by the phone number, and
  // a business id of 7 is a number, not a string. The stock move table has no status column, and
  // its count must come out as 0 without failing the whole summary.
  make_old_db(dir / "user.db", "CREATE TABLE meta (key TEXT, value TEXT);"
                               "INSERT INTO meta VALUES ('user_json', '{\"email\":null,\"phone_number\":\"+256\"}'),"
                               "('me_json', '{\"active_business\":{\"id\":7}}'), ('printer_mode', 'ESCPOS'),"
                               "('escpos_host', 'h');"
                               "CREATE TABLE pending_stock_moves (client_ref TEXT);");
  s = inspect(dir / "user.db");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->signed_in_as.has_value());
  EXPECT_FALSE(s->business_id.has_value());
  EXPECT_FALSE(s->printer.has_value());
  EXPECT_EQ(s->queued_other, 0);
}

TEST(LegacyInspect, ALockedFileIsStillOpen) {
  vek_test::TempDir dir;
  const fs::path path = dir / "vek.db";
  make_old_db(path, kOldSchema);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
  // In SQLite's default journal mode an exclusive transaction keeps other connections from reading
  // too, so even inspect, which never writes, is turned away.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; INSERT INTO meta VALUES ('x', 'y');", nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(inspect(path).error(), "The old VEK Desktop is still open. Close it, then try again.");
  TestStore store;
  EXPECT_EQ(import(path, store.conn(), "b1", "now", true).error(),
            "The old VEK Desktop is still open. Close it, then try again.");
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // A refused import must leave the file under its own name, or the old data would no longer be
  // found on the next try.
  EXPECT_TRUE(fs::exists(path));
}

TEST(LegacyImport, BringsQueuedWorkHeldTicketsAndPrinterAcross) {
  vek_test::TempDir dir;
  const fs::path path = dir / "vek-desktop" / "vek.db";
  make_old_db(path, std::string(kOldSchema) + kOldRows);
  TestStore store;
  // The second sale is already queued here from an earlier import.
  store.exec("INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at) "
             "VALUES ('s2', 'old-biz', 'pos_sale', 'POST', '/pos/sales', '{}', 't2')");

  auto report = import(path, store.conn(), "active-biz", "2026-03-04T05:06:07.089Z", true);
  ASSERT_TRUE(report) << report.error();
  // Sales are 2 because s2 was in the outbox beforehand and goes to already_here instead. Held is
  // 1 because the only line of h2 names no product, which leaves that ticket with nothing to bring
  // over.
  EXPECT_EQ(to_json(*report).dump(), R"({"sales":2,"other_writes":5,"held":1,"printer":true,"already_here":1,)"
                                     R"("renamed_to":")" + (dir / "vek-desktop" / "vek.db.migrated").string() + R"("})");
  EXPECT_FALSE(fs::exists(path));

  // The number follows the place in time order, counting skipped sales too: s1 is 001, s2 would be
  // 002, s3 is 003. The business is the one stored in the old database, not the active-biz passed
  // in.
  EXPECT_EQ(store.scalar("SELECT group_concat(client_ref || ':' || provisional_no || ':' || business_id || ':' || "
                         "money_location_label, ' ') FROM (SELECT * FROM sales ORDER BY client_ref)"),
            "s1:V037-001:old-biz:From the old till s3:V037-003:old-biz:From the old till");
  // The old line has no unit price, so it is worked out from the total: 1000 / 3 gives 333. The
  // line total stays 1000, not 3 x 333 = 999.
  EXPECT_EQ(store.scalar("SELECT lines_json || ' ' || total_minor || ' ' || currency || ' ' || money_location_id "
                         "FROM sales WHERE client_ref = 's3'"),
            R"([{"line_total_minor":1000,"name":"Tea","product_id":"p1","qty":3,"unit_price_minor":333}] 1000 UGX m1)");
  // lc-1 is the local id of a queued customer, not an id the sale can be sent with, so customer_id
  // becomes null and the customer's name travels in customer_name.
  EXPECT_EQ(store.scalar("SELECT payload_json FROM outbox WHERE client_ref = 's3'"),
            R"({"client_ref":"s3","customer_id":null,"customer_name":"Amina","money_location_id":"m1"})");
  // The client_ref column wins over the one inside the payload, which said "other". This keeps the
  // payload in step with the outbox row.
  EXPECT_EQ(store.scalar("SELECT payload_json FROM outbox WHERE client_ref = 's1'"), R"({"client_ref":"s1"})");
  // A receipt takes the size of the quantity, so -5 becomes 5. The move names no money location,
  // so the first row of money_locations fills in.
  EXPECT_EQ(store.scalar("SELECT path || ' ' || payload_json FROM outbox WHERE client_ref = 'sm-1'"),
            R"(/products/p1/stock-receipts {"money_location_id":"m-first","note":null,"qty":5})");
  // An adjustment keeps its sign, since -5 here means stock going down, and its own location m9 is
  // kept. The missing reason becomes "correction".
  EXPECT_EQ(store.scalar("SELECT path || ' ' || payload_json FROM outbox WHERE client_ref = 'sm-2'"),
            R"(/products/p2/stock-adjustments {"delta_qty":-5,"money_location_id":"m9","note":null,"reason":"correction"})");
  // An unreadable product payload is queued as null, while an unreadable sale stops the import.
  // The row's own business_id takes precedence over the database's.
  EXPECT_EQ(store.scalar("SELECT business_id || ' ' || payload_json FROM outbox WHERE client_ref = 'p-ref'"),
            "own-biz null");
  EXPECT_EQ(store.scalar("SELECT path || ' ' || payload_json FROM outbox WHERE client_ref = 'cm-1'"),
            R"(/pos/shifts/shift-7/cash-movements {"amount_minor":100})");
  EXPECT_EQ(store.scalar("SELECT payload_json FROM outbox WHERE client_ref = 'c-ref-1'"),
            R"({"name":"Amina","phone":null})");
  // Queue order: sales by time, then customers, products, stock moves, cash movements.
  EXPECT_EQ(store.scalar("SELECT group_concat(client_ref, ',') FROM (SELECT client_ref FROM outbox ORDER BY id)"),
            "s2,s1,s3,c-ref-1,p-ref,sm-1,sm-2,cm-1");
  // The line without a product is dropped from the list but still counts in the total: 2 x 150 + 1
  // x 100 = 400. The v037- prefix marks the id as imported.
  EXPECT_EQ(store.scalar("SELECT id || ' ' || lines_json || ' ' || total_minor || ' ' || currency FROM held_sales"),
            R"(v037-h1 [{"product_id":"p1","qty":2}] 400 UGX)");
  // 91o1 isn't a number, so the port falls back to 9100 and the host is still brought over.
  EXPECT_EQ(store.scalar("SELECT value FROM meta WHERE key = 'device:printer'"),
            R"({"auto_print":true,"footer":null,"header":null,"kick_drawer":false,"paper":"mm80",)"
            R"("target":{"host":"192.168.1.50","kind":"network","port":9100}})");
  EXPECT_EQ(store.scalar("SELECT value FROM meta WHERE key = 'v037_imported_at'"), "2026-03-04T05:06:07.089Z");

  // Renamed, the file is no longer found.
  EXPECT_FALSE(find(SearchRoots{dir.path(), dir / "none", dir / "none"}).has_value());

  // Brought back under its old name (as after a failed rename), a second import adds nothing twice.
  fs::rename(dir / "vek-desktop" / "vek.db.migrated", path);
  // already_here is 8: three sales and five other writes, matched by what the first run left in
  // the outbox. The held ticket shows up in neither count.
  report = import(path, store.conn(), "active-biz", "2026-03-05T00:00:00.000Z", false);
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(to_json(*report).dump(),
            R"({"sales":0,"other_writes":0,"held":0,"printer":false,"already_here":8,"renamed_to":null})");
  // The time moves forward even when an import adds nothing.
  EXPECT_EQ(store.scalar("SELECT value FROM meta WHERE key = 'v037_imported_at'"), "2026-03-05T00:00:00.000Z");
}

TEST(LegacyImport, UnreadableSaleStopsEverythingAndReadOnlyFileIsRefused) {
  vek_test::TempDir dir;
  const fs::path path = dir / "vek.db";
  // The held sale is readable on purpose: if it were stored before the bad sale is met and not
  // undone, the store dump would differ.
  make_old_db(path, std::string(kOldSchema) +
                        "INSERT INTO held_sales VALUES ('h1', 'T', '{\"lines\":[{\"product_id\":\"p\"}]}', 't');"
                        "INSERT INTO pending_sales VALUES ('bad', '{oops', NULL, 't', 'queued');");
  TestStore store;
  const std::string before = vek_test::dump_store(store.conn());
  auto report = import(path, store.conn(), "b1", "now", true);
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error(), "A queued sale (bad) is unreadable");
  // Comparing the whole store, not single tables, catches a partial import wherever it might land.
  EXPECT_EQ(vek_test::dump_store(store.conn()), before);
  EXPECT_TRUE(fs::exists(path));

  if (::geteuid() != 0) {  // root writes through any permission bits
    make_old_db(dir / "ro.db", kOldSchema);
    fs::permissions(dir / "ro.db", fs::perms::owner_read);
    // A file that can't be written gets the same answer as a locked one.
    EXPECT_EQ(import(dir / "ro.db", store.conn(), "b1", "now", true).error(),
              "The old VEK Desktop is still open. Close it, then try again.");
  }
}

}  // namespace
