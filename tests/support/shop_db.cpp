/*
 * Fills a test's local store through the core's catalog and till calls, and reads or changes it
 * with raw SQL. Each access locks the shared database and keeps that connection until the helper
 * returns. The column and meta readers build a query and leave the lock and the marker strings to
 * sql_text.
 */
#include "shop_db.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shop_server.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/till.h"

namespace vek_test {

void seed_shop_catalog(const vek_core::db::SharedDb& db) {
  vek_core::catalog::Snapshot snap;
  for (auto& p : nlohmann::json::parse(ShopServer::products_json())) snap.products.push_back(p);
  for (auto& l : nlohmann::json::parse(ShopServer::locations_json())) snap.locations.push_back(l);
  auto conn = db->lock();
  // A failed ASSERT_TRUE returns from this helper only; the calling test runs on unless it checks
  // for fatal failures.
  ASSERT_TRUE(vek_core::catalog::apply(*conn, "b1", snap, "2026-01-01T00:00:00.000Z"));
}

std::string sell_pens(const vek_core::db::SharedDb& db, int64_t qty) {
  vek_core::till::ChargeRequest req;
  vek_core::till::CartLine line;
  line.product_id = "pen";
  line.qty = qty;
  req.lines.push_back(line);
  req.money_location_id = "cash";
  auto conn = db->lock();
  auto sale = vek_core::till::charge(*conn, "b1", req, vek_core::now_utc());
  // ASSERT_TRUE cannot be used in a function that returns a value, so a refused sale is recorded
  // here and falls through to "".
  EXPECT_TRUE(sale) << (sale ? "" : sale.error().text());
  return sale ? sale->client_ref : "";
}

void exec_sql(const vek_core::db::SharedDb& db, const std::string& text) {
  auto conn = db->lock();
  auto done = conn->exec(text);
  ASSERT_TRUE(done) << done.error().text();
}

std::string sql_text(const vek_core::db::SharedDb& db, const std::string& query) {
  auto conn = db->lock();
  auto st = conn->prepare(query);
  if (!st) return "<error>";
  auto row = st->step();
  if (!row || !*row) return "<none>";
  return st->is_null(0) ? "<null>" : st->text(0);
}

// The column text is pasted in as SQL, so an expression such as count(*) works too.
std::string outbox_column(const vek_core::db::SharedDb& db, const std::string& ref, const std::string& column) {
  return sql_text(db, "SELECT " + column + " FROM outbox WHERE client_ref = '" + ref + "'");
}

std::string meta_value(const vek_core::db::SharedDb& db, const std::string& key) {
  return sql_text(db, "SELECT value FROM meta WHERE key = '" + key + "'");
}

}  // namespace vek_test
