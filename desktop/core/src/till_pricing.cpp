/*
 * Does the till's integer money arithmetic in 128 bits, then narrows the result to int64_t.
 * Amounts that don't fit are clamped, while parse_i64 refuses them.
 */
#include "vek_core/till_pricing.h"

#include <limits>

namespace vek_core::till {
namespace {

constexpr __int128 kMin = std::numeric_limits<int64_t>::min();
constexpr __int128 kMax = std::numeric_limits<int64_t>::max();

// Floor division for a positive divisor (C++ `/` truncates toward zero).
__int128 floor_div(__int128 a, __int128 b) {
  __int128 q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

}  // namespace

int64_t saturate(__int128 v) {
  if (v > kMax) return static_cast<int64_t>(kMax);
  if (v < kMin) return static_cast<int64_t>(kMin);
  return static_cast<int64_t>(v);
}

int64_t add_sat(int64_t a, int64_t b) { return saturate(static_cast<__int128>(a) + b); }

// Rounds halves away from zero: price 3, quantity 5, scale 2 gives (15 + 1) / 2 = 8, and price -3
// gives -8. A scale below 2 means no division.
int64_t line_amount(int64_t unit_price_minor, int64_t qty, int64_t unit_scale) {
  int64_t amount = saturate(static_cast<__int128>(unit_price_minor) * qty);
  if (unit_scale < 2) return amount;
  __int128 half = unit_scale / 2;
  if (amount >= 0) return static_cast<int64_t>((amount + half) / unit_scale);
  return static_cast<int64_t>(-((half - amount) / unit_scale));
}

// Returns the adjustment, not the rounded total: with step 5, 103 gives +2 and 102 gives -2. Floor
// division keeps negative totals on the nearest step.
int64_t cash_rounding(int64_t total, int64_t step) {
  if (step < 2) return 0;
  __int128 due = static_cast<__int128>(step) * floor_div(static_cast<__int128>(total) + step / 2, step);
  if (due > kMax || due < kMin) return 0;
  return static_cast<int64_t>(due - total);
}

std::optional<int64_t> parse_i64(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  __int128 v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // One past kMax must pass here, as INT64_MIN has that magnitude. Stopping early also keeps
    // long input from overflowing v.
    if (v > kMax + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v > kMax || v < kMin) return std::nullopt;
  return static_cast<int64_t>(v);
}

}  // namespace vek_core::till
