/*
 * Supplies UTC timestamps with millisecond precision and client references built from a random
 * UUID.
 */
#include "vek_core/core.h"

#include <fmt/core.h>

#include "vek_core/random.h"

namespace vek_core {

std::string format_timestamp(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  // Flooring keeps the time of day non-negative even before 1970. A time 1.2345 s after the epoch
  // gives 1970-01-01T00:00:01.234Z.
  auto ms = floor<milliseconds>(t);
  auto day = floor<days>(ms);
  year_month_day ymd{day};
  hh_mm_ss<milliseconds> hms{ms - day};
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}.{:03d}Z",
                     static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                     static_cast<unsigned>(ymd.day()), hms.hours().count(),
                     hms.minutes().count(), hms.seconds().count(), hms.subseconds().count());
}

std::string now_utc() {
  return format_timestamp(std::chrono::system_clock::now());
}

std::string new_client_ref() {
  return "dsk-" + random::uuid_v4();
}

}  // namespace vek_core
