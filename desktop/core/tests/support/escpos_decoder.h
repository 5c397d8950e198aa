#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Test-only reader of ESC/POS byte streams: turns the commands our printers are
// sent into a readable transcript, one entry a line, so tests can compare whole
// documents. Commands appear in brackets ("[bold on]"), printed text lines as
// they are. Anything it does not know shows as "[?? XX]" so a test fails on it.
namespace vek_test {

struct EscposTranscript {
  std::vector<std::string> lines;
  std::vector<std::vector<uint8_t>> images;  // raster rows of each GS v 0, in order
  std::vector<std::string> qr_data;          // stored QR payloads, in order

  // The lines joined with "\n" (and a final "\n").
  std::string text() const;
};

EscposTranscript decode_escpos(const std::vector<uint8_t>& bytes);

// Shorthand: decode_escpos(bytes).text().
std::string escpos_text(const std::vector<uint8_t>& bytes);

}  // namespace vek_test
