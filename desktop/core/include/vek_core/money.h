#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Amounts are signed 64-bit counts of minor units beside an ISO currency code.
namespace vek_core::money {

// Decimal places of a currency: 0 for the fourteen zero-decimal codes, 2 for
// every other code (empty and unknown text included). The code is compared
// after trimming Unicode white space and upper-casing ASCII letters.
uint32_t decimals(std::string_view currency);

// The amount as text with "," thousands separators and, for a two-decimal
// currency, "." and two fraction digits; "-" for a negative amount. Exact for
// every int64 value, INT64_MIN included. Never depends on the locale.
std::string format_minor(int64_t amount_minor, std::string_view currency);

}  // namespace vek_core::money
