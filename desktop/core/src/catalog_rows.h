#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vek_core/db.h"
#include "vek_core/json.h"

// How server objects become catalog rows; shared by the pull, the local
// mirror and the remap.
namespace vek_core::catalog::rows {

// The member when it is a JSON integer within int64 (fractions, text and
// integers above INT64_MAX give none).
std::optional<int64_t> int_member(const json::Json& v, std::string_view key);

// The member when it is a JSON boolean.
std::optional<bool> bool_member(const json::Json& v, std::string_view key);

// True when `v` is an object holding `key` (any value, null included).
bool has_member(const json::Json& v, std::string_view key);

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
};

// None when the object has no usable `id`. `category_fallback` also tries the
// member `category` (the local writer does, the pull does not).
std::optional<ProductRow> product_row(const json::Json& obj, bool category_fallback);

// Binds the 16 columns of `products` in table order (?1 id .. ?16 unit_scale).
void bind_product(db::Statement& st, std::string_view business_id, const ProductRow& row);

// The column list and placeholders matching `bind_product`.
inline constexpr const char* kProductInsert =
    "INSERT INTO products (id, business_id, name, category, price_minor, currency, sku, barcode, unit_label, "
    "track_stock, available_qty, image_thumb_url, is_active, raw_json, unit, unit_scale) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";

struct CustomerRow {
  std::string id;
  std::string name;
  std::optional<std::string> phone;
  int64_t credit_balance_minor = 0;
  std::optional<int64_t> credit_limit_minor;
  bool inactive = false;  // `is_active` is the boolean false
};

std::optional<CustomerRow> customer_row(const json::Json& obj);

}  // namespace vek_core::catalog::rows
