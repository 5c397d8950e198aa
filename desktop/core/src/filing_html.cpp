// Standalone HTML pages of a till receipt and an X/Z shift report, 80 mm wide.
#include <limits>

#include <fmt/core.h>

#include "vek_core/filing.h"
#include "vek_core/money.h"
#include "vek_core/print/documents.h"
#include "vek_core/till_records.h"
#include "vek_core/unicode.h"

namespace vek_core::filing {
namespace {

// Brings a 128-bit result back into 64 bits by clamping to the nearest limit. Sums and negations
// of amounts are done in 128 bits first, so they cannot wrap round before they get here.
int64_t saturate(__int128 v) {
  if (v > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (v < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// Escaped amount text of the page's currency.
std::string amount(int64_t minor, std::string_view currency) {
  return esc_html(money::format_minor(minor, currency));
}

// Missing, empty and white-space-only text all count as blank, so optional parts of the page are
// left out or replaced in the same way for each of them.
bool blank(const std::optional<std::string>& text) { return !text || unicode::trim(*text).empty(); }

// Builds the style sheet from shared rules plus those that only a receipt needs. Pieces that go
// through fmt::format must double their braces; pieces appended as plain strings must not, or the
// CSS would come out broken.
std::string page_style(bool receipt) {
  std::string css =
      "@page { size: 80mm auto; margin: 4mm; }\n"
      "* { box-sizing: border-box; }\n";
  css += fmt::format(
      "body {{ margin: 0 auto; padding: 14px 10px 28px; max-width: {}px; "
      "font: 12px/1.45 ui-monospace, \"SFMono-Regular\", Menlo, Consolas, monospace; "
      "color: #111; background: #fff; }}\n",
      receipt ? 320 : 340);
  css +=
      "@media print { body { padding: 0; max-width: none; } }\n"
      ".center { text-align: center; }\n";
  css += fmt::format(".title {{ font-size: {}px; font-weight: 700; }}\n", receipt ? 15 : 16);
  css +=
      ".small { font-size: 10.5px; }\n"
      ".muted { color: #555; }\n";
  // The "sub" and "banner" classes appear only in receipt markup, so the shift report page does
  // without them.
  if (receipt) css += ".sub { font-size: 10.5px; color: #555; }\n";
  css += ".rule { border-top: 1px dashed #111; margin: 8px 0; }\n";
  if (receipt) {
    css +=
        ".banner { border: 2px solid #111; padding: 4px 6px; margin-bottom: 8px; text-align: center; "
        "font-weight: 700; letter-spacing: 0.08em; }\n";
  }
  css +=
      "table { width: 100%; border-collapse: collapse; }\n"
      "td { padding: 2px 0; vertical-align: top; }\n"
      ".num { text-align: right; white-space: nowrap; padding-left: 8px; font-variant-numeric: tabular-nums; }\n"
      ".strong td { font-weight: 700; font-size: 13.5px; padding-top: 4px; }\n";
  return css;
}

// The title is inserted as given, so the caller has to escape it first. The result leaves the body
// element open; kPageEnd closes it.
std::string page_head(std::string_view escaped_title, bool receipt) {
  return fmt::format(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>{}</title>\n<style>\n{}</style>\n</head>\n<body>\n",
      escaped_title, page_style(receipt));
}

constexpr std::string_view kPageEnd = "</body>\n</html>\n";
constexpr std::string_view kRule = "<div class=\"rule\"></div>\n";

// A label cell and an amount cell; both arguments are already escaped.
std::string row(std::string_view label, std::string_view value, bool strong = false) {
  return fmt::format("<tr{}><td>{}</td><td class=\"num\">{}</td></tr>\n", strong ? " class=\"strong\"" : "", label,
                     value);
}

// Has two forms. A line with a unit and a scale above 1 is a measured quantity: qty 1500 with
// scale 1000 and unit "kg" gives "1.5 kg". Other lines show the count times the unit price. The
// text is returned unescaped, so the caller must escape it.
std::string quantity_text(const till::SaleLine& line, std::string_view currency) {
  if (line.unit && line.unit_scale && *line.unit_scale > 1) {
    // Three decimals are always written, so there is a point to stop the removal of zeros: 10.000
    // becomes "10." and then "10", not "1".
    std::string qty = fmt::format("{:.3f}", static_cast<double>(line.qty) / static_cast<double>(*line.unit_scale));
    while (qty.ends_with('0')) qty.pop_back();
    if (qty.ends_with('.')) qty.pop_back();
    return qty + " " + *line.unit;
  }
  return fmt::format("{} \u00d7 {}", line.qty, money::format_minor(line.unit_price_minor, currency));
}

// A missing key, a value that is not a string and a record that is not an object all give an empty
// string, so callers test for emptiness alone.
std::string fiscal_member(const json::Json& fiscal, const char* key) {
  if (!fiscal.is_object()) return {};
  auto it = fiscal.find(key);
  return (it != fiscal.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// A fiscal number decides first: when there is one, the status is not looked at. Without it, only
// the status "paused" gets its own wording, and anything else reads as not yet fiscalised.
std::string fiscal_block(const json::Json& fiscal) {
  std::string number = fiscal_member(fiscal, "fiscal_number");
  std::string out(kRule);
  if (!number.empty()) {
    std::string code = fiscal_member(fiscal, "antifake_code");
    out += fmt::format("<div class=\"center small\">\n<div>FDN <b>{}</b></div>\n", esc_html(number));
    if (!code.empty()) out += fmt::format("<div>Code <b>{}</b></div>\n", esc_html(code));
    out += "<div>Fiscalised by URA EFRIS</div>\n</div>\n";
  } else if (fiscal_member(fiscal, "status") == "paused") {
    out += "<div class=\"center small muted\">URA filing is paused</div>\n";
  } else {
    out += "<div class=\"center small muted\">Not yet fiscalised with URA</div>\n";
  }
  return out;
}

}  // namespace

// One pass over the input, so the "&" of an inserted entity is not escaped again: "a<b&c" gives
// "a&lt;b&amp;c". Text that is already escaped must not be passed in a second time, since its
// entities would then show literally.
std::string esc_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Builds the page from top to bottom by appending. Text from the sale is escaped before it is
// joined with markup, because row() and the page templates insert their arguments unchanged.
std::string render_sale_receipt_html(const till::LocalSale& sale, std::string_view business_name,
                                     std::string_view printed_at, const std::optional<std::string>& header,
                                     const std::optional<std::string>& footer) {
  const std::string& cur = sale.currency;
  // The provisional number stands in until the sale has a receipt number. It is escaped once here
  // and then used in both the page title and the heading.
  const std::string number = esc_html(sale.receipt_no.value_or(sale.provisional_no));
  const std::string heading = esc_html(blank(header) ? business_name : unicode::trim(*header));
  const std::string closing = blank(footer) ? std::string("Thank you!") : esc_html(unicode::trim(*footer));

  std::string page = page_head("Receipt " + number, true);
  // At most one banner is shown, and a return takes precedence over a sale on account.
  if (sale.returned_at) {
    page += "<div class=\"banner\">RETURNED</div>\n";
  } else if (sale.money_location_label.starts_with("On account")) {
    page += "<div class=\"banner\">NOT PAID \u2014 ON ACCOUNT</div>\n";
  }
  page += fmt::format(
      "<div class=\"center\">\n<div class=\"title\">{}</div>\n<div class=\"small muted\">Receipt #{}</div>\n"
      "<div class=\"small muted\">{}</div>\n<div class=\"small\">{}</div>\n</div>\n",
      heading, number, esc_html(printed_at),
      sale.customer_name ? esc_html(*sale.customer_name) : std::string("Walk-in"));

  page += kRule;
  page += "<table>\n";
  for (const till::SaleLine& line : sale.lines) {
    std::string label = esc_html(line.name);
    // The dot and the muted span are added only for a note with visible text, so a note of spaces
    // leaves no stray separator.
    if (!blank(line.note)) label += fmt::format(" <span class=\"muted\">\u00b7 {}</span>", esc_html(*line.note));
    label += fmt::format("<div class=\"sub\">{}</div>", esc_html(quantity_text(line, cur)));
    page += row(label, amount(line.line_total_minor, cur));
  }
  page += "</table>\n";

  page += kRule;
  page += "<table>\n";
  page += row(fmt::format("TOTAL ({})", esc_html(cur)), amount(sale.total_minor, cur), true);
  // Rounding is signed. With a total of 10240 and a rounding of -40 minor units, the cash row
  // shows 10200; with +10 it shows 10250. The plus sign is put in front here for positive values,
  // so a gain and a reduction can be told apart.
  if (sale.rounding_minor != 0) {
    std::string rounding = amount(sale.rounding_minor, cur);
    page += row("Cash rounding", sale.rounding_minor > 0 ? "+" + rounding : rounding);
    // The total stays the unrounded figure above; this row is what was handed over in cash. The
    // sum is made in 128 bits and clamped.
    page += row("Paid in cash", amount(saturate(__int128(sale.total_minor) + sale.rounding_minor), cur), true);
  }
  page += row("Paid into", esc_html(sale.money_location_label));
  // Tendered and change are left out when missing, zero or negative, so a sale without cash
  // handling shows neither row.
  if (sale.tendered_minor && *sale.tendered_minor > 0) page += row("Tendered", amount(*sale.tendered_minor, cur));
  if (sale.change_minor && *sale.change_minor > 0) page += row("Change", amount(*sale.change_minor, cur), true);
  page += "</table>\n";

  // A null record means no fiscal block at all. Any other value prints one, even if it is not an
  // object, in which case the text says not yet fiscalised.
  if (!sale.fiscal.is_null()) page += fiscal_block(sale.fiscal);
  page += fmt::format("<div class=\"center small\" style=\"margin-top:12px\">{}</div>\n", closing);
  page += kPageEnd;
  return page;
}

// Prints the figures as the report record gives them. Gross, expected cash and variance are not
// recalculated from the rows, so whoever fills the record must keep them consistent.
std::string render_shift_report_html(const print::documents::ShiftReport& r) {
  // Only "z" or "Z" makes a Z report; any other kind is printed as an X report of an open shift.
  const bool z = r.kind == "z" || r.kind == "Z";
  const std::string& cur = r.currency;
  const std::string printed = esc_html(r.printed_at);

  std::string page = page_head(fmt::format("{} \u00b7 {}", z ? "Z Report" : "X Report", printed), false);
  page += fmt::format(
      "<div class=\"center\">\n<div class=\"title\">{}</div>\n<div>{}</div>\n<div class=\"small muted\">{}</div>\n"
      "<div class=\"small muted\">Printed {}</div>\n",
      z ? "Z REPORT" : "X REPORT", esc_html(r.business_name.value_or("")), esc_html(r.till_label.value_or("")),
      printed);
  // The centred block is still open at this point, so the notice for an open shift falls inside
  // the heading.
  if (!z) page += "<div class=\"small muted\">Shift open \u2014 nothing closed yet</div>\n";
  page += "</div>\n";

  page += kRule;
  page += "<table>\n";
  page += row("Opened", esc_html(r.opened_at));
  if (r.closed_at && !r.closed_at->empty()) page += row("Closed", esc_html(*r.closed_at));
  page += "</table>\n";

  page += kRule;
  page += "<table>\n";
  page += row("Sales", std::to_string(r.sales_count), true);
  for (const print::documents::TenderTotal& t : r.by_tender) {
    page += row(fmt::format("{} \u00d7 {}", esc_html(t.label), t.count), amount(t.amount_minor, cur));
  }
  page += row(fmt::format("Gross ({})", esc_html(cur)), amount(r.gross_minor, cur));
  if (r.returned_count >= 1) {
    page += row(fmt::format("Returned \u00d7 {}", r.returned_count), amount(r.returned_minor, cur));
  }
  page += "</table>\n";

  if (!r.cash_movements.empty()) {
    page += kRule;
    page += "<table>\n<tr class=\"strong\"><td colspan=\"2\">Drawer movements</td></tr>\n";
    for (const print::documents::CashMovement& m : r.cash_movements) {
      // A kind other than "drop" or "payout" is labelled as cash in, so a new kind of movement
      // needs its own case here.
      std::string_view label = m.kind == "drop" ? "Banked" : m.kind == "payout" ? "Paid out" : "Cash in";
      page += row(fmt::format("{}: {}", label, esc_html(m.reason.value_or(""))), amount(m.amount_minor, cur));
    }
    page += "</table>\n";
  }

  page += kRule;
  page += "<table>\n";
  page += row("Opening float", amount(r.opening_float_minor, cur));
  // Payouts and drops are negated for display, so a stored 5000 is printed as -5000. Negating in
  // 128 bits matters for the lowest 64-bit value, which has no positive counterpart; it is clamped
  // to the highest.
  if (r.payouts_total_minor != 0) page += row("Less paid out", amount(saturate(-__int128(r.payouts_total_minor)), cur));
  if (r.drops_total_minor != 0) page += row("Less banked", amount(saturate(-__int128(r.drops_total_minor)), cur));
  if (r.cash_in_total_minor != 0) page += row("Plus cash in", amount(r.cash_in_total_minor, cur));
  page += row("EXPECTED CASH", amount(r.expected_cash_minor, cur), true);
  // Variance and reason depend on a cash count, so an uncounted shift shows neither, even if the
  // record holds them. A count without a variance is printed as a variance of zero.
  if (r.counted_cash_minor) {
    page += row("Counted cash", amount(*r.counted_cash_minor, cur));
    int64_t variance = r.variance_minor.value_or(0);
    std::string shown = amount(variance, cur);
    page += row("VARIANCE", variance > 0 ? "+" + shown : shown, true);
    if (!blank(r.variance_reason)) {
      // Works on a copy, because the report is const. A reason code such as "wrong_change" is
      // shown as "wrong change".
      std::string reason = *r.variance_reason;
      for (char& c : reason) {
        if (c == '_') c = ' ';
      }
      page += fmt::format("<tr><td colspan=\"2\" class=\"small muted\">Reason: {}</td></tr>\n", esc_html(reason));
    }
  }
  page += "</table>\n";

  page += fmt::format("<div class=\"center small muted\" style=\"margin-top:12px\">{}</div>\n",
                      z ? "End of shift" : "Continues");
  page += kPageEnd;
  return page;
}

}  // namespace vek_core::filing
