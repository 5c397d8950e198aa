/*
 * Builds small PNG images in memory with libpng and checks how Raster::from_png turns them into
 * one-bit printer rows. A PngSpec goes through make_png to encoded bytes, and convert hands those
 * to from_png with a wanted width in dots. In the resulting data a set bit is a black dot, the
 * leftmost dot is the high bit, and each row takes whole bytes. The last test follows a converted
 * logo into a built receipt and reads it back with the ESC/POS decoder.
 */
#include "vek_core/print/raster.h"

#include <png.h>

#include <gtest/gtest.h>

#include "support/escpos_decoder.h"
#include "vek_core/json.h"
#include "vek_core/print/documents.h"

namespace {

using vek_core::print::raster::Raster;
using Bytes = std::vector<uint8_t>;

// A PNG image written with libpng: `rows` hold packed samples as libpng takes
// them for the colour type and bit depth.
struct PngSpec {
  uint32_t width = 1;
  uint32_t height = 1;
  int color_type = PNG_COLOR_TYPE_RGB;
  int bit_depth = 8;
  // Must hold one entry per image row, each long enough for the packed width: 4096 pixels at 1 bit
  // need 512 bytes, and 4097 need 513.
  std::vector<Bytes> rows;
  std::vector<png_color> palette;
  // Alpha of the palette entries from index 0 up. It may be shorter than the palette, since PNG
  // treats the entries left out as opaque.
  Bytes palette_alpha;
};

// Write callback for libpng. The io pointer is the vector that make_png registered with
// png_set_write_fn, so encoded chunks collect there in order.
void append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

Bytes make_png(const PngSpec& s) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this point, so the branch runs only after a failed
  // call further down. It frees both structs and returns no bytes, which from_png then refuses.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write the test image";
    return {};
  }
  png_set_write_fn(png, &out, append, nullptr);
  png_set_IHDR(png, info, s.width, s.height, s.bit_depth, s.color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The header fields, palette and transparency have to be set before png_write_info writes them
  // out, and all of that comes before the first row.
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  if (!s.palette_alpha.empty()) {
    // The last argument is the single transparent colour used by grey and RGB images. Palette
    // images carry an alpha list instead, so it stays null.
    png_set_tRNS(png, info, s.palette_alpha.data(), static_cast<int>(s.palette_alpha.size()), nullptr);
  }
  png_write_info(png, info);
  for (const Bytes& row : s.rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// An 8-bit image whose every pixel is `pixel` (1 to 4 samples).
PngSpec uniform(uint32_t w, uint32_t h, int color_type, Bytes pixel) {
  // The row and palette members start empty; the loop then repeats the samples of `pixel` w times,
  // so a 100-pixel RGB row has 300 bytes.
  PngSpec s{w, h, color_type, 8, {}, {}, {}};
  Bytes row;
  for (uint32_t x = 0; x < w; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
  s.rows.assign(h, row);
  return s;
}

Raster convert(const PngSpec& spec, uint32_t width) {
  auto r = Raster::from_png(make_png(spec), width);
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().text());
  // A failed conversion is recorded but doesn't stop the test, and the caller goes on with an
  // empty raster.
  return r.value_or(Raster{});
}

// True for an empty raster too, so this check alone doesn't show that any dots were produced.
bool all_bytes(const Raster& r, uint8_t v) {
  return std::all_of(r.data.begin(), r.data.end(), [v](uint8_t b) { return b == v; });
}

TEST(Raster, OneDotPerPixelAtItsOwnWidth) {
  // Left half black, right half white.
  PngSpec s{384, 192, PNG_COLOR_TYPE_RGB, 8, {}, {}, {}};
  Bytes row;
  for (uint32_t x = 0; x < 384; ++x) row.insert(row.end(), 3, x < 192 ? 0 : 255);
  s.rows.assign(192, row);
  const Raster r = convert(s, 384);
  EXPECT_EQ(r.width, 384u);
  EXPECT_EQ(r.height, 192u);
  // 384 dots are 48 bytes a row, and 48 * 192 rows make 9216 bytes. The black left half fills the
  // first 24 bytes of each row.
  ASSERT_EQ(r.data.size(), 9216u);
  for (size_t y = 0; y < 192; ++y) {
    for (size_t b = 0; b < 48; ++b) ASSERT_EQ(r.data[y * 48 + b], b < 24 ? 0xFF : 0x00) << y << "," << b;
  }
}

TEST(Raster, ScalesUpDownAndCapsTheHeight) {
  struct Case {
    uint32_t w, h, want_width, out_w, out_h;
  };
  // Height follows the width in proportion: 50 * 384 / 100 = 192. 1000 * 384 / 200 would be 1920
  // and is capped at 1200, while 1 * 384 / 1000 is below one and still gives one row. Wanted
  // widths of 5 and 0 are raised to 8 dots.
  const std::vector<Case> cases = {
      {100, 50, 384, 384, 192},
      {200, 1000, 384, 384, 1200},
      {1000, 1, 384, 384, 1},
      {16, 16, 5, 8, 8},
      {16, 16, 0, 8, 8},
      {3, 2, 384, 384, 256},
  };
  for (const Case& c : cases) {
    const Raster r = convert(uniform(c.w, c.h, PNG_COLOR_TYPE_GRAY, {0}), c.want_width);
    EXPECT_EQ(r.width, c.out_w) << c.w << "x" << c.h;
    EXPECT_EQ(r.height, c.out_h) << c.w << "x" << c.h;
    EXPECT_EQ(r.data.size(), static_cast<size_t>(c.out_h) * ((c.out_w + 7) / 8));
    EXPECT_TRUE(all_bytes(r, 0xFF)) << c.w << "x" << c.h;
  }
  // Nearest neighbour: a 2-pixel-wide image with a black left pixel at 10 dots
  // gives dots 0..4 black; the dots past the width in the last byte stay 0.
  PngSpec two{2, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 255}}, {}, {}};
  // The width of 10 is kept, not rounded up to 16, so the height is 1 * 10 / 2 = 5. Each row needs
  // two bytes: five set bits make 0xF8, and the second byte holds two white dots and six padding
  // bits.
  const Raster r = convert(two, 10);
  EXPECT_EQ(r.height, 5u);
  EXPECT_EQ(r.data, (Bytes{0xF8, 0x00, 0xF8, 0x00, 0xF8, 0x00, 0xF8, 0x00, 0xF8, 0x00}));
}

TEST(Raster, ThresholdAndTransparency) {
  struct Case {
    int color_type;
    Bytes pixel;
    bool black;
  };
  // Pins both cut-off points from each side: grey 169 prints and 170 doesn't, and black prints
  // from alpha 128 but not at 127. A fully transparent black pixel therefore comes out as white
  // paper.
  const std::vector<Case> cases = {
      {PNG_COLOR_TYPE_GRAY, {169}, true},
      {PNG_COLOR_TYPE_GRAY, {170}, false},
      {PNG_COLOR_TYPE_RGB, {255, 0, 0}, true},
      {PNG_COLOR_TYPE_RGB, {255, 255, 0}, false},
      {PNG_COLOR_TYPE_RGB, {169, 169, 169}, true},
      {PNG_COLOR_TYPE_RGB_ALPHA, {0, 0, 0, 0}, false},
      {PNG_COLOR_TYPE_RGB_ALPHA, {0, 0, 0, 127}, false},
      {PNG_COLOR_TYPE_RGB_ALPHA, {0, 0, 0, 128}, true},
      {PNG_COLOR_TYPE_RGB_ALPHA, {255, 255, 255, 255}, false},
      {PNG_COLOR_TYPE_GRAY_ALPHA, {0, 127}, false},
      {PNG_COLOR_TYPE_GRAY_ALPHA, {0, 128}, true},
  };
  for (const Case& c : cases) {
    // Eight pixels at eight dots fill exactly one byte a row, so there are no padding bits to
    // upset the all-0xFF comparison.
    const Raster r = convert(uniform(8, 8, c.color_type, c.pixel), 8);
    EXPECT_TRUE(all_bytes(r, c.black ? 0xFF : 0x00)) << c.color_type << " " << int(c.pixel[0]);
  }
}

TEST(Raster, LowBitDepthAndPaletteMatchTheirEightBitForm) {
  // A checkerboard row pattern: 1 0 1 0 ... in 1-bit grey (1 = white).
  PngSpec grey1{16, 2, PNG_COLOR_TYPE_GRAY, 1, {{0xAA, 0xAA}, {0x55, 0x55}}, {}, {}};
  PngSpec grey8{16, 2, PNG_COLOR_TYPE_GRAY, 8, {}, {}, {}};
  PngSpec palette{16, 2, PNG_COLOR_TYPE_PALETTE, 1, {{0xAA, 0xAA}, {0x55, 0x55}}, {{0, 0, 0}, {255, 255, 255}}, {}};
  Bytes even, odd;
  for (int x = 0; x < 16; ++x) {
    even.push_back(x % 2 == 0 ? 255 : 0);
    odd.push_back(x % 2 == 0 ? 0 : 255);
  }
  grey8.rows = {even, odd};
  const Raster want = convert(grey8, 16);
  // Set bits mean white in the source but black in the raster, so the source row 0xAA comes out
  // inverted as 0x55, and 0x55 as 0xAA.
  EXPECT_EQ(want.data, (Bytes{0x55, 0x55, 0xAA, 0xAA}));
  EXPECT_EQ(convert(grey1, 16).data, want.data);
  EXPECT_EQ(convert(palette, 16).data, want.data);
  // A palette entry made transparent prints white, like an alpha below 128.
  PngSpec clear = palette;
  // The single alpha value makes entry 0, the black one, transparent. Entry 1 is white already, so
  // no dot is left to print.
  clear.palette_alpha = {0};
  EXPECT_TRUE(all_bytes(convert(clear, 16), 0x00));
}

TEST(Raster, SizeLimitsAndBadInput) {
  // One pixel past the largest accepted width is refused even though the image is only one row
  // high. The error carries the dimensions it was refused for.
  auto big = Raster::from_png(make_png(PngSpec{4097, 1, PNG_COLOR_TYPE_GRAY, 1, {Bytes(513, 0)}, {}, {}}), 384);
  ASSERT_FALSE(big.has_value());
  EXPECT_TRUE(big.error().too_large);
  EXPECT_EQ(big.error().width, 4097u);
  EXPECT_EQ(big.error().height, 1u);

  // 4096 by 4096 is still accepted. Using 1 bit a pixel keeps the rows at 512 bytes, and the
  // result is 4096 * 384 / 4096 = 384 rows high.
  PngSpec edge{4096, 4096, PNG_COLOR_TYPE_GRAY, 1, {}, {}, {}};
  edge.rows.assign(4096, Bytes(512, 0));
  auto ok = Raster::from_png(make_png(edge), 384);
  ASSERT_TRUE(ok.has_value()) << ok.error().text();
  EXPECT_EQ(ok->height, 384u);

  const Bytes not_png = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
  auto bad = Raster::from_png(not_png, 384);
  ASSERT_FALSE(bad.has_value());
  // Data that isn't a PNG must be told apart from an image that is too big, so the flag stays
  // false and the message says what went wrong.
  EXPECT_FALSE(bad.error().too_large);
  EXPECT_FALSE(bad.error().message.empty());

  Bytes cut = make_png(uniform(64, 64, PNG_COLOR_TYPE_RGB, {1, 2, 3}));
  // Half a file must give an error with a message, not a partly filled picture.
  cut.resize(cut.size() / 2);
  auto truncated = Raster::from_png(cut, 384);
  ASSERT_FALSE(truncated.has_value());
  EXPECT_FALSE(truncated.error().message.empty());

  EXPECT_FALSE(Raster::from_png({}, 384).has_value());
}

TEST(Raster, LogoLeadsTheReceipt) {
  const Raster logo = convert(uniform(100, 50, PNG_COLOR_TYPE_RGB, {0, 0, 0}), 384);
  using namespace vek_core::print::documents;
  auto receipt = read_receipt(vek_core::json::Json::parse(
      R"({"receipt_no":"1","printed_at":"t","currency":"UGX","lines":[],"total_minor":0})"));
  ASSERT_TRUE(receipt.has_value());
  const Bytes bytes = build_receipt(*receipt, {}, logo, vek_core::print::escpos::Paper::Mm58, false);
  ASSERT_GE(bytes.size(), 13u);
  // The 13 bytes are init (2), centre (3) and the raster header (8). The header gives the width in
  // bytes and the height in rows, low byte first: 0x30 is 48 bytes or 384 dots, and 0xC0 is 192
  // rows.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 13),
            (Bytes{0x1B, 0x40, 0x1B, 0x61, 0x01, 0x1D, 0x76, 0x30, 0x00, 0x30, 0x00, 0xC0, 0x00}));
  const auto transcript = vek_test::decode_escpos(bytes);
  // Entries 0 and 1 are the init and centring commands, so the image is entry 2. The size is
  // asserted first because the next checks index into the list.
  ASSERT_GE(transcript.lines.size(), 4u);
  EXPECT_EQ(transcript.lines[2], "[image 384x192 dots mode 0]");
  EXPECT_EQ(transcript.lines[3], "[align center]");
  ASSERT_EQ(transcript.images.size(), 1u);
  EXPECT_EQ(transcript.images[0], logo.data);
}

}  // namespace
