#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_platform/invoke.h"

// Reading a page's argument object. Every error is the text the page reads.
namespace vek_platform::args {

template <typename T>
using Arg = std::expected<T, std::string>;

// A required string.
Arg<std::string> text(const Invoke& call, const char* key);
// A string or nothing (absent or null).
Arg<std::optional<std::string>> optional_text(const Invoke& call, const char* key);
// A boolean; `fallback` when absent or null.
Arg<bool> flag(const Invoke& call, const char* key, bool fallback);
// A required whole number from 0 to 2^53.
Arg<uint64_t> id(const Invoke& call, const char* key);
// A list of whole numbers; none when absent or null.
Arg<std::optional<std::vector<uint64_t>>> optional_ids(const Invoke& call, const char* key);

}  // namespace vek_platform::args
