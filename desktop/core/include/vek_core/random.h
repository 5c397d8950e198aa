#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The operating system's random source. A missing source stops the program
// with "the OS random number generator is unavailable".
namespace vek_core::random {

// `n` bytes from the OS random source.
std::vector<uint8_t> bytes(size_t n);

// A random version-4 UUID in lower-case hyphenated form.
std::string uuid_v4();

// Lower-case hexadecimal text of the bytes.
std::string to_hex(const std::vector<uint8_t>& data);

}  // namespace vek_core::random
