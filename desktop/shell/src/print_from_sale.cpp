// The receipt of a recorded till sale: its lines and its fiscal block.
#include <cstdio>

#include <fmt/core.h>

#include "vek_core/money.h"
#include "vek_desktop_lib/print.h"

namespace vek_desktop_lib::print {
namespace {

namespace documents = vek_core::print::documents;
using vek_core::json::Json;

// Three decimals, rounded; then trailing zeros and a trailing point dropped.
std::string measured(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string text = buf;
  while (text.ends_with('0')) text.pop_back();
  // The zeros go first and stop at the point, so "10.000" becomes "10." and then "10", while
  // "1.250" ends as "1.25".
  if (text.ends_with('.')) text.pop_back();
  return text;
}

}  // namespace

std::vector<documents::ReceiptLine> receipt_lines_from_sale(const std::vector<vek_core::till::SaleLine>& lines,
                                                            std::string_view currency) {
  std::vector<documents::ReceiptLine> out;
  out.reserve(lines.size());
  for (const vek_core::till::SaleLine& l : lines) {
    documents::ReceiptLine r;
    r.name = l.name;
    if (l.note) r.name += " - " + *l.note;
    if (l.original_unit_price_minor) {
      r.name += fmt::format(" (was {})", vek_core::money::format_minor(*l.original_unit_price_minor, currency));
    }
    r.qty = static_cast<double>(l.qty);
    // A scale below 2 gives no label, which also keeps zero out of the division. With a qty of
    // 1250, a scale of 1000 and the unit "kg" the label reads "1.25 kg", while `r.qty` stays at
    // 1250.
    if (l.unit && l.unit_scale && *l.unit_scale >= 2) {
      r.qty_label = measured(static_cast<double>(l.qty) / static_cast<double>(*l.unit_scale)) + " " + *l.unit;
    }
    // Copied from the sale as recorded, not worked out again from quantity and price.
    r.total_minor = l.line_total_minor;
    out.push_back(std::move(r));
  }
  return out;
}

std::optional<documents::Fiscal> fiscal_from_sale(const Json& fiscal) {
  if (fiscal.is_null()) return std::nullopt;
  documents::Fiscal f;
  // Null means no fiscal block at all, but another value that is not an object still yields a
  // block, with no member filled in here.
  if (!fiscal.is_object()) return f;
  // A missing or non-string member comes back empty without affecting the others, so a partly
  // filled block is still returned.
  auto member = [&](const char* key) -> std::optional<std::string> {
    auto it = fiscal.find(key);
    if (it == fiscal.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  f.fiscal_number = member("fiscal_number");
  f.antifake_code = member("antifake_code");
  f.status = member("status");
  f.qr = member("qr_code");
  return f;
}

}  // namespace vek_desktop_lib::print
