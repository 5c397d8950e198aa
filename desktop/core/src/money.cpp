/*
 * Turns amounts held as whole minor units into display text. format_minor asks decimals how many
 * places the currency has, splits the magnitude by 1 or 100 and passes the whole part through
 * group_thousands. A code outside the zero-decimal table, a blank one included, gets two places.
 */
#include "vek_core/money.h"

#include <array>

#include "vek_core/unicode.h"

namespace vek_core::money {
namespace {

constexpr std::array<std::string_view, 14> kZeroDecimal = {
    "UGX", "RWF", "JPY", "KRW", "VND", "CLP", "ISK",
    "BIF", "XOF", "XAF", "GNF", "MGA", "KMF", "DJF"};

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string group_thousands(uint64_t whole) {
  std::string digits = std::to_string(whole);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    size_t remaining = digits.size() - i;
    // A comma goes in wherever the digits left are a multiple of three, so 1234567 gets one before
    // the 2 and one before the 5. Without the i != 0 test, 123 would start with a comma.
    if (i != 0 && remaining % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

uint32_t decimals(std::string_view currency) {
  std::string_view trimmed = unicode::trim(currency);
  if (trimmed.empty()) return 2;
  std::string code = upper_ascii(trimmed);
  for (std::string_view zero : kZeroDecimal) {
    if (code == zero) return 0;
  }
  return 2;
}

std::string format_minor(int64_t amount_minor, std::string_view currency) {
  uint32_t places = decimals(currency);
  uint64_t unit = places == 0 ? 1 : 100;
  // Unsigned negation gives the magnitude of INT64_MIN without overflow.
  uint64_t magnitude = amount_minor < 0 ? uint64_t{0} - static_cast<uint64_t>(amount_minor)
                                        : static_cast<uint64_t>(amount_minor);
  std::string out;
  if (amount_minor < 0) out.push_back('-');
  out += group_thousands(magnitude / unit);
  if (places == 0) return out;
  uint64_t fraction = magnitude % unit;
  out.push_back('.');
  // Both digits are written even for small fractions: -5 with two places has whole part 0 and
  // fraction 5, giving -0.05.
  out.push_back(static_cast<char>('0' + fraction / 10));
  out.push_back(static_cast<char>('0' + fraction % 10));
  return out;
}

}  // namespace vek_core::money
