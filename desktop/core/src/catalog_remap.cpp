/*
 * Moves the local database from a provisional id to the id that replaces it, as one transaction.
 * The mapping is recorded in meta first, then the catalog row is renamed or replaced, overrides
 * under the old id are dropped, and the id is rewritten inside outbox entries and stored sale
 * lines. The order matters: the thumbnail is read before the rename, and the queued quantity is
 * asked for under the new id after the rewrites. A step that returns an error skips the commit,
 * and the Transaction destructor then rolls everything back.
 */
#include "catalog_rows.h"
#include "vek_core/catalog.h"

namespace vek_core::catalog {
namespace {

using json::Json;

// Every occurrence of `from` in `text` replaced by `to` (exact, case-sensitive).
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  // `from` must not be empty: an empty needle is found at `pos` itself, so the loop would never
  // advance.
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // The search resumes behind the match and never looks at inserted text, so a `to` that
    // contains `from` is not replaced again.
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

// The quotes tie a replacement to a whole JSON string: "local-prod-1" in quotes does not match
// inside "local-prod-12".
std::string quoted(std::string_view id) { return "\"" + std::string(id) + "\""; }

// A failed query, a missing row and a NULL column all come back as an empty optional, so losing
// the thumbnail does not stop the remap.
db::Result<std::optional<std::string>> data_thumbnail(db::Connection& conn, std::string_view business_id,
                                                      std::string_view old_id) {
  auto st = conn.prepare("SELECT image_thumb_url FROM products WHERE business_id = ?1 AND id = ?2");
  if (!st) return std::optional<std::string>();
  st->bind(1, business_id).bind(2, old_id);
  auto row = st->step();
  if (!row || !*row) return std::optional<std::string>();
  return st->opt_text(0);
}

// The arguments go to ?1, ?2 and ?3 in the order given, all as text. A statement that matches no
// row still counts as success.
db::Result<void> exec_bound(db::Connection& conn, std::string_view sql, std::string_view a, std::string_view b,
                            std::string_view c) {
  auto st = conn.prepare(sql);
  if (!st) return std::unexpected(st.error());
  st->bind(1, a).bind(2, b).bind(3, c);
  return st->run();
}

// Step 6: the catalog row of the old id takes the new one or the server's record.
db::Result<void> remap_catalog_row(db::Connection& conn, std::string_view business_id, std::string_view old_id,
                                   std::string_view new_id, const std::optional<Json>& entity,
                                   const std::optional<std::string>& thumb) {
  // Without a server record only the id changes. The caller has already renamed the products row,
  // so customers is what remains; a product id simply matches nothing here.
  if (!entity) {
    return exec_bound(conn, "UPDATE customers SET id = ?1 WHERE business_id = ?2 AND id = ?3", new_id, business_id,
                      old_id);
  }
  // An old id without the product prefix still counts as a product when the record has the member
  // `price_minor`, even if that is null.
  bool is_product = old_id.starts_with("local-prod-") || rows::has_member(*entity, "price_minor");
  if (is_product) {
    if (auto done = write_product_row(conn, business_id, *entity); !done) return done;
    // An image held inline in the address exists only here; keep it unless the
    // server sent its own.
    if (thumb && thumb->starts_with("data:") && !s(*entity, "image_thumb_url")) {
      return exec_bound(conn, "UPDATE products SET image_thumb_url = ?1 WHERE business_id = ?2 AND id = ?3", *thumb,
                        business_id, new_id);
    }
    return {};
  }
  // Unlike a product, a customer with a server record was not renamed beforehand, so the row under
  // the old id is removed and the record is written as its own row.
  if (old_id.starts_with("local-cust-")) {
    auto st = conn.prepare("DELETE FROM customers WHERE business_id = ?1 AND id = ?2");
    if (!st) return std::unexpected(st.error());
    st->bind(1, business_id).bind(2, old_id);
    if (auto done = st->run(); !done) return done;
    return write_customer_row(conn, business_id, *entity);
  }
  return {};
}

// LIKE only narrows the candidates: it ignores ASCII case and treats `_` in an id as a wildcard.
// replace_all matches exactly, so a row picked up by accident is written back unchanged.
db::Result<void> rewrite_outbox(db::Connection& conn, std::string_view business_id, std::string_view old_id,
                                std::string_view new_id, const std::string& pattern) {
  auto sel = conn.prepare(
      "SELECT id, path, payload_json FROM outbox WHERE business_id = ?1 AND (path LIKE ?2 OR payload_json LIKE ?2)");
  if (!sel) return std::unexpected(sel.error());
  sel->bind(1, business_id).bind(2, pattern);
  struct Hit { int64_t id; std::string path, payload; };
  // The matches are collected before the first UPDATE, so the SELECT is not walking the table
  // while its rows change.
  std::vector<Hit> hits;
  while (true) {
    auto row = sel->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    hits.push_back({sel->int64(0), sel->text(1), sel->text(2)});
  }
  auto upd = conn.prepare("UPDATE outbox SET path = ?1, payload_json = ?2 WHERE id = ?3");
  if (!upd) return std::unexpected(upd.error());
  for (const Hit& hit : hits) {
    // SQLite refuses new bindings on a statement that was stepped and not reset.
    upd->reset();
    // In a path the id stands bare, as in /products/local-prod-1, while in the payload it is a
    // JSON string and is matched with its quotes.
    upd->bind(1, replace_all(hit.path, old_id, new_id))
        .bind(2, replace_all(hit.payload, quoted(old_id), quoted(new_id)))
        .bind(3, hit.id);
    if (auto done = upd->run(); !done) return done;
  }
  return {};
}

// Rewrites `lines_json` of the business's rows of `table` keyed by `key`.
db::Result<void> rewrite_lines(db::Connection& conn, std::string_view table, std::string_view key,
                               std::string_view business_id, std::string_view old_id, std::string_view new_id,
                               const std::string& pattern) {
  // `table` and `key` are fixed names from this file, never outside input.
  std::string select = "SELECT " + std::string(key) + ", lines_json FROM " + std::string(table) +
                       " WHERE business_id = ?1 AND lines_json LIKE ?2";
  std::string update = "UPDATE " + std::string(table) + " SET lines_json = ?1 WHERE business_id = ?2 AND " +
                       std::string(key) + " = ?3";
  auto sel = conn.prepare(select);
  if (!sel) return std::unexpected(sel.error());
  sel->bind(1, business_id).bind(2, pattern);
  std::vector<std::pair<std::string, std::string>> hits;
  while (true) {
    auto row = sel->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    hits.emplace_back(sel->text(0), sel->text(1));
  }
  auto upd = conn.prepare(update);
  if (!upd) return std::unexpected(upd.error());
  // The key was read as text and is bound as text, which fits because both tables handled here
  // have a TEXT primary key.
  for (const auto& [row_key, lines] : hits) {
    upd->reset();
    upd->bind(1, replace_all(lines, quoted(old_id), quoted(new_id))).bind(2, business_id).bind(3, row_key);
    if (auto done = upd->run(); !done) return done;
  }
  return {};
}

db::Result<void> remap_in_transaction(db::Connection& conn, std::string_view business_id, std::string_view old_id,
                                      std::string_view new_id, const std::optional<Json>& entity,
                                      std::string_view now) {
  // For old id local-prod-7 the meta key is "id_map:local-prod-7" and the value is the new id.
  // Writing it again overwrites the value.
  if (auto done = db::set_meta(conn, "id_map:" + std::string(old_id), std::string(new_id)); !done) return done;
  // This has to come before the rename, since the lookup goes by the old id.
  auto thumb = data_thumbnail(conn, business_id, old_id).value_or(std::nullopt);
  // Runs for customer ids too, where it matches nothing. For products it must precede
  // remap_catalog_row, which addresses the row by the new id.
  if (auto done = exec_bound(conn, "UPDATE products SET id = ?1 WHERE business_id = ?2 AND id = ?3", new_id,
                             business_id, old_id);
      !done) {
    return done;
  }
  if (auto done = remap_catalog_row(conn, business_id, old_id, new_id, entity, thumb); !done) return done;
  {
    // The kind is left out of the condition, so overrides of every kind under the old id go.
    auto st = conn.prepare("DELETE FROM local_overrides WHERE business_id = ?1 AND entity_id = ?2");
    if (!st) return std::unexpected(st.error());
    st->bind(1, business_id).bind(2, old_id);
    if (auto done = st->run(); !done) return done;
  }
  std::string pattern = "%" + std::string(old_id) + "%";
  if (auto done = rewrite_outbox(conn, business_id, old_id, new_id, pattern); !done) return done;
  if (auto done = rewrite_lines(conn, "sales", "client_ref", business_id, old_id, new_id, pattern); !done) return done;
  if (auto done = rewrite_lines(conn, "held_sales", "id", business_id, old_id, new_id, pattern); !done) return done;
  auto queued = queued_sale_qty_for_product(conn, business_id, new_id);
  if (!queued) return std::unexpected(queued.error());
  // Applies only when a server record came in; a row that was merely renamed keeps its quantity.
  // With 10 available and 3 queued the row ends at 7. Products that don't track stock are left
  // alone.
  if (entity && *queued >= 1) {
    auto st = conn.prepare(
        "UPDATE products SET available_qty = available_qty - ?1 WHERE business_id = ?2 AND id = ?3"
        " AND track_stock = 1");
    if (!st) return std::unexpected(st.error());
    st->bind(1, *queued).bind(2, business_id).bind(3, new_id);
    if (auto done = st->run(); !done) return done;
  }
  (void)db::set_meta(conn, "last_local_write_at", std::string(now));
  // The time stamp above is best effort: its failure does not undo the remap.
  return {};
}

}  // namespace

db::Result<void> remap_provisional_id(db::Connection& conn, std::string_view business_id, std::string_view old_id,
                                      std::string_view new_id, const std::optional<Json>& entity,
                                      std::string_view now) {
  // An empty old id would turn the LIKE pattern into "%%", which matches every non-null text, and
  // equal ids leave nothing to do. Both count as success without opening a transaction.
  if (old_id.empty() || new_id.empty() || old_id == new_id) return {};
  auto tx = db::Transaction::begin(conn);
  if (!tx) return std::unexpected(tx.error());
  if (auto done = remap_in_transaction(conn, business_id, old_id, new_id, entity, now); !done) return done;
  return tx->commit();
}

}  // namespace vek_core::catalog
