/*
 * Reads the raw PNG headers, without decoding an image, to check that the icons are squares of 32,
 * 128 and 256 pixels in that order.
 */
#include "vek_context/icons.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

uint32_t big_endian(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  // The cast stops a byte above 0x7F from being sign-extended where char is signed.
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

TEST(Icons, ThreePngSizesSmallestFirst) {
  auto icons = vek_context::icon_pngs();
  ASSERT_EQ(icons.size(), 3u);
  const uint32_t sizes[] = {32, 128, 256};
  for (size_t i = 0; i < icons.size(); ++i) {
    ASSERT_GT(icons[i].size(), 24u);
    EXPECT_EQ(icons[i].substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(icons[i].substr(12, 4), "IHDR");
    // Width starts at byte 16, after the 8-byte signature, 4-byte chunk length and 4-byte type;
    // height follows at 20.
    EXPECT_EQ(big_endian(icons[i], 16), sizes[i]);
    EXPECT_EQ(big_endian(icons[i], 20), sizes[i]);
  }
}

}  // namespace
