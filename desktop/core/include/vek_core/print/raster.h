#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

// The receipt logo: a PNG turned into a 1-bit raster for the ESC/POS raster command.
namespace vek_core::print::raster {

// Why no raster was made. `message` is the decoder's text or "empty image";
// `too_large` is set (with both sides) when a side exceeds 4096 pixels.
struct RasterError {
  std::string message;
  bool too_large = false;
  uint32_t width = 0;
  uint32_t height = 0;

  // Readable text for logs; never shown to the user.
  std::string text() const;
};

// Rows of ceil(width/8) bytes from the top, MSB = leftmost dot, 1 = black;
// dots past the width in a row's last byte are 0.
struct Raster {
  std::vector<uint8_t> data;
  uint32_t width = 0;   // dots, at least 8
  uint32_t height = 0;  // dots, 1..1200

  // Decodes `png` (at most 64 MiB of decoded frame, each side at most 4096
  // pixels) and scales it, nearest neighbour, to `width` dots (at least 8),
  // keeping the aspect ratio up to 1200 rows. Dots darker than 170 and at least
  // half opaque are black.
  static std::expected<Raster, RasterError> from_png(const std::vector<uint8_t>& png, uint32_t width);
};

}  // namespace vek_core::print::raster
