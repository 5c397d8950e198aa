/*
 * Turns a PNG held in memory into one-bit rows for printing. from_png has decode run libpng over
 * the input, with a size check between reading the header and allocating pixels, then picks one
 * source pixel for each output dot and lets is_black decide it. Decoder failures travel by longjmp
 * back into decode, which frees the libpng structures and leaves the message in DecodeState. Size
 * refusals travel separately, through the check callback.
 */
#include "vek_core/print/raster.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include <fmt/core.h>

namespace vek_core::print::raster {
namespace {

constexpr png_alloc_size_t kMemoryLimit = 64u * 1024u * 1024u;
constexpr uint32_t kMaxSide = 4096;
constexpr uint32_t kMaxHeight = 1200;

// What the decoder callbacks share with the caller. Kept out of the frame that
// calls setjmp so nothing there changes between setjmp and a longjmp.
struct DecodeState {
  const std::vector<uint8_t>* input = nullptr;
  size_t offset = 0;
  std::string error;
};

void on_error(png_structp png, png_const_charp message) {
  // libpng requires that this handler doesn't return. The message is copied into the shared state
  // first, since nothing after the jump runs here.
  auto* st = static_cast<DecodeState*>(png_get_error_ptr(png));
  st->error = message != nullptr ? message : "PNG decoder error";
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep out, png_size_t length) {
  auto* st = static_cast<DecodeState*>(png_get_io_ptr(png));
  // offset never passes the end of the input, so the subtraction can't wrap. png_error doesn't
  // return, so the copy runs only when enough bytes are left.
  if (st->input->size() - st->offset < length) png_error(png, "unexpected end of PNG data");
  std::memcpy(out, st->input->data() + st->offset, length);
  st->offset += length;
}

// The decoded first frame with 8-bit samples.
struct Frame {
  uint32_t width = 0;
  uint32_t height = 0;
  int channels = 0;  // 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA
  size_t line_size = 0;
  std::vector<uint8_t> pixels;
};

// Reads the header; when the size checks pass (`check` returns true), decodes
// the frame too. Returns false with `st.error` set on a decoder failure.
template <class Check>
bool decode(DecodeState& st, Frame& frame, Check check) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, on_error, on_warning);
  if (png == nullptr) {
    st.error = "couldn't create the PNG decoder";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    st.error = "couldn't create the PNG decoder";
    return false;
  }
  // Held through a pointer that is set before setjmp and not changed afterwards, so it can still
  // be deleted after a longjmp and the vector is freed on both paths.
  std::vector<png_bytep>* rows = new std::vector<png_bytep>();
  bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_chunk_malloc_max(png, kMemoryLimit);
    png_set_read_fn(png, &st, on_read);
    png_read_info(png, info);
    frame.width = png_get_image_width(png, info);
    frame.height = png_get_image_height(png, info);
    if (check(frame.width, frame.height)) {
      // Conversions must be requested before png_read_update_info, which makes the channel count
      // and row size below describe the converted samples. They bring palette, low-depth and
      // 16-bit images to the 8-bit layouts is_black reads.
      png_set_expand(png);
      png_set_strip_16(png);
      png_set_interlace_handling(png);
      png_read_update_info(png, info);
      frame.channels = png_get_channels(png, info);
      frame.line_size = png_get_rowbytes(png, info);
      // A 4096 x 4096 RGBA image needs 67,108,864 bytes, exactly the limit, and passes.
      if (frame.line_size * frame.height > kMemoryLimit) png_error(png, "image needs more than 64 MiB to decode");
      frame.pixels.assign(frame.line_size * frame.height, 0);
      rows->resize(frame.height);
      for (uint32_t y = 0; y < frame.height; ++y) (*rows)[y] = frame.pixels.data() + y * frame.line_size;
      png_read_image(png, rows->data());
    }
    // Also reached when check refused the size. True then means only that the decoder didn't fail,
    // and the caller has to look at its own flag.
    ok = true;
  }
  delete rows;
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

// Whether the source pixel prints black.
bool is_black(const Frame& f, uint32_t sx, uint32_t sy) {
  const uint8_t* p = f.pixels.data() + static_cast<size_t>(sy) * f.line_size + static_cast<size_t>(sx) * f.channels;
  float level = 0;
  switch (f.channels) {
    case 1: level = p[0]; break;
    case 2:
      if (p[1] < 128) return false;
      level = p[0];
      break;
    case 3:
    case 4:
      if (f.channels == 4 && p[3] < 128) return false;
      level = (0.299f * p[0] + 0.587f * p[1]) + 0.114f * p[2];
      break;
    default: return false;
  }
  // RGB 200, 150, 100 gives 159.25 and prints; yellow at 255, 255, 0 gives 225.93 and doesn't.
  // Pixels with alpha below 128 have already been left as blank paper.
  return level < 170.0f;
}

}  // namespace

std::string RasterError::text() const {
  if (too_large) return fmt::format("image too large: {}x{}", width, height);
  return message;
}

std::expected<Raster, RasterError> Raster::from_png(const std::vector<uint8_t>& png, uint32_t width) {
  DecodeState st;
  st.input = &png;
  Frame frame;
  RasterError size_error;
  bool size_ok = false;
  auto check = [&](uint32_t w, uint32_t h) {
    if (w == 0 || h == 0) {
      size_error.message = "empty image";
    } else if (w > kMaxSide || h > kMaxSide) {
      size_error.too_large = true;
      size_error.width = w;
      size_error.height = h;
    } else {
      size_ok = true;
    }
    return size_ok;
  };
  if (!decode(st, frame, check)) return std::unexpected(RasterError{st.error});
  if (!size_ok) return std::unexpected(size_error);

  const uint64_t w = frame.width;
  const uint64_t h = frame.height;
  const uint32_t out_w = std::max<uint32_t>(width, 8);
  const uint32_t row_bytes = (out_w + 7) / 8;
  // Keeps the aspect ratio, rounded to the nearest row: 100 x 33 at width 384 gives 127. A result
  // above kMaxHeight is squeezed, not cropped, because the row mapping below still spans the full
  // source height.
  uint64_t out_h = (h * out_w + w / 2) / w;
  out_h = std::clamp<uint64_t>(out_h, 1, kMaxHeight);

  Raster r;
  r.width = out_w;
  r.height = static_cast<uint32_t>(out_h);
  r.data.assign(static_cast<size_t>(out_h) * row_bytes, 0);
  for (uint64_t y = 0; y < out_h; ++y) {
    const auto sy = static_cast<uint32_t>(std::min<uint64_t>(y * h / out_h, h - 1));
    for (uint64_t x = 0; x < out_w; ++x) {
      const auto sx = static_cast<uint32_t>(std::min<uint64_t>(x * w / out_w, w - 1));
      // The leftmost dot is the highest bit: x = 10 sets 0x20 in the second byte of its row.
      // Padding bits at the row end stay 0, and the row size matches the one Writer::image
      // computes.
      if (is_black(frame, sx, sy)) r.data[y * row_bytes + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
  }
  return r;
}

}  // namespace vek_core::print::raster
