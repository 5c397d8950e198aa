#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vek_core/json.h"
#include "vek_core/print/escpos.h"
#include "vek_core/print/transport.h"

// The receipt-printer settings the interface stores as device setting "printer".
namespace vek_core::print {

// The meta key the settings are stored under.
inline constexpr std::string_view PRINTER_SETTINGS_KEY = "device:printer";

struct PrinterSettings {
  std::optional<transport::Target> target;  // none: no printer set
  escpos::Paper paper = escpos::Paper::Mm58;
  bool kick_drawer = false;
  std::optional<std::string> header;
  std::optional<std::string> footer;
};

// Reads the whole record strictly ("struct PrinterSettings"): unknown keys are
// ignored; a bad `target`, a null or unknown `paper`, a non-boolean
// `kick_drawer` or a non-text `header`/`footer` makes it unreadable.
std::expected<PrinterSettings, std::string> read_printer_settings(const json::Json& value);

// The same from stored JSON text (duplicate keys refused).
std::expected<PrinterSettings, std::string> parse_printer_settings(std::string_view text);

// What every reader uses: the stored text's settings, or the defaults when
// nothing is stored or the text does not read.
PrinterSettings printer_settings_or_default(const std::optional<std::string>& stored);

}  // namespace vek_core::print
