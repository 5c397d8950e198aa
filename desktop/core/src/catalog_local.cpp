/*
 * Applies single product and customer edits to the local tables and, on request, keeps each one as
 * an override row that a later catalog apply lays over the pulled data again. An edit writes the
 * entity's row first and the override second, and an upsert ends by noting which business the
 * catalog belongs to; an error at one step stops the rest. JSON snapshots live in a table of their
 * own, keyed by business and path, which the edits do not touch.
 */
#include "catalog_rows.h"
#include "vek_core/catalog.h"

namespace vek_core::catalog {
namespace {

using json::Json;

// Binds exactly two text values, so the SQL passed in must use ?1 and ?2 and no further
// placeholders.
db::Result<void> run(db::Connection& conn, std::string_view sql, std::string_view a, std::string_view b) {
  auto st = conn.prepare(sql);
  if (!st) return std::unexpected(st.error());
  st->bind(1, a).bind(2, b);
  return st->run();
}

// Records (`record` true) or removes the override row of one entity.
db::Result<void> put_override(db::Connection& conn, std::string_view business_id, std::string_view kind,
                              std::string_view id, std::string_view op, const std::optional<std::string>& data,
                              bool record, std::string_view now) {
  // When nothing is to be recorded, an older override has to go as well, or
  // reapply_local_overrides would lay that edit over the next pull.
  if (!record) {
    auto st = conn.prepare("DELETE FROM local_overrides WHERE business_id = ?1 AND entity_kind = ?2 AND entity_id = ?3");
    if (!st) return std::unexpected(st.error());
    st->bind(1, business_id).bind(2, kind).bind(3, id);
    return st->run();
  }
  // There is one row per entity, so the last edit wins: an upsert followed by a delete leaves a
  // single row with op "delete" and a NULL data_json.
  auto st = conn.prepare(
      "INSERT INTO local_overrides (business_id, entity_kind, entity_id, op, data_json, updated_at)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
      " ON CONFLICT(business_id, entity_kind, entity_id) DO UPDATE SET op = excluded.op,"
      " data_json = excluded.data_json, updated_at = excluded.updated_at");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id).bind(2, kind).bind(3, id).bind(4, op).bind(5, data).bind(6, now);
  return st->run();
}

}  // namespace

// A product whose id cannot be read returns success before anything is written, override and meta
// included.
db::Result<void> upsert_product_local(db::Connection& conn, std::string_view business_id, const Json& product,
                                      bool record_override, std::string_view now) {
  auto id = s(product, "id");
  if (!id) return {};
  if (auto done = write_product_row(conn, business_id, product); !done) return done;
  // The till's unsent sales have already taken their quantities off the shelf.
  auto queued = queued_sale_qty_for_product(conn, business_id, *id);
  if (!queued) return std::unexpected(queued.error());
  // write_product_row has just set available_qty from the JSON, so repeated edits do not pile up
  // deductions: a JSON quantity of 10 with queued lines of 2 and 1 stores 7, and saving it again
  // stores 7 again.
  if (*queued > 0) {
    auto st = conn.prepare(
        "UPDATE products SET available_qty = available_qty - ?1"
        " WHERE business_id = ?2 AND id = ?3 AND track_stock = 1");
    if (!st) return std::unexpected(st.error());
    st->bind(1, *queued).bind(2, business_id).bind(3, *id);
    if (auto done = st->run(); !done) return done;
  }
  // The override keeps the JSON as given, without the deduction, because an apply replays it and
  // then subtracts the queued sales itself. Keeping 7 here instead of 10 would end at 4.
  auto data = json::dump_sorted(product);
  if (auto done = put_override(conn, business_id, "product", *id, "upsert", data, record_override, now); !done) {
    return done;
  }
  return db::set_meta(conn, "catalog_business_id", std::string(business_id));
}

// The row stays in the table, only flagged inactive. A pull may set is_active back to 1, and the
// recorded "delete" then clears it again.
db::Result<void> delete_product_local(db::Connection& conn, std::string_view business_id,
                                      std::string_view product_id, bool record_override, std::string_view now) {
  if (auto done = run(conn, "UPDATE products SET is_active = 0 WHERE business_id = ?1 AND id = ?2", business_id,
                      product_id);
      !done) {
    return done;
  }
  return put_override(conn, business_id, "product", product_id, "delete", std::nullopt, record_override, now);
}

// For an inactive customer write_customer_row deletes the row, yet the override is still recorded
// as "upsert"; replaying it leads to the same deletion.
db::Result<void> upsert_customer_local(db::Connection& conn, std::string_view business_id, const Json& customer,
                                       bool record_override, std::string_view now) {
  auto id = s(customer, "id");
  if (!id) return {};
  if (auto done = write_customer_row(conn, business_id, customer); !done) return done;
  auto data = json::dump_sorted(customer);
  if (auto done = put_override(conn, business_id, "customer", *id, "upsert", data, record_override, now); !done) {
    return done;
  }
  return db::set_meta(conn, "catalog_business_id", std::string(business_id));
}

db::Result<void> delete_customer_local(db::Connection& conn, std::string_view business_id,
                                       std::string_view customer_id, bool record_override, std::string_view now) {
  if (auto done = run(conn, "DELETE FROM customers WHERE business_id = ?1 AND id = ?2", business_id, customer_id);
      !done) {
    return done;
  }
  return put_override(conn, business_id, "customer", customer_id, "delete", std::nullopt, record_override, now);
}

db::Result<void> upsert_snapshot(db::Connection& conn, std::string_view business_id, std::string_view path,
                                 const Json& value, std::string_view now) {
  auto st = conn.prepare(
      "INSERT INTO api_snapshots (business_id, path, data_json, updated_at) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT(business_id, path) DO UPDATE SET data_json = excluded.data_json,"
      " updated_at = excluded.updated_at");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id).bind(2, path).bind(3, json::dump_sorted(value)).bind(4, now);
  return st->run();
}

db::Result<void> remove_snapshot(db::Connection& conn, std::string_view business_id, std::string_view path) {
  auto st = conn.prepare("DELETE FROM api_snapshots WHERE business_id = ?1 AND path = ?2");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id).bind(2, path);
  return st->run();
}

// Overrides whose entity_id starts with "local-" stay and keep being laid over later pulls; the
// business's other overrides are dropped.
db::Result<void> clear_synced_overrides(db::Connection& conn, std::string_view business_id) {
  auto st = conn.prepare("DELETE FROM local_overrides WHERE business_id = ?1 AND entity_id NOT LIKE 'local-%'");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  return st->run();
}

}  // namespace vek_core::catalog
