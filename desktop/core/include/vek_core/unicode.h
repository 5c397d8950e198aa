#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// UTF-8 helpers that count and cut by characters (code points), never bytes.
// Invalid UTF-8 bytes are each taken as one character (U+FFFD).
namespace vek_core::unicode {

// True for the code points of the Unicode White_Space property.
bool is_white_space(char32_t cp);

// The text without leading and trailing White_Space characters.
std::string_view trim(std::string_view text);

// Number of characters in the text.
size_t char_count(std::string_view text);

// The first `n` characters of the text (all of it when shorter).
std::string_view take_chars(std::string_view text, size_t n);

// Decodes the character at `pos`, advancing `pos` past it. Invalid or
// truncated sequences decode as U+FFFD and advance one byte.
char32_t next_char(std::string_view text, size_t& pos);

// Appends the UTF-8 encoding of `cp` to `out`.
void append_utf8(std::string& out, char32_t cp);

// The text with every invalid byte sequence replaced by U+FFFD.
std::string make_valid_utf8(std::string_view text);

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool is_valid_utf8(std::string_view text);

// A path's bytes as UTF-8 text, invalid sequences replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace vek_core::unicode
