#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vek_core/api.h"
#include "vek_core/db.h"
#include "vek_core/json.h"

// The till's offline copy of the active business's products, customers and
// money locations: queries, the pull's apply, local overrides, cached server
// answers and the replacement of provisional identifiers.
//
// Every operation takes the signed-in user's connection, which the caller holds
// locked, and filters on the business id it is given.
namespace vek_core::catalog {

// One cached product.
struct Product {
  std::string id;
  std::string name;
  std::optional<std::string> category;
  int64_t price_minor = 0;
  std::string currency;
  std::optional<std::string> sku;
  std::optional<std::string> barcode;
  std::optional<std::string> unit_label;
  bool track_stock = false;
  int64_t available_qty = 0;
  std::optional<std::string> image_thumb_url;
  std::string unit = "each";
  int64_t unit_scale = 1;

  bool operator==(const Product&) const = default;
};

// One cached customer.
struct Customer {
  std::string id;
  std::string name;
  std::optional<std::string> phone;
  int64_t credit_balance_minor = 0;

  bool operator==(const Customer&) const = default;
};

// One account a sale can be paid into.
struct MoneyLocation {
  std::string id;
  std::string type;
  std::string label;
  std::string currency;
  int64_t balance_minor = 0;

  bool operator==(const MoneyLocation&) const = default;
};

// JSON forms: exactly the fields above in that order, nulls written.
json::OrderedJson to_json(const Product& p);
json::OrderedJson to_json(const Customer& c);
json::OrderedJson to_json(const MoneyLocation& m);

// ---- queries (no transaction of their own) ----

// Maps a row of the columns id, name, category, price_minor, currency, sku,
// barcode, unit_label, track_stock, available_qty, image_thumb_url, unit,
// unit_scale (in that order) to a Product.
db::Result<Product> row_product(const db::Statement& row);

// The business's active product with that id; none when missing or inactive.
db::Result<std::optional<Product>> product(db::Connection& conn, std::string_view business_id,
                                           std::string_view product_id);

// The `product` query, the connection's kept statement, for callers that
// look up many ids in a row. `conn` must outlive it.
class ProductLookup {
 public:
  static db::Result<ProductLookup> prepare(db::Connection& conn);
  db::Result<std::optional<Product>> find(std::string_view business_id, std::string_view product_id);

 private:
  explicit ProductLookup(db::CachedStatement st) : st_(std::move(st)) {}
  db::CachedStatement st_;
};

// Active products, uncategorised first, then by ASCII-folded category and name.
db::Result<std::vector<Product>> products(db::Connection& conn, std::string_view business_id);

// Customers by ASCII-folded name.
db::Result<std::vector<Customer>> customers(db::Connection& conn, std::string_view business_id);

// Money locations in the server's order.
db::Result<std::vector<MoneyLocation>> locations(db::Connection& conn, std::string_view business_id);

// Cached server answers as (path, value) in byte order of path; a stored text
// that is not JSON comes back as null.
db::Result<std::vector<std::pair<std::string, json::Json>>> snapshots(db::Connection& conn,
                                                                      std::string_view business_id);

// ---- member readers for server objects ----

// The member's string when `v` is an object and the member is a string of at
// least one character (not trimmed); otherwise none.
std::optional<std::string> s(const json::Json& v, std::string_view key);

// Member `credit_balance_minor` when it is an integer within int64, else 0.
int64_t i(const json::Json& v);

// ---- pull and apply ----

// The pulled catalog, held between `fetch` and `apply`.
struct Snapshot {
  std::vector<json::Json> products;
  std::vector<json::Json> locations;
  std::vector<json::Json> customers;
};

// Pulls the catalog with three GETs: "/products" (must be a list; any error
// ends the pull), "/businesses/balances" (its "locations" list; any error ends
// the pull) and "/customers" (any error or non-list answer gives no customers).
// Network work only: call without holding the database lock.
std::expected<Snapshot, api::ApiError> fetch(api::Api& api) VEK_EXCLUDES(db::database_lock);

// One `products` row read from a server product object.
struct ProductRow {
  std::string id;
  std::string name;
  std::optional<std::string> category;
  int64_t price_minor = 0;
  std::string currency;
  std::optional<std::string> sku;
  std::optional<std::string> barcode;
  std::optional<std::string> unit_label;
  bool track_stock = false;
  int64_t available_qty = 0;
  std::optional<std::string> image_thumb_url;
  bool is_active = true;
  std::string raw_json;
  std::string unit;
  int64_t unit_scale = 1;

  bool operator==(const ProductRow&) const = default;
};

struct CustomerRow {
  std::string id;
  std::string name;
  std::optional<std::string> phone;
  int64_t credit_balance_minor = 0;
  std::optional<int64_t> credit_limit_minor;
  bool inactive = false;  // `is_active` is the boolean false

  bool operator==(const CustomerRow&) const = default;
};

struct LocationRow {
  std::string id;
  std::string type;
  std::string label;
  std::string currency;
  int64_t balance_minor = 0;
  std::optional<std::string> branch_id;
  int64_t sort_order = 0;
};

// A snapshot read into table rows. Reading and serializing 20,000 products
// takes longer than writing the few that changed, so it happens before the
// database lock is taken.
struct PreparedCatalog {
  std::vector<ProductRow> products;    // by id; objects without a usable id left out
  std::vector<LocationRow> locations;  // receivables left out (never a tender)
  std::vector<CustomerRow> customers;  // objects without a usable id left out
};

PreparedCatalog prepare(const Snapshot& snap);

// What an apply changed in the till's product list.
struct Applied {
  // Products whose listed fields changed; none when the list itself changed
  // (a product added, removed, shown or hidden, renamed or moved to another
  // category), so the caller treats every row as changed.
  std::optional<std::vector<std::string>> changed_products;
};

// Makes the three catalog tables hold `rows` in one transaction, writing only
// the rows that differ, lays the local overrides and the queued till sales
// over them and records "catalog_business_id" and "last_pull_at". On any
// failure nothing changes.
db::Result<Applied> apply(db::Connection& conn, std::string_view business_id, const PreparedCatalog& rows,
                          std::string_view pulled_at);

// `prepare` then `apply`.
db::Result<Applied> apply(db::Connection& conn, std::string_view business_id, const Snapshot& snap,
                          std::string_view pulled_at);

// Sellable quantity of a server product object: the sum of max(qty - reserved, 0)
// over `location_stocks`, else `available_qty`, else `stock_qty`, else 0.
int64_t available_qty(const json::Json& product);

// Inserts the product object's row, or overwrites every column of the row with
// its id. An object without a usable `id` writes nothing.
db::Result<void> write_product_row(db::Connection& conn, std::string_view business_id, const json::Json& product);

// Inserts or overwrites the customer object's row; deletes it when `is_active`
// is false. An object without a usable `id` does nothing.
db::Result<void> write_customer_row(db::Connection& conn, std::string_view business_id, const json::Json& customer);

// Replays the business's local overrides, oldest first. Unreadable rows are skipped.
db::Result<void> reapply_local_overrides(db::Connection& conn, std::string_view business_id);

// Takes the quantities of the business's queued till sales off stock-tracked
// products again. Unreadable payloads are skipped.
db::Result<void> reapply_queued_sales(db::Connection& conn, std::string_view business_id);

// Total quantity of the product in the business's queued till sales.
db::Result<int64_t> queued_sale_qty_for_product(db::Connection& conn, std::string_view business_id,
                                                std::string_view product_id);

// ---- local changes mirrored from the web pages (no transaction) ----
// With `record_override` the change is kept in `local_overrides` so the next
// pull lays it over the server's copy; without it any such row is removed.

db::Result<void> upsert_product_local(db::Connection& conn, std::string_view business_id, const json::Json& product,
                                      bool record_override, std::string_view now);
db::Result<void> delete_product_local(db::Connection& conn, std::string_view business_id,
                                      std::string_view product_id, bool record_override, std::string_view now);
db::Result<void> upsert_customer_local(db::Connection& conn, std::string_view business_id,
                                       const json::Json& customer, bool record_override, std::string_view now);
db::Result<void> delete_customer_local(db::Connection& conn, std::string_view business_id,
                                       std::string_view customer_id, bool record_override, std::string_view now);

// Stores the last answer cached for `path` (compact JSON), replacing an older one.
db::Result<void> upsert_snapshot(db::Connection& conn, std::string_view business_id, std::string_view path,
                                 const json::Json& value, std::string_view now);

// Removes one cached answer of the business; nothing happens when there is none.
db::Result<void> remove_snapshot(db::Connection& conn, std::string_view business_id, std::string_view path);

// Drops the business's overrides of server ids; provisional "local-" ones stay.
db::Result<void> clear_synced_overrides(db::Connection& conn, std::string_view business_id);

// ---- provisional identifiers ----

// Replaces `old_id` by `new_id` across catalog, overrides, outbox, sales and
// held tickets in one transaction and records "id_map:{old_id}". `entity` is
// the server's record for the new id, when the web pages have it. Empty or
// equal ids change nothing. On failure nothing changes.
db::Result<void> remap_provisional_id(db::Connection& conn, std::string_view business_id, std::string_view old_id,
                                      std::string_view new_id, const std::optional<json::Json>& entity,
                                      std::string_view now);

}  // namespace vek_core::catalog
