/*
 * Reads printer settings from JSON, either strictly, with an error text for the caller, or
 * leniently, with defaults.
 */
#include "vek_core/print/printer_settings.h"

namespace vek_core::print {

std::expected<PrinterSettings, std::string> read_printer_settings(const json::Json& value) {
  json::RecordReader r(value, "struct PrinterSettings");
  PrinterSettings s;
  if (const json::Json* t = r.optional("target")) {
    auto target = transport::read_target(*t);
    if (target) {
      s.target = std::move(*target);
    } else {
      r.fail(target.error());
    }
  }
  // Skipped once target has failed. Testing with contains lets an explicit null reach read_paper,
  // which refuses it, while a missing key keeps the default.
  if (r.ok() && value.contains("paper")) {
    auto paper = escpos::read_paper(value["paper"]);
    if (paper) {
      s.paper = *paper;
    } else {
      r.fail(paper.error());
    }
  }
  if (r.ok() && value.contains("kick_drawer")) s.kick_drawer = r.boolean("kick_drawer");
  s.header = r.opt_text("header");
  s.footer = r.opt_text("footer");
  if (auto ok = r.finish(); !ok) return std::unexpected(ok.error());
  return s;
}

std::expected<PrinterSettings, std::string> parse_printer_settings(std::string_view text) {
  return json::read_text<PrinterSettings>(text, read_printer_settings);
}

// One bad field discards the whole stored record: the caller gets full defaults, not the fields
// that did parse, and no error.
PrinterSettings printer_settings_or_default(const std::optional<std::string>& stored) {
  if (!stored) return {};
  auto settings = parse_printer_settings(*stored);
  return settings ? std::move(*settings) : PrinterSettings{};
}

}  // namespace vek_core::print
