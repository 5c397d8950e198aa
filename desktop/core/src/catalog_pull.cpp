#include <limits>

#include "catalog_rows.h"
#include "vek_core/catalog.h"

namespace vek_core::catalog {

namespace rows {

using json::Json;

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

std::optional<bool> bool_member(const Json& v, std::string_view key) {
  if (!v.is_object()) return std::nullopt;
  auto it = v.find(key);
  if (it == v.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

bool has_member(const Json& v, std::string_view key) { return v.is_object() && v.contains(key); }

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
  row.raw_json = json::dump_sorted(obj);
  row.unit = s(obj, "unit").value_or("each");
  auto scale = int_member(obj, "unit_scale");
  row.unit_scale = (scale && *scale > 0) ? *scale : 1;
  return row;
}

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
  row.inactive = bool_member(obj, "is_active") == false;
  return row;
}

}  // namespace rows

namespace {

using json::Json;

constexpr __int128 kMax = std::numeric_limits<int64_t>::max();
constexpr __int128 kMin = std::numeric_limits<int64_t>::min();

int64_t clamp(__int128 v) { return static_cast<int64_t>(v > kMax ? kMax : (v < kMin ? kMin : v)); }

const char* const kLocationInsert =
    "INSERT INTO money_locations (id, business_id, type, label, currency, balance_minor, branch_id, sort_order) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

const char* const kCustomerInsert =
    "INSERT INTO customers (id, business_id, name, phone, credit_balance_minor, credit_limit_minor) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

db::Result<void> run_sql(db::Connection& conn, std::string_view sql) {
  auto st = conn.prepare(sql);
  if (!st) return std::unexpected(st.error());
  return st->run();
}

db::Result<void> insert_products(db::Connection& conn, std::string_view business_id, const std::vector<Json>& list) {
  auto st = conn.prepare(rows::kProductInsert);
  if (!st) return std::unexpected(st.error());
  for (const Json& obj : list) {
    auto row = rows::product_row(obj, false);
    if (!row) continue;
    st->reset();
    rows::bind_product(*st, business_id, *row);
    if (auto done = st->run(); !done) return done;
  }
  return {};
}

db::Result<void> insert_locations(db::Connection& conn, std::string_view business_id, const std::vector<Json>& list) {
  auto st = conn.prepare(kLocationInsert);
  if (!st) return std::unexpected(st.error());
  int64_t position = 0;
  for (const Json& obj : list) {
    int64_t sort_order = position++;
    auto id = s(obj, "id");
    if (!id) continue;
    auto type = obj.find("type");
    std::string type_text = (type != obj.end() && type->is_string()) ? type->get<std::string>() : "";
    // Money owed to the business is never a tender.
    if (type_text == "receivable") continue;
    st->reset();
    st->bind(1, *id)
        .bind(2, business_id)
        .bind(3, type_text)
        .bind(4, s(obj, "label").value_or(""))
        .bind(5, s(obj, "currency").value_or(""))
        .bind(6, rows::int_member(obj, "balance_minor").value_or(0))
        .bind(7, s(obj, "branch_id"))
        .bind(8, sort_order);
    if (auto done = st->run(); !done) return done;
  }
  return {};
}

db::Result<void> insert_customers(db::Connection& conn, std::string_view business_id, const std::vector<Json>& list) {
  auto st = conn.prepare(kCustomerInsert);
  if (!st) return std::unexpected(st.error());
  for (const Json& obj : list) {
    auto row = rows::customer_row(obj);
    if (!row || row->inactive) continue;
    st->reset();
    st->bind(1, row->id)
        .bind(2, business_id)
        .bind(3, row->name)
        .bind(4, row->phone)
        .bind(5, row->credit_balance_minor)
        .bind(6, row->credit_limit_minor);
    if (auto done = st->run(); !done) return done;
  }
  return {};
}

db::Result<void> apply_in_transaction(db::Connection& conn, std::string_view business_id, const Snapshot& snap,
                                      std::string_view pulled_at) {
  for (const char* sql : {"DELETE FROM products", "DELETE FROM money_locations", "DELETE FROM customers"}) {
    if (auto done = run_sql(conn, sql); !done) return done;
  }
  if (auto done = insert_products(conn, business_id, snap.products); !done) return done;
  if (auto done = insert_locations(conn, business_id, snap.locations); !done) return done;
  if (auto done = insert_customers(conn, business_id, snap.customers); !done) return done;
  if (auto done = reapply_local_overrides(conn, business_id); !done) return done;
  if (auto done = reapply_queued_sales(conn, business_id); !done) return done;
  if (auto done = db::set_meta(conn, "catalog_business_id", std::string(business_id)); !done) return done;
  return db::set_meta(conn, "last_pull_at", std::string(pulled_at));
}

// Calls `each(product_id, qty)` for every well-formed line of the business's
// queued till sales. Payloads that do not parse contribute nothing.
template <class Each>
db::Result<void> for_each_queued_line(db::Connection& conn, std::string_view business_id, Each each) {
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

}  // namespace

db::Result<void> apply(db::Connection& conn, std::string_view business_id, const Snapshot& snap,
                       std::string_view pulled_at) {
  auto tx = db::Transaction::begin(conn);
  if (!tx) return std::unexpected(tx.error());
  if (auto done = apply_in_transaction(conn, business_id, snap, pulled_at); !done) return done;
  return tx->commit();
}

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
      auto obj = json::parse_value(*data);
      if (!obj) continue;
      done = kind == "product" ? write_product_row(conn, business_id, *obj)
                               : write_customer_row(conn, business_id, *obj);
    }
    if (!done) return done;
  }
}

db::Result<void> reapply_queued_sales(db::Connection& conn, std::string_view business_id) {
  auto st = conn.prepare("UPDATE products SET available_qty = available_qty - ?1 WHERE id = ?2 AND track_stock = 1");
  if (!st) return std::unexpected(st.error());
  return for_each_queued_line(conn, business_id, [&](const std::string& id, int64_t qty) {
    st->reset();
    st->bind(1, qty).bind(2, id);
    return st->run();
  });
}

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
