/*
 * Builds an ESC/POS byte stream for a receipt printer in memory; nothing here talks to a device.
 * Text given to line, row and qr first goes through fold, which leaves one printable ASCII byte
 * per column, so string sizes can be compared with width() directly. Writer appends to buf_ from
 * the reset command in its constructor onward, and the printer acts on the bytes in the order of
 * the calls. Style calls therefore come before the text they change, and finish() comes last
 * because it moves the buffer out.
 */
#include "vek_core/print/escpos.h"

#include <fmt/core.h>

#include "vek_core/unicode.h"

namespace vek_core::print::escpos {
namespace {

// Transliteration of one character outside printable ASCII; nullptr = "?".
const char* transliterate(char32_t c) {
  switch (c) {
    case 0x00A0: case 0x2009: case 0x202F: return " ";
    case 0x00A3: return "GBP";
    case 0x20AC: return "EUR";
    case 0x00B4: case 0x2018: case 0x2019: return "'";
    case 0x00B7: case 0x2022: return "*";
    case 0x2013: case 0x2014: case 0x2212: return "-";
    case 0x201C: case 0x201D: return "\"";
    case 0x2026: return "...";
    case 0x00D7: return "x";
    case 0x00DF: return "ss";
    case 0x00C7: return "C";
    case 0x00D1: return "N";
    case 0x00E7: return "c";
    case 0x00F1: return "n";
    default: break;
  }
  // Letters between these ranges, such as U+00C6 and U+00D8, fall through to nullptr and so print
  // as "?".
  if (c >= 0x00C0 && c <= 0x00C5) return "A";
  if (c >= 0x00C8 && c <= 0x00CB) return "E";
  if (c >= 0x00CC && c <= 0x00CF) return "I";
  if (c >= 0x00D2 && c <= 0x00D6) return "O";
  if (c >= 0x00D9 && c <= 0x00DC) return "U";
  if (c >= 0x00E0 && c <= 0x00E5) return "a";
  if (c >= 0x00E8 && c <= 0x00EB) return "e";
  if (c >= 0x00EC && c <= 0x00EF) return "i";
  if (c >= 0x00F2 && c <= 0x00F6) return "o";
  if (c >= 0x00F9 && c <= 0x00FC) return "u";
  return nullptr;
}

// Low byte first, and bits above the sixteenth are dropped: 384 becomes 0x80 0x01.
void put_u16le(Bytes& out, size_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

constexpr size_t kQrMaxBytes = 7089;

}  // namespace

std::string_view paper_name(Paper paper) { return paper == Paper::Mm80 ? "mm80" : "mm58"; }

// Accepts a plain string or an object with one key whose value is null, so "mm80" and {"mm80":
// null} both give Mm80. The name is checked before the value, so an unknown name is the error
// reported even when its value is wrong too.
std::expected<Paper, std::string> read_paper(const json::Json& value) {
  auto by_name = [](const std::string& name) -> std::expected<Paper, std::string> {
    if (name == "mm58") return Paper::Mm58;
    if (name == "mm80") return Paper::Mm80;
    return std::unexpected(fmt::format("unknown variant `{}`, expected `mm58` or `mm80`", name));
  };
  if (value.is_string()) return by_name(value.get<std::string>());
  if (value.is_object() && value.size() == 1) {
    auto it = value.begin();
    auto paper = by_name(it.key());
    if (!paper) return paper;
    if (!it.value().is_null()) {
      return std::unexpected(
          fmt::format("invalid type: {}, expected unit variant Paper::{}", json::type_name(it.value()), it.key()));
    }
    return paper;
  }
  return std::unexpected(fmt::format("invalid type: {}, expected enum Paper", json::type_name(value)));
}

// The result holds only bytes 0x20 to 0x7E, which keeps control bytes in the input from reaching
// the printer as commands. Newlines are dropped rather than breaking the line, and the text can
// grow: a euro sign followed by 5 becomes the four columns "EUR5".
std::string fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = unicode::next_char(text, pos);
    if (c >= 0x20 && c <= 0x7E) {
      out.push_back(static_cast<char>(c));
    } else if (c == 0x09) {
      out.push_back(' ');
    } else if (c < 0xA0) {
      // Other C0 controls, DEL and C1 controls print nothing.
    } else if (const char* t = transliterate(c)) {
      out.append(t);
    } else {
      out.push_back('?');
    }
  }
  return out;
}

std::string truncate(std::string_view text, size_t n) {
  // Returning here for short input also guarantees that text[n] below is a valid index.
  if (text.size() <= n) return std::string(text);
  // Back off to a character boundary so a UTF-8 sequence is never split.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return std::string(text.substr(0, n));
}

Writer::Writer(Paper paper) : paper_(paper) {
  buf_.reserve(1024);
  put({0x1B, 0x40});
}

// Columns at the current character size. line, row and rule read it when they are called, so on
// Mm80 paper they lay out for 48 columns normally and 24 in double size.
size_t Writer::width() const {
  size_t w = paper_ == Paper::Mm80 ? 48 : 32;
  return double_size_ ? w / 2 : w;
}

void Writer::put(std::initializer_list<uint8_t> bytes) { buf_.insert(buf_.end(), bytes); }

void Writer::put_text(std::string_view ascii) { buf_.insert(buf_.end(), ascii.begin(), ascii.end()); }

void Writer::left() { put({0x1B, 0x61, 0x00}); }
void Writer::center() { put({0x1B, 0x61, 0x01}); }
void Writer::bold(bool on) { put({0x1B, 0x45, static_cast<uint8_t>(on ? 1 : 0)}); }

void Writer::double_size(bool on) {
  put({0x1D, 0x21, static_cast<uint8_t>(on ? 0x11 : 0x00)});
  double_size_ = on;
}

// Text that fits is sent with its spacing intact. Longer text is wrapped at spaces, filling each
// line as far as it goes, and runs of spaces collapse because empty words are skipped.
void Writer::line(std::string_view text) {
  const std::string folded = fold(text);
  const size_t w = width();
  if (folded.size() <= w) {
    put_text(folded);
    put({0x0A});
    return;
  }
  std::vector<std::string> lines;
  std::string current;
  size_t start = 0;
  while (start <= folded.size()) {
    size_t end = folded.find(' ', start);
    if (end == std::string::npos) end = folded.size();
    std::string_view word(folded.data() + start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    // A word wider than the line is cut into full-width pieces, and the remainder stays in current
    // so that later words can join it: 70 characters at width 32 give 32, 32 and 6.
    if (word.size() > w) {
      if (!current.empty()) lines.push_back(std::move(current));
      while (word.size() > w) {
        lines.emplace_back(word.substr(0, w));
        word.remove_prefix(w);
      }
      current = std::string(word);
    } else if (current.empty()) {
      current = std::string(word);
    } else if (current.size() + 1 + word.size() <= w) {
      current += ' ';
      current += word;
    } else {
      lines.push_back(std::move(current));
      current = std::string(word);
    }
  }
  // Text of spaces alone that is wider than the line yields no words; the empty entry still makes
  // it advance the paper by one line.
  if (!current.empty() || lines.empty()) lines.push_back(std::move(current));
  for (const std::string& l : lines) {
    put_text(l);
    put({0x0A});
  }
}

void Writer::row(std::string_view left, std::string_view right) {
  const size_t w = width();
  const std::string r = truncate(fold(right), w);
  // The right text takes what it needs and the left gets what remains after one column for a
  // space. At width 32 a right text of 8 leaves room for 23, and a left text of 10 then gives a
  // gap of 14.
  const size_t room = r.size() + 1 <= w ? w - r.size() - 1 : 0;
  const std::string l = truncate(fold(left), room);
  const size_t used = l.size() + r.size();
  const size_t gap = used + 1 <= w ? w - used : 1;
  put_text(l);
  buf_.insert(buf_.end(), gap, ' ');
  put_text(r);
  put({0x0A});
}

void Writer::rule() { line(std::string(width(), '-')); }

void Writer::feed() { put({0x0A}); }

// rows must hold row_bytes * height_dots bytes, since the printer takes that many as image data
// before it reads commands again. A width of 100 dots means 13 bytes per row.
void Writer::image(uint32_t width_dots, uint32_t height_dots, const Bytes& rows) {
  const size_t row_bytes = (static_cast<size_t>(width_dots) + 7) / 8;
  put({0x1D, 0x76, 0x30, 0x00});
  put_u16le(buf_, row_bytes);
  put_u16le(buf_, height_dots);
  buf_.insert(buf_.end(), rows.begin(), rows.end());
}

void Writer::qr(std::string_view data, uint8_t module_size) {
  const std::string folded = fold(data);
  const size_t k = folded.size();
  // Nothing at all is written in these cases, not even the setup commands, so the caller gets no
  // sign that the code was left out.
  if (k == 0 || k > kQrMaxBytes) return;
  const uint8_t s = module_size == 0 ? 1 : (module_size > 16 ? 16 : module_size);
  put({0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x32, 0x00});
  put({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, s});
  put({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, 0x31});
  put({0x1D, 0x28, 0x6B});
  // The length also counts the three bytes in front of the data. At the limit of 7089 it is 7092,
  // which still fits the two-byte field.
  put_u16le(buf_, k + 3);
  put({0x31, 0x50, 0x30});
  put_text(folded);
  put({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30});
}

// Callable only on an rvalue, because it takes the buffer away from the writer. The drawer pulse
// goes out before the cut.
Bytes Writer::finish(bool kick) && {
  put({0x0A, 0x0A});
  if (kick) buf_.insert(buf_.end(), DRAWER_KICK.begin(), DRAWER_KICK.end());
  put({0x1D, 0x56, 0x42, 0x00});
  return std::move(buf_);
}

}  // namespace vek_core::print::escpos
