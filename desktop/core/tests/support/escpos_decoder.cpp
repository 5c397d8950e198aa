/*
 * Walks an ESC/POS byte stream from front to back and writes a readable transcript of it. Each
 * step looks at the byte under the cursor, hands ESC and GS sequences to their own methods and
 * moves the cursor past what it consumed. Printable text gathers in a buffer until a line feed or
 * a command ends it. Image rows and QR payloads are also kept as raw data beside the transcript.
 */
#include "support/escpos_decoder.h"

#include <fmt/core.h>

namespace vek_test {
namespace {

class Decoder {
 public:
  // Keeps a reference, so the bytes must outlive the decoder.
  explicit Decoder(const std::vector<uint8_t>& b) : b_(b) {}

  // Ends because every step consumes at least one byte. The result is moved out, so a decoder is
  // good for one run.
  EscposTranscript run() {
    while (i_ < b_.size()) step();
    if (!text_.empty()) out_.lines.push_back("[text without LF] " + text_);
    return std::move(out_);
  }

 private:
  // Tells whether n bytes remain from the cursor on. at() doesn't check, so this has to be asked
  // first.
  bool has(size_t n) const { return i_ + n <= b_.size(); }
  uint8_t at(size_t k) const { return b_[i_ + k]; }

  // Pending text is written out under its own label before the command, so the transcript keeps
  // the stream order and shows the absent line feed.
  void command(std::string c) {
    if (!text_.empty()) {
      out_.lines.push_back("[text without LF] " + text_);
      text_.clear();
    }
    out_.lines.push_back("[" + c + "]");
  }

  // Shows the bytes in hex and skips them, so decoding resumes right after.
  void unknown(size_t n) {
    std::string hex;
    for (size_t k = 0; k < n && i_ + k < b_.size(); ++k) hex += fmt::format("{}{:02X}", k ? " " : "", at(k));
    command("?? " + hex);
    i_ += n;
  }

  void step() {
    const uint8_t c = at(0);
    if (c == 0x0A) {
      // An empty buffer is pushed as well, so a lone line feed shows up as a blank line.
      out_.lines.push_back(text_);
      text_.clear();
      ++i_;
    } else if (c >= 0x20 && c <= 0x7E) {
      text_.push_back(static_cast<char>(c));
      ++i_;
    } else if (c == 0x1B) {
      esc();
    } else if (c == 0x1D) {
      gs();
    } else {
      unknown(1);
    }
  }

  void esc() {
    if (!has(2)) return unknown(1);
    switch (at(1)) {
      case 0x40:
        command("init");
        i_ += 2;
        return;
      case 0x61:
        if (!has(3)) return unknown(2);
        command(at(2) == 0 ? "align left" : at(2) == 1 ? "align center" : fmt::format("align {}", at(2)));
        i_ += 3;
        return;
      case 0x45:
        if (!has(3)) return unknown(2);
        command(at(2) == 1 ? "bold on" : at(2) == 0 ? "bold off" : fmt::format("bold {}", at(2)));
        i_ += 3;
        return;
      case 0x70:
        if (!has(5)) return unknown(2);
        command(fmt::format("drawer pin{} on={} off={}", at(2) == 0 ? 2 : 5, at(3), at(4)));
        i_ += 5;
        return;
      default: return unknown(2);
    }
  }

  void gs() {
    if (!has(2)) return unknown(1);
    switch (at(1)) {
      case 0x21:
        if (!has(3)) return unknown(2);
        command(at(2) == 0x11 ? "size 2x2" : at(2) == 0 ? "size 1x1" : fmt::format("size {:02X}", at(2)));
        i_ += 3;
        return;
      case 0x56:
        // Accepts only the 0x42 form, which carries a feed amount as fourth byte. Otherwise it
        // skips no more bytes than are there.
        if (!has(4) || at(2) != 0x42) return unknown(has(3) ? 3 : 2);
        command(fmt::format("cut partial feed {}", at(3)));
        i_ += 4;
        return;
      case 0x76: return raster();
      case 0x28: return qr();
      default: return unknown(2);
    }
  }

  void raster() {
    if (!has(8) || at(2) != 0x30) return unknown(2);
    // Sizes come low byte first, with x in bytes and y in rows: 0x30 0x00 is 48 bytes, shown as
    // 384 dots.
    const size_t x = at(4) | (at(5) << 8);
    const size_t y = at(6) | (at(7) << 8);
    // If the rows are cut short, only the 8 header bytes are reported as unknown and the rest is
    // decoded as ordinary input.
    if (!has(8 + x * y)) return unknown(8);
    command(fmt::format("image {}x{} dots mode {}", x * 8, y, at(3)));
    out_.images.emplace_back(b_.begin() + static_cast<long>(i_ + 8), b_.begin() + static_cast<long>(i_ + 8 + x * y));
    i_ += 8 + x * y;
  }

  void qr() {
    if (!has(5) || at(2) != 0x6B) return unknown(2);
    // The length counts everything after the first 5 bytes, including the two bytes before the
    // parameters. A module size command has length 3, so one parameter and 8 bytes in all.
    const size_t len = at(3) | (at(4) << 8);
    if (len < 2 || !has(5 + len) || at(5) != 0x31) return unknown(5);
    const uint8_t fn = at(6);
    const size_t params = len - 2;
    // Parameter k relative to the cursor, so it is valid only until the cursor moves.
    auto p = [&](size_t k) { return at(7 + k); };
    if (fn == 0x41 && params == 2) {
      command(fmt::format("qr model {}", p(0) - 0x30));
    } else if (fn == 0x43 && params == 1) {
      command(fmt::format("qr module {}", p(0)));
    } else if (fn == 0x45 && params == 1) {
      const char* levels = "LMQH";
      command(p(0) >= 0x30 && p(0) <= 0x33 ? fmt::format("qr level {}", levels[p(0) - 0x30]) : "qr level ?");
    } else if (fn == 0x50 && params >= 1 && p(0) == 0x30) {
      // The payload starts after the 0x30 parameter, at offset 8, and is len - 3 bytes long.
      std::string data(b_.begin() + static_cast<long>(i_ + 8), b_.begin() + static_cast<long>(i_ + 5 + len));
      // Long payloads appear in the transcript by size only; qr_data has them in full.
      command(data.size() <= 64 ? fmt::format("qr store {}", data) : fmt::format("qr store {} bytes", data.size()));
      out_.qr_data.push_back(std::move(data));
    } else if (fn == 0x51 && params == 1 && p(0) == 0x30) {
      command("qr print");
    } else {
      // Skips the whole command, so its parameters aren't mistaken for text.
      return unknown(5 + len);
    }
    i_ += 5 + len;
  }

  const std::vector<uint8_t>& b_;
  size_t i_ = 0;
  std::string text_;
  EscposTranscript out_;
};

}  // namespace

std::string EscposTranscript::text() const {
  std::string out;
  for (const std::string& l : lines) {
    out += l;
    out += '\n';
  }
  return out;
}

EscposTranscript decode_escpos(const std::vector<uint8_t>& bytes) { return Decoder(bytes).run(); }

std::string escpos_text(const std::vector<uint8_t>& bytes) { return decode_escpos(bytes).text(); }

}  // namespace vek_test
