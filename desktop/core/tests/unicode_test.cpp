#include "vek_core/unicode.h"

#include <gtest/gtest.h>

namespace {

using namespace vek_core::unicode;

TEST(Unicode, TrimUsesTheWhiteSpaceProperty) {
  EXPECT_EQ(trim("  a b \t\n"), "a b");
  EXPECT_EQ(trim("\u00a0\u2003x\u3000\u2029"), "x");
  EXPECT_EQ(trim("\u200bx"), "\u200bx");  // zero-width space is not White_Space
  EXPECT_EQ(trim(" \u0085 "), "");
  EXPECT_EQ(trim(""), "");
}

TEST(Unicode, CountsAndCutsByCharacters) {
  EXPECT_EQ(char_count("héllo"), 5u);
  EXPECT_EQ(char_count("😀x"), 2u);
  EXPECT_EQ(take_chars("héllo", 2), "hé");
  EXPECT_EQ(take_chars("😀😀", 1), "😀");
  EXPECT_EQ(take_chars("ab", 5), "ab");
  // A broken sequence counts as one character per byte and is never split further.
  EXPECT_EQ(char_count("a\xC3"), 2u);
  EXPECT_EQ(make_valid_utf8("a\xC3z"), "a\uFFFDz");
  EXPECT_EQ(make_valid_utf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // surrogate
}

}  // namespace
