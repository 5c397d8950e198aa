/*
 * Reads products, customers, money locations and stored API snapshots of one business from SQLite
 * and turns the first three into JSON. The list queries bind the business id and hand the
 * statement to `collect`, which steps it and maps each row through a `RowReader`. Column values
 * are taken by position, so a SELECT list and its mapper must change together. Single products go
 * through `ProductLookup`, which reuses one statement across calls. Two small helpers at the end
 * pull values out of JSON objects.
 */
#include "vek_core/catalog.h"

#include <limits>

#include "catalog_rows.h"
#include "row_reader.h"

namespace vek_core::catalog {
namespace {

using json::Json;
using json::OrderedJson;

using json::opt;

// The order is fixed by `row_product`, which reads these thirteen columns as indexes 0 to 12. Add
// new columns at the end, or renumber the reads there.
const char* const kProductColumns =
    "id, name, category, price_minor, currency, sku, barcode, unit_label, track_stock, available_qty, "
    "image_thumb_url, unit, unit_scale";

// Runs a prepared query and maps every row with `read`; the first failure ends it.
template <class T, class Read>
db::Result<std::vector<T>> collect(db::Statement& st, Read read) {
  // No rows gives an empty vector, not an error. When a step or a mapping fails, the rows gathered
  // so far are discarded with it.
  std::vector<T> out;
  while (true) {
    auto row = st.step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return out;
    auto item = read(st);
    if (!item) return std::unexpected(item.error());
    out.push_back(std::move(*item));
  }
}

}  // namespace

// Each key is set on every call, so an optional field without a value still has its key in the
// object.
OrderedJson to_json(const Product& p) {
  OrderedJson o = OrderedJson::object();
  o["id"] = p.id;
  o["name"] = p.name;
  o["category"] = opt(p.category);
  o["price_minor"] = p.price_minor;
  o["currency"] = p.currency;
  o["sku"] = opt(p.sku);
  o["barcode"] = opt(p.barcode);
  o["unit_label"] = opt(p.unit_label);
  o["track_stock"] = p.track_stock;
  o["available_qty"] = p.available_qty;
  o["image_thumb_url"] = opt(p.image_thumb_url);
  o["unit"] = p.unit;
  o["unit_scale"] = p.unit_scale;
  return o;
}

OrderedJson to_json(const Customer& c) {
  OrderedJson o = OrderedJson::object();
  o["id"] = c.id;
  o["name"] = c.name;
  o["phone"] = opt(c.phone);
  o["credit_balance_minor"] = c.credit_balance_minor;
  return o;
}

OrderedJson to_json(const MoneyLocation& m) {
  OrderedJson o = OrderedJson::object();
  o["id"] = m.id;
  o["type"] = m.type;
  o["label"] = m.label;
  o["currency"] = m.currency;
  o["balance_minor"] = m.balance_minor;
  return o;
}

// The reads return plain values and report no error themselves; `finish` does that once for the
// whole row, so `p` must not be handed out before it succeeds.
db::Result<Product> row_product(const db::Statement& row) {
  strict::RowReader r(row);
  Product p;
  p.id = r.text(0);
  p.name = r.text(1);
  p.category = r.opt_text(2);
  p.price_minor = r.int64(3);
  p.currency = r.text(4);
  p.sku = r.opt_text(5);
  p.barcode = r.opt_text(6);
  p.unit_label = r.opt_text(7);
  // Any non-zero integer counts as true.
  p.track_stock = r.int64(8) != 0;
  p.available_qty = r.int64(9);
  p.image_thumb_url = r.opt_text(10);
  p.unit = r.text(11);
  p.unit_scale = r.int64(12);
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return p;
}

db::Result<ProductLookup> ProductLookup::prepare(db::Connection& conn) {
  // Built on the first call and reused afterwards, as the text never varies; ids are bound as
  // parameters.
  static const std::string sql =
      std::string("SELECT ") + kProductColumns + " FROM products WHERE business_id = ?1 AND id = ?2 AND is_active = 1";
  auto st = conn.cached(sql);
  if (!st) return std::unexpected(st.error());
  return ProductLookup(std::move(*st));
}

// An unknown id, another business's product and an inactive one all give a successful result
// holding no product.
db::Result<std::optional<Product>> ProductLookup::find(std::string_view business_id, std::string_view product_id) {
  // An earlier call may have returned without resetting, on an error or when no row was found, and
  // SQLite refuses to bind to a statement that is still in progress.
  st_->reset();
  st_->bind(1, business_id).bind(2, product_id);
  auto row = st_->step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<Product>();
  auto p = row_product(*st_);
  // The row has to be read before this, since a reset discards it. Resetting ahead of the error
  // check ends the read on both outcomes, so a kept lookup doesn't hold it open.
  st_->reset();
  if (!p) return std::unexpected(p.error());
  return std::optional<Product>(std::move(*p));
}

// Suits a single lookup; for many products, keep one `ProductLookup` and call `find` repeatedly.
db::Result<std::optional<Product>> product(db::Connection& conn, std::string_view business_id,
                                           std::string_view product_id) {
  auto lookup = ProductLookup::prepare(conn);
  if (!lookup) return std::unexpected(lookup.error());
  return lookup->find(business_id, product_id);
}

db::Result<std::vector<Product>> products(db::Connection& conn, std::string_view business_id) {
  // `coalesce` puts products with a NULL category into the same group as those with an empty one,
  // sorted together by name; otherwise the NULLs would form a group of their own.
  auto st = conn.prepare(std::string("SELECT ") + kProductColumns +
                         " FROM products WHERE business_id = ?1 AND is_active = 1"
                         " ORDER BY lower(coalesce(category, '')), lower(name)");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  return collect<Product>(*st, row_product);
}

// Unlike products, customers have no active filter, so all rows of the business are returned.
db::Result<std::vector<Customer>> customers(db::Connection& conn, std::string_view business_id) {
  auto st = conn.prepare(
      "SELECT id, name, phone, credit_balance_minor FROM customers WHERE business_id = ?1 ORDER BY lower(name)");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  return collect<Customer>(*st, [](const db::Statement& row) -> db::Result<Customer> {
    strict::RowReader r(row);
    // Filled by position: the SELECT columns and the member order of `Customer` must agree.
    Customer c{r.text(0), r.text(1), r.opt_text(2), r.int64(3)};
    if (auto done = r.finish(); !done) return std::unexpected(done.error());
    return c;
  });
}

// Locations with equal `sort_order` come in no guaranteed order.
db::Result<std::vector<MoneyLocation>> locations(db::Connection& conn, std::string_view business_id) {
  auto st = conn.cached(
      "SELECT id, type, label, currency, balance_minor FROM money_locations WHERE business_id = ?1"
      " ORDER BY sort_order");
  if (!st) return std::unexpected(st.error());
  (*st)->bind(1, business_id);
  return collect<MoneyLocation>(**st, [](const db::Statement& row) -> db::Result<MoneyLocation> {
    strict::RowReader r(row);
    MoneyLocation m{r.text(0), r.text(1), r.text(2), r.text(3), r.int64(4)};
    if (auto done = r.finish(); !done) return std::unexpected(done.error());
    return m;
  });
}

db::Result<std::vector<std::pair<std::string, Json>>> snapshots(db::Connection& conn,
                                                                std::string_view business_id) {
  auto st = conn.prepare("SELECT path, data_json FROM api_snapshots WHERE business_id = ?1 ORDER BY path");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  using Entry = std::pair<std::string, Json>;
  return collect<Entry>(*st, [](const db::Statement& row) -> db::Result<Entry> {
    strict::RowReader r(row);
    std::string path = r.text(0);
    std::string data = r.text(1);
    if (auto done = r.finish(); !done) return std::unexpected(done.error());
    auto value = json::parse_value(data);
    // Text that doesn't parse as JSON becomes null and its path is kept, so one bad snapshot
    // doesn't fail the whole list.
    return Entry{std::move(path), value ? std::move(*value) : Json(nullptr)};
  });
}

// Gives none alike for a non-object, a missing key, a value that isn't a string and an empty
// string, so a returned text is never empty.
std::optional<std::string> s(const Json& v, std::string_view key) {
  if (!v.is_object()) return std::nullopt;
  auto it = v.find(key);
  if (it == v.end() || !it->is_string()) return std::nullopt;
  const std::string& text = it->get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  return text;
}

// Reads one fixed key, and callers can't tell a missing balance from a balance of 0.
int64_t i(const Json& v) { return rows::int_member(v, "credit_balance_minor").value_or(0); }

}  // namespace vek_core::catalog
