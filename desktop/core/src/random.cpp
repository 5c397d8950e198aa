/*
 * Supplies random bytes from the operating system, their lowercase hex text, and random UUIDs,
 * which are made by fixing a few bits of 16 such bytes and hyphenating their hex.
 */
#include "vek_core/random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vek_core::random {

std::vector<uint8_t> bytes(size_t n) {
  std::vector<uint8_t> out(n);
  size_t filled = 0;
  while (filled < n) {
    // getrandom may hand over fewer bytes than asked, so each pass requests only the rest, behind
    // what is already filled.
    ssize_t got = getrandom(out.data() + filled, n - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::fputs("the OS random number generator is unavailable\n", stderr);
      std::abort();
    }
    filled += static_cast<size_t>(got);
  }
  return out;
}

std::string to_hex(const std::vector<uint8_t>& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2);
  for (uint8_t b : data) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

std::string uuid_v4() {
  std::vector<uint8_t> b = bytes(16);
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  // Keeps the low six bits: 0xFF becomes 0xBF, 0x00 becomes 0x80.
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string hex = to_hex(b);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

}  // namespace vek_core::random
