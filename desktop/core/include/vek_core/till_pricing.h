#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The till's money arithmetic. Nothing here overflows: products and sums are
// taken in 128 bits and brought back into the signed 64-bit range on purpose.
namespace vek_core::till {

// `v` clamped to the signed 64-bit range.
int64_t saturate(__int128 v);

// a + b, clamped to the signed 64-bit range.
int64_t add_sat(int64_t a, int64_t b);

// Amount of a line: unit price × quantity, clamped to the signed 64-bit
// range; for a `unit_scale` of 2 or more that amount is divided by the scale
// with halves rounded away from zero (2500 × 1500 / 1000 → 3750).
int64_t line_amount(int64_t unit_price_minor, int64_t qty, int64_t unit_scale);

// Cash rounding added to `total` so the amount due is the nearest multiple of
// `step`, halves upward, with a true floor (negative totals included). 0 when
// `step` is below 2, or when the rounded amount would leave the 64-bit range.
int64_t cash_rounding(int64_t total, int64_t step);

// A signed decimal integer: an optional "+" or "-" and one or more ASCII digits,
// nothing else (no white space). None for any other text or out of range.
std::optional<int64_t> parse_i64(std::string_view text);

}  // namespace vek_core::till
