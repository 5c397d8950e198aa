#pragma once

#include <chrono>
#include <string>

// Root helpers of the core library: the one stored time form and client references.
namespace vek_core {

// The current UTC time as fixed-width RFC 3339 text with milliseconds and "Z"
// ("2026-02-03T09:05:07.045Z"); sub-millisecond digits are dropped, not rounded.
std::string now_utc();

// The same form for any instant (years 1000..9999 give 24 characters).
std::string format_timestamp(std::chrono::system_clock::time_point t);

// A new client reference: "dsk-" and a random version-4 UUID.
std::string new_client_ref();

}  // namespace vek_core
