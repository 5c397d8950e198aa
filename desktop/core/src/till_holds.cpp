/*
 * Parks a cart as one row in held_sales and brings it back later. hold prices the cart against the
 * catalog and writes the row, holds lists a business's rows from oldest to newest, and take_hold
 * searches that list and deletes the row it hands back. The cart lines travel through the table as
 * JSON text, written by cart_lines_text and read back by read_cart_lines_text.
 */
#include <fmt/format.h>

#include "row_reader.h"
#include "vek_core/catalog.h"
#include "vek_core/random.h"
#include "vek_core/till.h"
#include "vek_core/unicode.h"

namespace vek_core::till {
namespace {

constexpr size_t kLabelChars = 60;

db::Result<HeldSale> row_held(const db::Statement& row) {
  strict::RowReader r(row);
  HeldSale held;
  held.id = r.text(0);
  held.label = r.text(1);
  held.customer_name = r.opt_text(2);
  std::string lines = r.text(3);
  held.total_minor = r.int64(4);
  held.currency = r.text(5);
  held.created_at = r.text(6);
  // The getters hand back plain values, so a bad column shows up only here. Check it before using
  // the fields.
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  // A damaged lines_json gives an empty cart instead of an error, so the hold still shows with its
  // label and total.
  held.lines = read_cart_lines_text(lines);
  return held;
}

}  // namespace

std::expected<HeldSale, TillError> hold(db::Connection& conn, std::string_view business_id, std::string_view label,
                                        const std::optional<std::string>& customer_name,
                                        const std::vector<CartLine>& lines, std::string_view now) {
  if (lines.empty()) return std::unexpected(TillError::empty());
  auto lookup = catalog::ProductLookup::prepare(conn);
  if (!lookup) return std::unexpected(TillError::db(lookup.error().text()));
  HeldSale held;
  // 128 bits leave room to add many line amounts, each up to the int64 limit. Clamping once at the
  // end lets large positive and negative amounts cancel first.
  __int128 total = 0;
  bool first = true;
  // Parking only prices the lines; the charge checks them in full later.
  for (const CartLine& line : lines) {
    auto found = lookup->find(business_id, line.product_id);
    if (!found) return std::unexpected(TillError::db(found.error().text()));
    // The outer result reports a database failure, the inner one a product that isn't there.
    // Either ends the call before anything is written.
    if (!*found) return std::unexpected(TillError::unknown_product(line.product_id));
    const catalog::Product& p = **found;
    // A price set on the line wins over the catalog price, even when it is zero.
    total += line_amount(line.unit_price_minor.value_or(p.price_minor), line.qty, p.unit_scale);
    if (first) held.currency = p.currency;
    first = false;
  }
  held.total_minor = saturate(total);
  held.id = "hold-" + random::uuid_v4();
  // The name is trimmed before the label is built because the label may fall back to it: a blank
  // label with customer " Ana " is stored as "Ana". A blank name stays unset.
  if (customer_name) {
    std::string_view t = unicode::trim(*customer_name);
    if (!t.empty()) held.customer_name = std::string(t);
  }
  held.label = std::string(unicode::take_chars(unicode::trim(label), kLabelChars));
  if (held.label.empty()) held.label = held.customer_name.value_or("Held ticket");
  held.lines = lines;
  held.created_at = std::string(now);

  auto st = conn.prepare(
      "INSERT INTO held_sales (id, business_id, label, customer_name, lines_json, total_minor, currency, created_at)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  if (!st) return std::unexpected(TillError::db(st.error().text()));
  st->bind(1, held.id)
      .bind(2, business_id)
      .bind(3, held.label)
      .bind(4, held.customer_name)
      .bind(5, cart_lines_text(held.lines))
      .bind(6, held.total_minor)
      .bind(7, held.currency)
      .bind(8, held.created_at);
  if (auto done = st->run(); !done) return std::unexpected(TillError::db(done.error().text()));
  return held;
}

db::Result<std::vector<HeldSale>> holds(db::Connection& conn, std::string_view business_id) {
  auto st = conn.prepare(
      "SELECT id, label, customer_name, lines_json, total_minor, currency, created_at FROM held_sales"
      " WHERE business_id = ?1 ORDER BY created_at ASC");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  std::vector<HeldSale> out;
  while (true) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    // A false value inside a good result means there are no more rows.
    if (!*row) return out;
    auto held = row_held(*st);
    if (!held) return std::unexpected(held.error());
    out.push_back(std::move(*held));
  }
}

// An id that isn't found gives an empty optional, not an error. The search goes through holds, so
// one row that fails to read fails this call too.
db::Result<std::optional<HeldSale>> take_hold(db::Connection& conn, std::string_view business_id,
                                              std::string_view id) {
  auto all = holds(conn, business_id);
  if (!all) return std::unexpected(all.error());
  for (HeldSale& held : *all) {
    if (held.id != id) continue;
    auto st = conn.prepare("DELETE FROM held_sales WHERE business_id = ?1 AND id = ?2");
    if (!st) return std::unexpected(st.error());
    st->bind(1, business_id).bind(2, id);
    // The sale is returned only after its row is deleted; otherwise the same ticket could be
    // resumed and still be on the list.
    if (auto done = st->run(); !done) return std::unexpected(done.error());
    return std::optional<HeldSale>(std::move(held));
  }
  return std::optional<HeldSale>();
}

}  // namespace vek_core::till
