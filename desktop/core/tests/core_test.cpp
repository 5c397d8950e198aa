/*
 * Checks the text form of timestamps and client references: fixed instants must give exact
 * strings, while values that differ on each call are matched against a pattern.
 */
#include "vek_core/core.h"

#include <regex>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

TEST(Timestamp, FixedWidthUtcWithTruncatedMilliseconds) {
  // 09:05:07.0459 on 3 February 2026: the 0.9 ms is dropped, not rounded.
  sys_days day = year{2026} / February / 3;
  auto t = day + hours{9} + minutes{5} + seconds{7} + microseconds{45900};
  EXPECT_EQ(vek_core::format_timestamp(time_point_cast<system_clock::duration>(t)), "2026-02-03T09:05:07.045Z");
  // The last millisecond of a year: rounding up anywhere would carry into 2000-01-01.
  auto last = sys_days{year{1999} / December / 31} + hours{23} + minutes{59} + seconds{59} + milliseconds{999};
  EXPECT_EQ(vek_core::format_timestamp(time_point_cast<system_clock::duration>(last)), "1999-12-31T23:59:59.999Z");
}

TEST(Timestamp, NowHasTheStoredForm) {
  std::string now = vek_core::now_utc();
  EXPECT_EQ(now.size(), 24u);
  EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << now;
}

TEST(ClientRef, DskPrefixAndVersion4Uuid) {
  std::string a = vek_core::new_client_ref();
  std::string b = vek_core::new_client_ref();
  EXPECT_NE(a, b);
  // The pattern pins the version digit to 4 and the variant digit to 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(a, std::regex(R"(dsk-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})"))) << a;
}

}  // namespace
