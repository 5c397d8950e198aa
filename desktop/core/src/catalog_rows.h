#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vek_core/catalog.h"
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

using ProductRow = catalog::ProductRow;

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

using CustomerRow = catalog::CustomerRow;

std::optional<CustomerRow> customer_row(const json::Json& obj);

}  // namespace vek_core::catalog::rows
