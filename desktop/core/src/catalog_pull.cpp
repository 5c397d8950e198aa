/*
 * Turns a pulled snapshot into typed rows and brings the local product, location and customer
 * tables in line with it inside one transaction. The rows are filtered and the products sorted
 * before the database is touched. The apply then plans product changes against the stored rows,
 * writes the differences, rewrites locations, syncs customers, and lays local overrides and then
 * queued sales on top. Last, it compares the touched products with their earlier state to report
 * which listed ones changed. Single-row writes use the same JSON parsing as the pull, so both
 * store rows of the same shape.
 */
#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "catalog_rows.h"
#include "vek_core/catalog.h"

namespace vek_core::catalog {

namespace rows {

using json::Json;

// Gives a value only for a JSON integer that fits int64_t. The number 12.5 and the string "12"
// give nullopt, and so does an unsigned 9223372036854775808, which the cast would otherwise turn
// negative.
std::optional<int64_t> int_member(const Json& v, std::string_view key) {
  if (!v.is_object()) return std::nullopt;
  auto it = v.find(key);
  if (it == v.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned()) {
    uint64_t u = it->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  return it->get<int64_t>();
}

// A missing member and one of another type both give nullopt, so the caller picks the default:
// product_row takes false for track_stock and true for is_active.
std::optional<bool> bool_member(const Json& v, std::string_view key) {
  if (!v.is_object()) return std::nullopt;
  auto it = v.find(key);
  if (it == v.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

bool has_member(const Json& v, std::string_view key) { return v.is_object() && v.contains(key); }

// Only an unreadable id rejects the product; the other fields fall back to a default or stay
// empty. category_fallback admits the plain "category" member as the last choice: the pull passes
// false, single-row writes pass true.
std::optional<ProductRow> product_row(const Json& obj, bool category_fallback) {
  auto id = s(obj, "id");
  if (!id) return std::nullopt;
  ProductRow row;
  row.id = std::move(*id);
  row.name = s(obj, "name").value_or("Unnamed");
  row.category = s(obj, "category_label");
  if (!row.category) row.category = s(obj, "category_name");
  if (!row.category && category_fallback) row.category = s(obj, "category");
  row.price_minor = int_member(obj, "price_minor").value_or(0);
  auto currency = obj.find("currency");
  row.currency = (currency != obj.end() && currency->is_string()) ? currency->get<std::string>() : "";
  row.sku = s(obj, "sku");
  row.barcode = s(obj, "barcode");
  row.unit_label = s(obj, "unit_label");
  row.track_stock = bool_member(obj, "track_stock").value_or(false);
  row.available_qty = available_qty(obj);
  row.image_thumb_url = s(obj, "image_thumb_url");
  row.is_active = bool_member(obj, "is_active").value_or(true);
  // stored_equals compares this text too, so an unchanged product has to serialise to the same
  // text on each pull, or its row would be rewritten every time.
  row.raw_json = json::dump_sorted(obj);
  row.unit = s(obj, "unit").value_or("each");
  auto scale = int_member(obj, "unit_scale");
  // A missing, zero or negative scale becomes 1, so the stored scale is at least 1.
  row.unit_scale = (scale && *scale > 0) ? *scale : 1;
  return row;
}

// The numbers follow the placeholders of the insert and update statements, while kProductSelect
// returns the same fields one position lower: unit_scale is ?16 here and column 15 there. A new
// column therefore has to be added to those statements, to read_stored_product and stored_equals,
// and to the ON CONFLICT list in write_product_row.
void bind_product(db::Statement& st, std::string_view business_id, const ProductRow& row) {
  st.bind(1, row.id)
      .bind(2, business_id)
      .bind(3, row.name)
      .bind(4, row.category)
      .bind(5, row.price_minor)
      .bind(6, row.currency)
      .bind(7, row.sku)
      .bind(8, row.barcode)
      .bind(9, row.unit_label)
      .bind(10, static_cast<int64_t>(row.track_stock ? 1 : 0))
      .bind(11, row.available_qty)
      .bind(12, row.image_thumb_url)
      .bind(13, static_cast<int64_t>(row.is_active ? 1 : 0))
      .bind(14, row.raw_json)
      .bind(15, row.unit)
      .bind(16, row.unit_scale);
}

std::optional<CustomerRow> customer_row(const Json& obj) {
  auto id = s(obj, "id");
  if (!id) return std::nullopt;
  CustomerRow row;
  row.id = std::move(*id);
  auto name = obj.find("name");
  row.name = (name != obj.end() && name->is_string()) ? name->get<std::string>() : "";
  row.phone = s(obj, "phone");
  row.credit_balance_minor = i(obj);
  row.credit_limit_minor = int_member(obj, "credit_limit_minor");
  // Only an explicit false counts. An empty optional does not equal false, so a customer without
  // is_active stays active.
  row.inactive = bool_member(obj, "is_active") == false;
  return row;
}

}  // namespace rows

namespace {

using json::Json;

constexpr __int128 kMax = std::numeric_limits<int64_t>::max();
constexpr __int128 kMin = std::numeric_limits<int64_t>::min();

// Callers add up in 128 bits and narrow here, so a total outside the int64_t range stops at the
// limit instead of wrapping: 9223372036854775807 + 1 gives 9223372036854775807.
int64_t clamp(__int128 v) { return static_cast<int64_t>(v > kMax ? kMax : (v < kMin ? kMin : v)); }

const char* const kLocationInsert =
    "INSERT INTO money_locations (id, business_id, type, label, currency, balance_minor, branch_id, sort_order) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

// Callers append their own ORDER BY or WHERE. The columns are read by number, so their order is
// fixed by read_stored_product and stored_equals.
const char* const kProductSelect =
    "SELECT id, business_id, name, category, price_minor, currency, sku, barcode, unit_label, track_stock, "
    "available_qty, image_thumb_url, is_active, raw_json, unit, unit_scale FROM products";

// Same placeholders as `rows::kProductInsert`, so `bind_product` serves both.
const char* const kProductUpdate =
    "UPDATE products SET business_id = ?2, name = ?3, category = ?4, price_minor = ?5, currency = ?6, sku = ?7,"
    " barcode = ?8, unit_label = ?9, track_stock = ?10, available_qty = ?11, image_thumb_url = ?12,"
    " is_active = ?13, raw_json = ?14, unit = ?15, unit_scale = ?16 WHERE id = ?1";

const char* const kCustomerSelect =
    "SELECT id, business_id, name, phone, credit_balance_minor, credit_limit_minor FROM customers";

const char* const kCustomerInsert =
    "INSERT INTO customers (id, business_id, name, phone, credit_balance_minor, credit_limit_minor) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// Numbered like kCustomerInsert, which lets bind_customer fill either statement.
const char* const kCustomerUpdate =
    "UPDATE customers SET business_id = ?2, name = ?3, phone = ?4, credit_balance_minor = ?5,"
    " credit_limit_minor = ?6 WHERE id = ?1";

db::Result<void> run_sql(db::Connection& conn, std::string_view sql) {
  auto st = conn.prepare(sql);
  if (!st) return std::unexpected(st.error());
  return st->run();
}

// A stored product row and the business it belongs to.
struct StoredProduct {
  std::string business_id;
  ProductRow row;
};

// Copies the current row into a value of its own, so the result can be kept after the statement is
// stepped or reset.
StoredProduct read_stored_product(const db::Statement& st) {
  StoredProduct p;
  p.row.id = st.text(0);
  p.business_id = st.text(1);
  p.row.name = st.text(2);
  p.row.category = st.opt_text(3);
  p.row.price_minor = st.int64(4);
  p.row.currency = st.text(5);
  p.row.sku = st.opt_text(6);
  p.row.barcode = st.opt_text(7);
  p.row.unit_label = st.opt_text(8);
  p.row.track_stock = st.int64(9) != 0;
  p.row.available_qty = st.int64(10);
  p.row.image_thumb_url = st.opt_text(11);
  p.row.is_active = st.int64(12) != 0;
  p.row.raw_json = st.text(13);
  p.row.unit = st.text(14);
  p.row.unit_scale = st.int64(15);
  return p;
}

// Stored rows kept for comparing with what the apply leaves, by id.
using StoredProducts = std::unordered_map<std::string, StoredProduct>;

// True when the till's product list shows the row.
bool listed(const StoredProduct* p, std::string_view business_id) {
  return p != nullptr && p->business_id == business_id && p->row.is_active;
}

// The fields the till's list shows, beyond its order (name, category).
bool shown_fields_differ(const ProductRow& a, const ProductRow& b) {
  // raw_json is left out, so a product whose JSON changed only in a member not compared here is
  // rewritten but not reported. Name, category and the active flag are checked separately in
  // compare_changed.
  return a.price_minor != b.price_minor || a.currency != b.currency || a.sku != b.sku || a.barcode != b.barcode ||
         a.unit_label != b.unit_label || a.track_stock != b.track_stock || a.available_qty != b.available_qty ||
         a.image_thumb_url != b.image_thumb_url || a.unit != b.unit || a.unit_scale != b.unit_scale;
}

// NULL matches only an absent value, which keeps it apart from an empty text: a NULL column
// against "" counts as a difference.
bool same_text(const db::Statement& st, int column, const std::optional<std::string>& want) {
  if (st.is_null(column)) return !want;
  return want && st.text_view(column) == *want;
}

// The stored row at the statement (`kProductSelect` columns) equals `row`
// written for `business_id`; read in place, as nearly every row does.
bool stored_equals(const db::Statement& st, std::string_view business_id, const ProductRow& row) {
  return st.text_view(1) == business_id && st.text_view(2) == row.name && same_text(st, 3, row.category) &&
         st.int64(4) == row.price_minor && st.text_view(5) == row.currency && same_text(st, 6, row.sku) &&
         same_text(st, 7, row.barcode) && same_text(st, 8, row.unit_label) &&
         (st.int64(9) != 0) == row.track_stock && st.int64(10) == row.available_qty &&
         same_text(st, 11, row.image_thumb_url) && (st.int64(12) != 0) == row.is_active &&
         st.text_view(13) == row.raw_json && st.text_view(14) == row.unit && st.int64(15) == row.unit_scale;
}

// What the product apply will write, found by walking the stored rows and the
// pulled rows (both by id) side by side.
struct ProductPlan {
  std::vector<size_t> inserts;         // indexes into the pulled rows
  std::vector<size_t> updates;         // indexes into the pulled rows
  std::vector<std::string> deletes;    // stored ids the pull no longer has
  bool list_changed = false;           // a listed product added or removed
  StoredProducts before;               // stored rows that may change: updated or laid over
};

// Both sides must be in ascending id order. With stored a, b, d and pulled a, c, d, the walk
// compares a, marks b for deletion, adds c as new once it reaches d, then compares d. Nothing is
// written here, so the saved rows show the state before the apply.
db::Result<ProductPlan> plan_products(db::Connection& conn, std::string_view business_id,
                                      const std::vector<ProductRow>& rows,
                                      const std::unordered_set<std::string>& laid_over) {
  // The query has no business filter. A row left from another business is updated to this one when
  // the pull has its id, and deleted when it does not.
  auto st = conn.prepare(std::string(kProductSelect) + " ORDER BY id");
  if (!st) return std::unexpected(st.error());
  ProductPlan plan;
  size_t next = 0;
  auto add_new = [&](size_t n) {
    plan.inserts.push_back(n);
    // A new inactive product does not appear in the till's list, so it leaves the flag alone.
    if (rows[n].is_active) plan.list_changed = true;
  };
  while (true) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    std::string_view id = st->text_view(0);
    while (next < rows.size() && rows[next].id < id) add_new(next++);
    bool kept = next < rows.size() && rows[next].id == id;
    bool equal = kept && stored_equals(*st, business_id, rows[next]);
    // A row equal to the pull needs no write, but overrides or queued sales may still change it
    // later in the apply. Its present state is saved for compare_changed in that case too.
    if (!equal || laid_over.contains(std::string(id))) {
      StoredProduct stored = read_stored_product(*st);
      if (!kept && listed(&stored, business_id)) plan.list_changed = true;
      std::string key = stored.row.id;
      plan.before.emplace(std::move(key), std::move(stored));
    }
    // `next` is not advanced here: the pulled row it points at, if there is one, has a greater id
    // and is still to be matched with a later stored row.
    if (!kept) {
      plan.deletes.emplace_back(id);
      continue;
    }
    if (!equal) plan.updates.push_back(next);
    ++next;
  }
  // The rest are new, and a repeated id is inserted again so that it fails as
  // it would in an empty table: a malformed pull changes nothing.
  while (next < rows.size()) add_new(next++);
  return plan;
}

// Each statement is prepared once and reused through reset and bind. The first failing write is
// returned at once, and apply then returns without committing.
db::Result<void> run_product_writes(db::Connection& conn, std::string_view business_id,
                                    const std::vector<ProductRow>& rows, const ProductPlan& plan) {
  auto remove = conn.prepare("DELETE FROM products WHERE id = ?1");
  if (!remove) return std::unexpected(remove.error());
  for (const std::string& id : plan.deletes) {
    remove->reset();
    remove->bind(1, id);
    if (auto done = remove->run(); !done) return done;
  }
  auto update = conn.prepare(kProductUpdate);
  if (!update) return std::unexpected(update.error());
  for (size_t n : plan.updates) {
    update->reset();
    rows::bind_product(*update, business_id, rows[n]);
    if (auto done = update->run(); !done) return done;
  }
  auto insert = conn.prepare(rows::kProductInsert);
  if (!insert) return std::unexpected(insert.error());
  for (size_t n : plan.inserts) {
    insert->reset();
    rows::bind_product(*insert, business_id, rows[n]);
    if (auto done = insert->run(); !done) return done;
  }
  return {};
}

// An empty optional means that no row has this id, while an error means the query failed. The
// reset at the start lets one prepared statement serve a whole loop of ids.
db::Result<std::optional<StoredProduct>> stored_product(db::Statement& st, std::string_view id) {
  st.reset();
  st.bind(1, id);
  auto row = st.step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<StoredProduct>();
  return read_stored_product(st);
}

// Ids of products the local overrides or the queued sales may change.
db::Result<std::unordered_set<std::string>> laid_over_ids(db::Connection& conn, std::string_view business_id);

// Compares the rows the apply may have changed with how they were before it.
db::Result<Applied> compare_changed(db::Connection& conn, std::string_view business_id, const ProductPlan& plan,
                                    const std::vector<ProductRow>& rows,
                                    const std::unordered_set<std::string>& laid_over) {
  Applied out;
  // Every early return of `out` leaves changed_products at its default. That happens when a listed
  // product appears, disappears, or changes name or category, since a set of single-row changes
  // would not describe the new membership or order of the list.
  if (plan.list_changed) return out;
  // Laid-over ids are checked along with the updated ones, and the comparison is of end results.
  // Say the server has 10 and a queued sale of 3 left 7 stored: the apply writes 10, subtracts 3
  // again and ends at 7, so the product is not reported although it was written.
  std::unordered_set<std::string> ids = laid_over;
  for (size_t n : plan.updates) ids.insert(rows[n].id);
  auto st = conn.prepare(std::string(kProductSelect) + " WHERE id = ?1");
  if (!st) return std::unexpected(st.error());
  std::vector<std::string> changed;
  for (const std::string& id : ids) {
    auto after = stored_product(*st, id);
    if (!after) return std::unexpected(after.error());
    auto it = plan.before.find(id);
    // An id may have no earlier row, for instance when a queued sale names a product that was not
    // stored. The null pointer then counts as not listed.
    const StoredProduct* was = it == plan.before.end() ? nullptr : &it->second;
    const StoredProduct* now = *after ? &**after : nullptr;
    bool was_listed = listed(was, business_id);
    if (was_listed != listed(now, business_id)) return out;
    if (!was_listed) continue;
    // Both pointers are non-null from here on: `was` is listed, and `now` has the same listed
    // state.
    if (was->row.name != now->row.name || was->row.category != now->row.category) return out;
    if (shown_fields_differ(was->row, now->row)) changed.push_back(id);
  }
  // The ids come out of an unordered set, so sorting is what gives the result a fixed order.
  std::sort(changed.begin(), changed.end());
  out.changed_products = std::move(changed);
  return out;
}

// Locations are not compared like products and customers: the whole table is emptied, whatever the
// business, and filled anew. An empty list leaves it empty.
db::Result<void> write_locations(db::Connection& conn, std::string_view business_id,
                                 const std::vector<LocationRow>& rows) {
  if (auto done = run_sql(conn, "DELETE FROM money_locations"); !done) return done;
  auto st = conn.prepare(kLocationInsert);
  if (!st) return std::unexpected(st.error());
  for (const LocationRow& row : rows) {
    st->reset();
    st->bind(1, row.id)
        .bind(2, business_id)
        .bind(3, row.type)
        .bind(4, row.label)
        .bind(5, row.currency)
        .bind(6, row.balance_minor)
        .bind(7, row.branch_id)
        .bind(8, row.sort_order);
    if (auto done = st->run(); !done) return done;
  }
  return {};
}

struct StoredCustomer {
  std::string business_id;
  CustomerRow row;
};

// Reads the customers of all businesses, so that write_customers can take over or remove rows left
// from another one.
db::Result<std::unordered_map<std::string, StoredCustomer>> stored_customers(db::Connection& conn) {
  auto st = conn.prepare(kCustomerSelect);
  if (!st) return std::unexpected(st.error());
  std::unordered_map<std::string, StoredCustomer> out;
  while (true) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return out;
    StoredCustomer c;
    c.row.id = st->text(0);
    c.business_id = st->text(1);
    c.row.name = st->text(2);
    c.row.phone = st->opt_text(3);
    c.row.credit_balance_minor = st->int64(4);
    c.row.credit_limit_minor = st->opt_int64(5);
    std::string id = c.row.id;
    out.emplace(std::move(id), std::move(c));
  }
}

void bind_customer(db::Statement& st, std::string_view business_id, const CustomerRow& row) {
  st.bind(1, row.id)
      .bind(2, business_id)
      .bind(3, row.name)
      .bind(4, row.phone)
      .bind(5, row.credit_balance_minor)
      .bind(6, row.credit_limit_minor);
}

// Customers the server marks inactive are left out of the till.
db::Result<void> write_customers(db::Connection& conn, std::string_view business_id,
                                 const std::vector<CustomerRow>& rows) {
  auto before = stored_customers(conn);
  if (!before) return std::unexpected(before.error());
  auto insert = conn.prepare(kCustomerInsert);
  if (!insert) return std::unexpected(insert.error());
  auto update = conn.prepare(kCustomerUpdate);
  if (!update) return std::unexpected(update.error());
  // Holds views into the ids of `rows`, so `rows` must stay unchanged while it is in use. Inactive
  // customers are skipped before they are added, which is why the delete loop below removes their
  // stored rows.
  std::unordered_set<std::string_view> seen;
  for (const CustomerRow& row : rows) {
    if (row.inactive) continue;
    bool repeated = !seen.insert(row.id).second;
    auto it = before->find(row.id);
    db::Statement* st = nullptr;
    // A repeated id goes to the plain INSERT on purpose: the table already has that id, so the
    // unique constraint fails the whole apply. This holds even when the first occurrence matched
    // its stored row and needed no write.
    if (repeated || it == before->end()) {
      st = &*insert;
    } else if (it->second.business_id != business_id || !(it->second.row == row)) {
      st = &*update;
    }
    if (st == nullptr) continue;
    st->reset();
    bind_customer(*st, business_id, row);
    if (auto done = st->run(); !done) return done;
  }
  auto remove = conn.prepare("DELETE FROM customers WHERE id = ?1");
  if (!remove) return std::unexpected(remove.error());
  for (const auto& [id, stored] : *before) {
    if (seen.contains(id)) continue;
    remove->reset();
    remove->bind(1, id);
    if (auto done = remove->run(); !done) return done;
  }
  return {};
}

// The order of steps matters. The laid-over ids and the plan are read before the first write,
// because the plan keeps the earlier state. Overrides come before queued sales, because replaying
// a product override sets available_qty anew: with an override of 8 and a queued 3 the result is
// 5, while the reverse order would leave 8 and lose the sale.
db::Result<Applied> apply_in_transaction(db::Connection& conn, std::string_view business_id,
                                         const PreparedCatalog& rows, std::string_view pulled_at) {
  auto laid_over = laid_over_ids(conn, business_id);
  if (!laid_over) return std::unexpected(laid_over.error());
  auto plan = plan_products(conn, business_id, rows.products, *laid_over);
  if (!plan) return std::unexpected(plan.error());
  if (auto done = run_product_writes(conn, business_id, rows.products, *plan); !done) {
    return std::unexpected(done.error());
  }
  if (auto done = write_locations(conn, business_id, rows.locations); !done) return std::unexpected(done.error());
  if (auto done = write_customers(conn, business_id, rows.customers); !done) return std::unexpected(done.error());
  if (auto done = reapply_local_overrides(conn, business_id); !done) return std::unexpected(done.error());
  if (auto done = reapply_queued_sales(conn, business_id); !done) return std::unexpected(done.error());
  if (auto done = db::set_meta(conn, "catalog_business_id", std::string(business_id)); !done) {
    return std::unexpected(done.error());
  }
  if (auto done = db::set_meta(conn, "last_pull_at", std::string(pulled_at)); !done) {
    return std::unexpected(done.error());
  }
  // Comes last so that it sees the rows with overrides and queued sales already laid over them.
  return compare_changed(conn, business_id, *plan, rows.products, *laid_over);
}

// Calls `each(product_id, qty)` for every well-formed line of the business's
// queued till sales. Payloads that do not parse contribute nothing.
template <class Each>
db::Result<void> for_each_queued_line(db::Connection& conn, std::string_view business_id, Each each) {
  // Lines are judged one by one: a line without a string product_id or an integer qty is skipped,
  // and the other lines of the same sale still count. An error from `each` ends the walk and is
  // returned. The SELECT is still open while `each` runs, so a callback should not change the
  // outbox.
  auto st = conn.prepare(
      "SELECT payload_json FROM outbox WHERE business_id = ?1 AND kind = 'pos_sale' AND status = 'queued'");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  while (true) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return {};
    auto payload = json::parse_value(st->text(0));
    if (!payload || !payload->is_object()) continue;
    auto lines = payload->find("lines");
    if (lines == payload->end() || !lines->is_array()) continue;
    for (const Json& line : *lines) {
      if (!line.is_object()) continue;
      auto id = line.find("product_id");
      auto qty = rows::int_member(line, "qty");
      if (id == line.end() || !id->is_string() || !qty) continue;
      if (auto done = each(id->get_ref<const std::string&>(), *qty); !done) return done;
    }
  }
}

// Sale ids are collected whether or not the product tracks stock or is stored at all. An id too
// many only costs one more comparison, while a missing one could hide a change.
db::Result<std::unordered_set<std::string>> laid_over_ids(db::Connection& conn, std::string_view business_id) {
  std::unordered_set<std::string> ids;
  auto st = conn.prepare(
      "SELECT entity_id FROM local_overrides WHERE business_id = ?1 AND entity_kind = 'product'");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  while (true) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    ids.insert(st->text(0));
  }
  auto done = for_each_queued_line(conn, business_id, [&](const std::string& id, int64_t) -> db::Result<void> {
    ids.insert(id);
    return {};
  });
  if (!done) return std::unexpected(done.error());
  return ids;
}

}  // namespace

// Needs no connection, so the parsing and sorting can be done before the transaction begins.
PreparedCatalog prepare(const Snapshot& snap) {
  PreparedCatalog out;
  out.products.reserve(snap.products.size());
  for (const Json& obj : snap.products) {
    if (auto row = rows::product_row(obj, false)) out.products.push_back(std::move(*row));
  }
  // plan_products depends on this order. Unsorted, pulled b, a against stored a, b would delete a
  // and insert it again. Repeated ids end up next to each other, in the order they were pulled.
  std::stable_sort(out.products.begin(), out.products.end(),
                   [](const ProductRow& a, const ProductRow& b) { return a.id < b.id; });
  int64_t position = 0;
  for (const Json& obj : snap.locations) {
    // Counted before the checks below, so skipped locations leave gaps: with a receivable as the
    // second of three, the other two get 0 and 2 and keep their relative order.
    int64_t sort_order = position++;
    auto id = s(obj, "id");
    if (!id) continue;
    auto type = obj.find("type");
    std::string type_text = (type != obj.end() && type->is_string()) ? type->get<std::string>() : "";
    // Money owed to the business is never a tender.
    if (type_text == "receivable") continue;
    out.locations.push_back(LocationRow{std::move(*id), std::move(type_text), s(obj, "label").value_or(""),
                                        s(obj, "currency").value_or(""),
                                        rows::int_member(obj, "balance_minor").value_or(0), s(obj, "branch_id"),
                                        sort_order});
  }
  out.customers.reserve(snap.customers.size());
  for (const Json& obj : snap.customers) {
    if (auto row = rows::customer_row(obj)) out.customers.push_back(std::move(*row));
  }
  return out;
}

// The result is handed out only once the commit has succeeded, so a caller never receives a list
// of changes that were not stored. `rows.products` must be sorted by id, as prepare leaves it.
db::Result<Applied> apply(db::Connection& conn, std::string_view business_id, const PreparedCatalog& rows,
                          std::string_view pulled_at) {
  auto tx = db::Transaction::begin(conn);
  if (!tx) return std::unexpected(tx.error());
  auto applied = apply_in_transaction(conn, business_id, rows, pulled_at);
  if (!applied) return applied;
  if (auto done = tx->commit(); !done) return std::unexpected(done.error());
  return applied;
}

db::Result<Applied> apply(db::Connection& conn, std::string_view business_id, const Snapshot& snap,
                          std::string_view pulled_at) {
  return apply(conn, business_id, prepare(snap), pulled_at);
}

// A non-empty location_stocks decides alone. Each location adds qty minus reserved_qty but never
// less than 0, so a shortage in one place does not reduce another: (10, 3) and (2, 5) give 7, not
// 4. If its elements hold no usable numbers the result is 0, without a fallback. Otherwise
// available_qty is tried first, then stock_qty, then 0.
int64_t available_qty(const Json& product) {
  if (product.is_object()) {
    auto stocks = product.find("location_stocks");
    if (stocks != product.end() && stocks->is_array() && !stocks->empty()) {
      __int128 sum = 0;
      for (const Json& el : *stocks) {
        __int128 q = rows::int_member(el, "qty").value_or(0);
        __int128 r = rows::int_member(el, "reserved_qty").value_or(0);
        if (q > r) sum += q - r;
      }
      return clamp(sum);
    }
  }
  if (auto v = rows::int_member(product, "available_qty")) return *v;
  if (auto v = rows::int_member(product, "stock_qty")) return *v;
  return 0;
}

// Inserts the product or overwrites all columns of the row with the same id. That includes an
// available_qty already reduced by queued sales, so callers have to subtract those again
// afterwards. An unreadable id counts as success with nothing written.
db::Result<void> write_product_row(db::Connection& conn, std::string_view business_id, const Json& product) {
  auto row = rows::product_row(product, true);
  if (!row) return {};
  auto st = conn.prepare(std::string(rows::kProductInsert) +
                         " ON CONFLICT(id) DO UPDATE SET business_id = excluded.business_id, name = excluded.name,"
                         " category = excluded.category, price_minor = excluded.price_minor,"
                         " currency = excluded.currency, sku = excluded.sku, barcode = excluded.barcode,"
                         " unit_label = excluded.unit_label, track_stock = excluded.track_stock,"
                         " available_qty = excluded.available_qty, image_thumb_url = excluded.image_thumb_url,"
                         " is_active = excluded.is_active, raw_json = excluded.raw_json, unit = excluded.unit,"
                         " unit_scale = excluded.unit_scale");
  if (!st) return std::unexpected(st.error());
  rows::bind_product(*st, business_id, *row);
  return st->run();
}

db::Result<void> write_customer_row(db::Connection& conn, std::string_view business_id, const Json& customer) {
  auto row = rows::customer_row(customer);
  if (!row) return {};
  // The delete is limited to the given business, whereas the upsert below matches on id alone and
  // moves an existing row to this business.
  if (row->inactive) {
    auto st = conn.prepare("DELETE FROM customers WHERE business_id = ?1 AND id = ?2");
    if (!st) return std::unexpected(st.error());
    st->bind(1, business_id).bind(2, row->id);
    return st->run();
  }
  auto st = conn.prepare(std::string(kCustomerInsert) +
                         " ON CONFLICT(id) DO UPDATE SET business_id = excluded.business_id, name = excluded.name,"
                         " phone = excluded.phone, credit_balance_minor = excluded.credit_balance_minor,"
                         " credit_limit_minor = excluded.credit_limit_minor");
  if (!st) return std::unexpected(st.error());
  st->bind(1, row->id)
      .bind(2, business_id)
      .bind(3, row->name)
      .bind(4, row->phone)
      .bind(5, row->credit_balance_minor)
      .bind(6, row->credit_limit_minor);
  return st->run();
}

// Replays the overrides from oldest to newest. An unknown kind or op, or an upsert without data,
// falls through both branches and leaves `done` at its initial success, so one such row does not
// stop the others.
db::Result<void> reapply_local_overrides(db::Connection& conn, std::string_view business_id) {
  auto st = conn.prepare(
      "SELECT entity_kind, entity_id, op, data_json FROM local_overrides WHERE business_id = ?1"
      " ORDER BY updated_at ASC");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  while (true) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return {};
    std::string kind = st->text(0);
    std::string id = st->text(1);
    std::string op = st->text(2);
    std::optional<std::string> data = st->opt_text(3);
    db::Result<void> done;
    if (op == "delete" && (kind == "product" || kind == "customer")) {
      auto del = conn.prepare(kind == "product"
                                  ? "UPDATE products SET is_active = 0 WHERE business_id = ?1 AND id = ?2"
                                  : "DELETE FROM customers WHERE business_id = ?1 AND id = ?2");
      if (!del) return std::unexpected(del.error());
      del->bind(1, business_id).bind(2, id);
      done = del->run();
    } else if (op == "upsert" && (kind == "product" || kind == "customer") && data) {
      // Data that does not parse is passed over. For an upsert the id inside the JSON decides
      // which row is written; the override's entity_id is used only by deletes.
      auto obj = json::parse_value(*data);
      if (!obj) continue;
      done = kind == "product" ? write_product_row(conn, business_id, *obj)
                               : write_customer_row(conn, business_id, *obj);
    }
    if (!done) return done;
  }
}

// Subtracts line by line, so lines of 2 and 1 take a stock of 10 to 7. The result may drop below
// zero: 1 in stock with 3 queued gives -2. Each call subtracts anew, so the rows must hold
// quantities without these sales when it runs. Products that do not track stock keep their number.
db::Result<void> reapply_queued_sales(db::Connection& conn, std::string_view business_id) {
  auto st = conn.prepare("UPDATE products SET available_qty = available_qty - ?1 WHERE id = ?2 AND track_stock = 1");
  if (!st) return std::unexpected(st.error());
  return for_each_queued_line(conn, business_id, [&](const std::string& id, int64_t qty) {
    st->reset();
    st->bind(1, qty).bind(2, id);
    return st->run();
  });
}

// Adds up the same queued lines that reapply_queued_sales subtracts, but for one product and
// without writing, so upsert_product_local can correct a single row. A product with no queued line
// gives 0.
db::Result<int64_t> queued_sale_qty_for_product(db::Connection& conn, std::string_view business_id,
                                                std::string_view product_id) {
  __int128 sum = 0;
  auto done = for_each_queued_line(conn, business_id, [&](const std::string& id, int64_t qty) -> db::Result<void> {
    if (id == product_id) sum += qty;
    return {};
  });
  if (!done) return std::unexpected(done.error());
  return clamp(sum);
}

}  // namespace vek_core::catalog
