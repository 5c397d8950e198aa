#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/json.h"

// The ESC/POS byte writer of every printed document. Everything it writes is
// folded to printable ASCII first; it never selects a code page.
namespace vek_core::print::escpos {

using Bytes = std::vector<uint8_t>;

// Width of the paper roll: 32 columns on 58 mm, 48 on 80 mm (half in double size).
enum class Paper { Mm58, Mm80 };

// "mm58" or "mm80".
std::string_view paper_name(Paper paper);

// Reads a paper value: "mm58"/"mm80" exactly, or a one-key object such as
// {"mm80": null}. Anything else (null included) is refused with the reader's text.
std::expected<Paper, std::string> read_paper(const json::Json& value);

// ESC p on pin 2, then on pin 5; 50 ms on, 500 ms off each.
inline constexpr std::array<uint8_t, 10> DRAWER_KICK = {0x1B, 0x70, 0x00, 0x19, 0xFA,
                                                        0x1B, 0x70, 0x01, 0x19, 0xFA};

// The text as printable ASCII: tabs become spaces, other control characters are
// dropped, common Latin letters and punctuation are transliterated and every
// other character becomes "?". One output byte per output character.
std::string fold(std::string_view text);

// The first `n` bytes of a folded (ASCII) text, or the whole text when shorter.
// Never splits a UTF-8 sequence should it be given one.
std::string truncate(std::string_view text, size_t n);

// One document being composed. Created by a builder, written in call order and
// ended by `finish`, which hands over the bytes. Never fails.
class Writer {
 public:
  // Starts the document with ESC @ (printer initialised, normal size).
  explicit Writer(Paper paper);

  // Columns at this moment: 32 or 48, halved while double size is on.
  size_t width() const;

  void left();
  void center();
  void bold(bool on);
  // Double width and height on or off; changes `width()` from here on.
  void double_size(bool on);
  // The folded text wrapped to the width, each line ending in LF.
  void line(std::string_view text);
  // One line: the left text, spaces, the right text; the right column stays whole.
  void row(std::string_view left, std::string_view right);
  // A line of "-" as wide as the current width.
  void rule();
  void feed();
  // GS v 0 raster: `rows` holds height rows of ceil(width/8) bytes, MSB leftmost, 1 = black.
  void image(uint32_t width_dots, uint32_t height_dots, const Bytes& rows);
  // A QR code (model 2, level M) of the folded data; nothing when it folds to
  // nothing or to more than 7089 bytes. Module size is clamped to 1..16.
  void qr(std::string_view data, uint8_t module_size);
  // Two LFs, the drawer kick when asked, then the partial cut; yields the bytes.
  Bytes finish(bool kick) &&;

 private:
  void put(std::initializer_list<uint8_t> bytes);
  void put_text(std::string_view ascii);

  Bytes buf_;
  Paper paper_;
  bool double_size_ = false;
};

}  // namespace vek_core::print::escpos
