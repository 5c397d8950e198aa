/*
 * Pins how many decimals a currency code stands for and how an amount in minor units is written
 * with them.
 */
#include "vek_core/money.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

using vek_core::money::decimals;
using vek_core::money::format_minor;

TEST(Money, DecimalsByCode) {
  struct Case { const char* code; uint32_t want; };
  // Case and outer spaces are ignored, including the Unicode spaces U+00A0 and U+3000. The whole
  // code must match, so UG and UGXX get 2 like other unknown codes.
  const Case cases[] = {
      {" ugx ", 0}, {"Ugx", 0}, {"UGX", 0}, {"RWF", 0}, {"DJF", 0}, {"\u00a0kmf\u3000", 0},
      {"USD", 2}, {"KES", 2}, {"TZS", 2}, {"", 2}, {"   ", 2}, {"UGXX", 2}, {"UG", 2}, {"cash", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(decimals(c.code), c.want) << '"' << c.code << '"';
}

TEST(Money, FormatMinor) {
  struct Case { int64_t amount; const char* code; const char* want; };
  // -5 must keep its sign although its whole part is 0. INT64_MIN has no positive twin in int64_t,
  // so a plain negation would overflow.
  const Case cases[] = {
      {123456, "USD", "1,234.56"},   {-123456, "USD", "-1,234.56"}, {5, "USD", "0.05"},
      {-5, "USD", "-0.05"},          {0, "USD", "0.00"},            {100, "USD", "1.00"},
      {1234567, "UGX", "1,234,567"}, {999, "UGX", "999"},           {0, "UGX", "0"},
      {-1000, "ugx", "-1,000"},      {1000, "UGX", "1,000"},        {123, "UGX", "123"},
      {100000, "UGX", "100,000"},    {250000, "cash", "2,500.00"},
      {INT64_MIN, "USD", "-92,233,720,368,547,758.08"},
      {INT64_MIN, "UGX", "-9,223,372,036,854,775,808"},
      {INT64_MAX, "UGX", "9,223,372,036,854,775,807"},
      {INT64_MAX, "USD", "92,233,720,368,547,758.07"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_minor(c.amount, c.code), c.want) << c.amount << ' ' << c.code;
}

}  // namespace
