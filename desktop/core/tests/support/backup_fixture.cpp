/*
 * Creates a keyed store in a temporary folder, fills it with awkward sample rows and turns stores
 * into text that tests can compare. The dumps share one list of queries, run either through a
 * Connection or through the stock sqlite3 program, and both put the same separator after each
 * table. Equal content therefore gives equal text whichever way it was read. Database errors in
 * the helpers are mostly reported as test failures, while a store that can't be opened throws.
 */
#include "backup_fixture.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace vek_test {
namespace {

// Collects column 0 of every row, one line each, so a query must pack what it wants compared into
// a single column. On an error it records a failure and returns what it has so far.
std::string query_lines(vek_core::db::Connection& conn, const std::string& sql) {
  auto st = conn.prepare(sql);
  if (!st) {
    ADD_FAILURE() << sql << ": " << st.error().text();
    return {};
  }
  std::string out;
  for (;;) {
    auto row = st->step();
    // The step result has two levels: an empty outer value is an error, and a false inner value is
    // the normal end of the rows.
    if (!row) {
      ADD_FAILURE() << sql << ": " << row.error().text();
      break;
    }
    if (!*row) break;
    out += st->text(0);
    out += '\n';
  }
  return out;
}

}  // namespace

// Members are built in declaration order, so the folder and key exist before the body opens the
// file. They are destroyed in reverse, which lets the connection go before the folder object.
TestStore::TestStore() : key_(vek_core::db::new_key_hex()) {
  auto opened = vek_core::db::open(db_path(), key_);
  // Throws because googletest's fatal assertions can't be used in a constructor.
  if (!opened) throw std::runtime_error(opened.error().text());
  conn_ = std::move(*opened);
}

void TestStore::exec(const std::string& sql) {
  auto done = conn_.exec(sql);
  // A fatal assertion leaves only this function, so the calling test carries on after a failed
  // statement.
  ASSERT_TRUE(done) << sql << ": " << done.error().text();
}

// Steps once and reads the first column, so further rows or columns of the query are ignored.
std::string TestStore::scalar(const std::string& sql) {
  auto st = conn_.prepare(sql);
  if (!st) {
    ADD_FAILURE() << sql << ": " << st.error().text();
    return {};
  }
  auto row = st->step();
  if (!row || !*row) return {};
  return st->text(0);
}

// The rows are chosen to catch mistakes in copying. Texts such as 'Till -- 2; drawer' hold comment
// and statement marks inside a string, some ids are inserted out of order, and both businesses
// have a sale numbered P-0001. The meta keys `lock` and `lockx` sit next to `lock_pin` and `lock:`
// to test how exactly key names are matched. Changing a row can change what tests built on this
// sample expect.
void seed_sample(TestStore& s) {
  // The raw string ends only at its SQL delimiter, so JSON quotes and brackets need no escaping.
  // Single quotes are still doubled, as SQL requires.
  s.exec(R"SQL(
INSERT INTO meta (key, value) VALUES
  ('device:printer', '{"paper":"mm80"}'), ('catalog_business_id', 'b1'), ('empty', ''), ('nothing', NULL),
  ('session_json', '{"token":"x"}'), ('lock_pin', 'hash'), ('LOCK:attempts', '3'), ('lock:', 'x'),
  ('lock', 'kept'), ('lockx', 'kept too');
INSERT INTO products (id, business_id, name, category, price_minor, currency, sku, barcode, unit_label,
                      track_stock, available_qty, image_thumb_url, is_active, raw_json, unit, unit_scale) VALUES
  ('p1', 'b1', 'O''Neil''s tea', 'Drinks', 1500, 'UGX', 'T-1', '123', NULL, 1, -5, NULL, 1, '{"id":"p1"}', 'each', 1),
  ('p2', 'b1', 'Sugar
brown', NULL, 3000, 'UGX', NULL, NULL, 'kg', 0, 0, 'https://x/y.png', 0, NULL, 'kg', 1000),
  ('p3', 'b2', 'Café crème', NULL, 250, 'KES', NULL, NULL, NULL, 0, 0, NULL, 1, NULL, 'each', 1);
INSERT INTO money_locations (id, business_id, type, label, currency, balance_minor, branch_id, sort_order) VALUES
  ('m2', 'b1', 'cash', 'Till -- 2; drawer', 'UGX', 0, NULL, 2),
  ('m1', 'b1', 'mobile', 'MoMo', 'UGX', -250, 'br1', 1),
  ('m3', 'b2', 'bank', 'Bank', 'KES', 100, NULL, 0);
INSERT INTO customers (id, business_id, name, phone, credit_balance_minor, credit_limit_minor) VALUES
  ('c1', 'b1', 'Amina', '+256700000001', 500, NULL), ('c2', 'b2', 'Otieno', NULL, 0, 100000);
INSERT INTO sales (client_ref, business_id, provisional_no, receipt_no, transaction_id, money_location_id,
                   money_location_label, customer_name, currency, total_minor, tendered_minor, lines_json,
                   fiscal_json, created_at, returned_at, return_reason, rounding_minor) VALUES
  ('dsk-2', 'b1', 'P-0002', NULL, NULL, 'm1', 'MoMo', NULL, 'UGX', 3000, NULL,
   '[{"product_id":"p2","name":"Sugar","qty":1,"unit_price_minor":3000,"line_total_minor":3000}]', NULL,
   '2026-01-02T10:00:00.000Z', NULL, NULL, 0),
  ('dsk-1', 'b1', 'P-0001', 'R-77', 'tx-1', 'm2', 'Till', 'Amina', 'UGX', 1500, 2000,
   '[{"product_id":"p1","name":"Tea; it''s -- hot","qty":1,"unit_price_minor":1500,"line_total_minor":1500}]',
   '{"fiscal_number":"F1"}', '2026-01-01T09:00:00.000Z', '2026-01-03T09:00:00.000Z', 'damaged', -50),
  ('dsk-3', 'b2', 'P-0001', NULL, NULL, 'm3', 'Bank', NULL, 'KES', 250, NULL, '[]', NULL,
   '2026-01-01T08:00:00.000Z', NULL, NULL, 0);
INSERT INTO held_sales (id, business_id, label, customer_name, lines_json, total_minor, currency, created_at) VALUES
  ('h1', 'b1', 'Table 4', NULL, '[{"product_id":"p1","qty":2}]', 3000, 'UGX', '2026-01-01T11:00:00.000Z');
INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, status, attempts, error,
                    result_json, created_at, synced_at) VALUES
  ('dsk-1', 'b1', 'pos_sale', 'POST', '/pos/sales', '{"client_ref":"dsk-1"}', 'synced', 1, NULL,
   '{"receipt_no":"R-77"}', '2026-01-01T09:00:00.000Z', '2026-01-01T09:00:05.000Z'),
  ('dsk-2', 'b1', 'pos_sale', 'POST', '/pos/sales', '{"client_ref":"dsk-2"}', 'queued', 0, NULL, NULL,
   '2026-01-02T10:00:00.000Z', NULL),
  ('dsk-9', 'b1', 'customer', 'POST', '/customers', '{}', 'failed', 3, 'HTTP 422', NULL,
   '2026-01-02T11:00:00.000Z', NULL),
  ('dsk-3', 'b2', 'pos_sale', 'POST', '/pos/sales', '{}', 'queued', 0, NULL, NULL, '2026-01-01T08:00:00.000Z', NULL);
INSERT INTO local_overrides (business_id, entity_kind, entity_id, op, data_json, updated_at) VALUES
  ('b1', 'product', 'p1', 'upsert', '{"id":"p1"}', '2026-01-01T00:00:01.000Z'),
  ('b1', 'customer', 'local-cust-1', 'delete', NULL, '2026-01-01T00:00:02.000Z');
INSERT INTO api_snapshots (business_id, path, data_json, updated_at) VALUES
  ('b1', '/settings', '{"a":1}', '2026-01-01T00:00:00.000Z'),
  ('b2', '/customers', '[]', '2026-01-01T00:00:00.000Z'),
  ('b1', '/customers?page=2', '[{"id":"c1"}]', '2026-01-01T00:00:00.000Z');
)SQL");
}

// quote() keeps values apart that would otherwise look alike: the sample's empty text dumps as ''
// and its NULL as NULL. It also protects the row, because joining a bare NULL with || would make
// the whole line NULL. The fixed order makes the text independent of insertion order, except in
// outbox, which is sorted by its id. A column missing from these lists isn't compared, so a new
// column has to be added here.
std::vector<std::string> dump_queries() {
  return {
      "SELECT quote(key)||'|'||quote(value) FROM meta ORDER BY key",
      "SELECT quote(id)||'|'||quote(business_id)||'|'||quote(name)||'|'||quote(category)||'|'||quote(price_minor)||'|'||"
      "quote(currency)||'|'||quote(sku)||'|'||quote(barcode)||'|'||quote(unit_label)||'|'||quote(track_stock)||'|'||"
      "quote(available_qty)||'|'||quote(image_thumb_url)||'|'||quote(is_active)||'|'||quote(raw_json)||'|'||"
      "quote(unit)||'|'||quote(unit_scale) FROM products ORDER BY id",
      "SELECT quote(id)||'|'||quote(business_id)||'|'||quote(type)||'|'||quote(label)||'|'||quote(currency)||'|'||"
      "quote(balance_minor)||'|'||quote(branch_id)||'|'||quote(sort_order) FROM money_locations ORDER BY id",
      "SELECT quote(id)||'|'||quote(business_id)||'|'||quote(name)||'|'||quote(phone)||'|'||"
      "quote(credit_balance_minor)||'|'||quote(credit_limit_minor) FROM customers ORDER BY id",
      "SELECT quote(client_ref)||'|'||quote(business_id)||'|'||quote(provisional_no)||'|'||quote(receipt_no)||'|'||"
      "quote(transaction_id)||'|'||quote(money_location_id)||'|'||quote(money_location_label)||'|'||"
      "quote(customer_name)||'|'||quote(currency)||'|'||quote(total_minor)||'|'||quote(tendered_minor)||'|'||"
      "quote(lines_json)||'|'||quote(fiscal_json)||'|'||quote(created_at)||'|'||quote(returned_at)||'|'||"
      "quote(return_reason)||'|'||quote(rounding_minor) FROM sales ORDER BY client_ref",
      "SELECT quote(id)||'|'||quote(business_id)||'|'||quote(label)||'|'||quote(customer_name)||'|'||"
      "quote(lines_json)||'|'||quote(total_minor)||'|'||quote(currency)||'|'||quote(created_at) FROM held_sales "
      "ORDER BY id",
      "SELECT quote(client_ref)||'|'||quote(business_id)||'|'||quote(kind)||'|'||quote(method)||'|'||quote(path)||'|'||"
      "quote(payload_json)||'|'||quote(status)||'|'||quote(attempts)||'|'||quote(error)||'|'||quote(result_json)||'|'||"
      "quote(created_at)||'|'||quote(synced_at) FROM outbox ORDER BY id",
      "SELECT quote(business_id)||'|'||quote(entity_kind)||'|'||quote(entity_id)||'|'||quote(op)||'|'||"
      "quote(data_json)||'|'||quote(updated_at) FROM local_overrides ORDER BY business_id, entity_kind, entity_id",
      "SELECT quote(business_id)||'|'||quote(path)||'|'||quote(data_json)||'|'||quote(updated_at) FROM api_snapshots "
      "ORDER BY business_id, path",
  };
}

std::string dump_rows(vek_core::db::Connection& conn) {
  std::string out;
  // The separator follows a table even when it has no rows, so a row that moved to another table
  // changes the text. dump_with_cli must write the same one.
  for (const auto& q : dump_queries()) out += query_lines(conn, q) + "--\n";
  return out;
}

std::string dump_store(vek_core::db::Connection& conn) {
  std::string out = dump_rows(conn);
  // The sql column is NULL for indexes SQLite creates by itself, and quote() keeps those objects
  // in the listing.
  out += query_lines(conn, "SELECT type||' '||name||' '||quote(sql) FROM sqlite_master ORDER BY type, name");
  // Looks the table up first, because preparing a query on a missing table would count as a test
  // failure. Stores without it simply add nothing.
  if (!query_lines(conn, "SELECT name FROM sqlite_master WHERE name = 'vek_backup_info'").empty()) {
    out += query_lines(conn, "SELECT quote(key)||'|'||quote(value) FROM vek_backup_info ORDER BY key");
  }
  return out;
}

// Captures standard output only; error output goes wherever the test's own goes. The status is -1
// if the command can't be started or doesn't exit normally, and a null `status` means the caller
// doesn't want it.
std::string run_command(const std::string& command, int* status) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) {
    if (status) *status = -1;
    return out;
  }
  // Chunks are appended by the length read, so NUL bytes in the output are kept.
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  // Reading to the end comes first, so the command can't be left waiting on a full pipe. The value
  // from pclose is a wait status and has to be unpacked to get the exit code.
  int rc = ::pclose(p);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// The stock program has no key, so the path must name a plain SQLite file and not the keyed store
// itself.
std::string dump_with_cli(const std::filesystem::path& db_path) {
  std::string out;
  for (const auto& q : dump_queries()) {
    // The query goes through a file because it is full of single quotes, which would clash with
    // the shell quoting below. The script sits next to the database and is overwritten for each
    // table.
    std::string script = (db_path.parent_path() / "q.sql").string();
    {
      FILE* f = std::fopen(script.c_str(), "w");
      std::fputs((q + ";\n").c_str(), f);
      // Closing flushes the text, which must be on disk before the command reads it.
      std::fclose(f);
    }
    int status = 0;
    // List mode without a header prints each one-column row as the bare value and a line feed,
    // just as query_lines does. The paths stand in single quotes, so they mustn't contain one.
    out += run_command("/usr/bin/sqlite3 -batch -noheader -list '" + db_path.string() + "' < '" + script + "'", &status);
    EXPECT_EQ(status, 0) << q;
    out += "--\n";
  }
  return out;
}

}  // namespace vek_test
