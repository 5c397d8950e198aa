/*
 * Lays out receipts, a test page, order dockets and shift reports as printer bytes. Each builder
 * makes its own Writer for the given paper, sends lines, rows and mode switches in print order and
 * ends with finish on the moved writer. Alignment, bold and double size stay as last set, so
 * moving a line can change how it prints. Amounts go through format_minor, and the totals are
 * printed as supplied, apart from the rounded cash amount, which is added up here.
 */
#include "vek_core/print/documents.h"

#include <glib.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include <fmt/core.h>

#include "vek_core/money.h"
#include "vek_core/unicode.h"

// The product's public web address printed as the test page's QR code.
#ifndef VEK_PUBLIC_WEB_URL
#define VEK_PUBLIC_WEB_URL "https://corvessa.com"
#endif

namespace vek_core::print::documents {
namespace {

using escpos::Writer;
using money::format_minor;

// An absent text and one of only whitespace both count as blank. The builders dereference such an
// optional only after this has returned false.
bool blank(const std::optional<std::string>& text) { return !text || unicode::trim(*text).empty(); }

std::string trimmed(const std::string& text) { return std::string(unicode::trim(text)); }

// Amounts come from outside; sums and negations saturate instead of overflowing.
int64_t add_saturating(int64_t a, int64_t b) {
  int64_t out = 0;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
  // which limit was passed.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t negate_saturating(int64_t a) {
  // The lowest int64_t has no positive counterpart, so it becomes the maximum, one short of its
  // true magnitude.
  return a == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -a;
}

// "+" before a positive amount; a negative one carries its own "-".
std::string signed_amount(int64_t amount, const std::string& currency) {
  std::string text = format_minor(amount, currency);
  return amount > 0 ? "+" + text : text;
}

// Full Unicode upper-casing (a sharp s becomes "SS"), the same in every locale.
// glib's strup treats only i, j and U+012F differently under Turkic and
// Lithuanian locales, so those three take their plain mapping here and glib
// upper-cases the text between them.
std::string upper_unicode(const std::string& text) {
  const std::string valid = unicode::make_valid_utf8(text);
  std::string out;
  size_t start = 0;
  // Upper-cases the bytes from start up to end and appends them; the loop moves start itself. For
  // "fish" the run "f" is flushed, the i is mapped alone and the last call takes "sh". Runs are
  // empty when two of the special letters are adjacent.
  auto upper_run = [&](size_t end) {
    if (end <= start) return;
    gchar* up = g_utf8_strup(valid.data() + start, static_cast<gssize>(end - start));
    out += up != nullptr ? std::string(up) : valid.substr(start, end - start);
    g_free(up);
  };
  size_t pos = 0;
  while (pos < valid.size()) {
    // next_char moves pos past the character, so its beginning is kept to end the run just before
    // it.
    const size_t at = pos;
    const char32_t c = unicode::next_char(valid, pos);
    if (c != U'i' && c != U'j' && c != 0x012F) continue;
    upper_run(at);
    unicode::append_utf8(out, g_unichar_toupper(c));
    start = pos;
  }
  upper_run(valid.size());
  return out;
}

}  // namespace

// Every other kind, an unknown one included, is printed as an X report.
bool is_z_report(const ShiftReport& report) { return report.kind == "z" || report.kind == "Z"; }

std::string fmt_qty(double qty) {
  // Whole values print without a point, so 3.0 gives 3. The bound keeps the cast within int64_t;
  // infinity and NaN fail it and go to snprintf.
  if (std::fabs(qty) < 1e15 && qty == std::trunc(qty)) {
    return fmt::format("{}", static_cast<int64_t>(qty));
  }
  // printf rounds the exact binary value, ties to even.
  char buf[512];
  // The largest double has 309 digits before the point, so with a sign and three decimals it still
  // fits in buf.
  std::snprintf(buf, sizeof buf, "%.3f", qty);
  std::string text = buf;
  // Zeros are cut only behind a point: 2.500 becomes 2.5, and 2.9999 is rounded to 3.000 and ends
  // as 3.
  if (text.find('.') != std::string::npos) {
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
  }
  return text;
}

Bytes build_receipt(const Receipt& receipt, const Template& tmpl, const std::optional<raster::Raster>& logo,
                    Paper paper, bool kick) {
  Writer w(paper);
  if (logo) {
    w.center();
    w.image(logo->width, logo->height, logo->data);
  }
  w.center();
  w.bold(true);
  w.double_size(true);
  w.line(blank(tmpl.header) ? std::string("VEK RECEIPT") : trimmed(*tmpl.header));
  w.double_size(false);
  w.bold(false);
  w.line(fmt::format("#{} - {}", receipt.receipt_no, receipt.printed_at));
  w.line(blank(receipt.customer_name) ? std::string("Walk-in") : trimmed(*receipt.customer_name));
  w.left();
  w.rule();
  // A quantity label replaces the number and its x: quantity 2.5 of Rice prints as "2.5x Rice",
  // but with the label "500 g" as "500 g Rice".
  for (const ReceiptLine& line : receipt.lines) {
    const std::string label = blank(line.qty_label)
                                  ? fmt::format("{}x {}", fmt_qty(line.qty), line.name)
                                  : fmt::format("{} {}", trimmed(*line.qty_label), line.name);
    w.row(label, format_minor(line.total_minor, receipt.currency));
  }
  w.rule();
  w.bold(true);
  w.row(fmt::format("TOTAL {}", receipt.currency), format_minor(receipt.total_minor, receipt.currency));
  w.bold(false);
  // The rounding is signed and added to the total. In UGX a total of 10040 with rounding -40
  // prints -40 and then 10,000 as paid in cash. With zero rounding both rows are left out.
  if (receipt.rounding_minor != 0) {
    w.row("Cash rounding", signed_amount(receipt.rounding_minor, receipt.currency));
    w.bold(true);
    w.row("PAID IN CASH",
          format_minor(add_saturating(receipt.total_minor, receipt.rounding_minor), receipt.currency));
    w.bold(false);
  }
  if (receipt.fiscal) {
    const Fiscal& f = *receipt.fiscal;
    w.left();
    w.rule();
    // The fiscal number decides this section: without it the code and QR are not printed even if
    // they are set, and the status picks the message.
    if (!blank(f.fiscal_number)) {
      w.line(fmt::format("FDN:  {}", trimmed(*f.fiscal_number)));
      if (!blank(f.antifake_code)) w.line(fmt::format("Code: {}", trimmed(*f.antifake_code)));
      if (!blank(f.qr)) {
        w.center();
        w.qr(trimmed(*f.qr), 5);
      }
      w.center();
      w.line("Fiscalised by URA EFRIS");
    } else {
      w.center();
      w.line(f.status == "paused" ? "URA filing is paused" : "Not yet fiscalised with URA");
    }
  }
  // Needed again because a receipt without a fiscal part is still left-aligned after the rows.
  w.center();
  w.line(blank(tmpl.footer) ? std::string("Thank you!") : trimmed(*tmpl.footer));
  return std::move(w).finish(kick);
}

Bytes build_test_page(Paper paper, const std::string& label, const std::string& printed_at, bool kick) {
  Writer w(paper);
  w.center();
  w.bold(true);
  w.double_size(true);
  w.line("VEK Desktop");
  w.double_size(false);
  w.bold(false);
  w.line("Printer test");
  w.line(label);
  w.line(printed_at);
  w.left();
  w.rule();
  std::string ruler;
  // Builds one digit per column, 1234567890 and over again, up to the writer's width. A ruler that
  // wraps or stops short of the edge shows that the chosen paper doesn't match the printer.
  for (size_t i = 1; i <= w.width(); ++i) ruler.push_back(static_cast<char>('0' + i % 10));
  w.line(ruler);
  w.row("If this line fits exactly", "OK");
  w.rule();
  w.center();
  w.qr(VEK_PUBLIC_WEB_URL, 5);
  w.line("Corvessa");
  return std::move(w).finish(kick);
}

Bytes build_docket(const Docket& docket, Paper paper) {
  Writer w(paper);
  const std::string_view station = unicode::trim(docket.station);
  w.center();
  w.bold(true);
  w.double_size(true);
  w.line(upper_unicode(station.empty() ? std::string("ORDER") : std::string(station)));
  if (!blank(docket.table_name)) w.line(trimmed(*docket.table_name));
  w.double_size(false);
  w.bold(false);
  w.line(docket.printed_at);
  if (!blank(docket.cashier)) w.line(trimmed(*docket.cashier));
  w.left();
  w.rule();
  for (const DocketLine& line : docket.lines) {
    w.bold(true);
    w.double_size(true);
    w.line(fmt::format("{}x {}", fmt_qty(line.qty), line.name));
    // Double size ends before the modifiers and the note, so they print small beneath their item.
    w.double_size(false);
    w.bold(false);
    for (const std::string& m : line.modifiers) w.line(fmt::format("   > {}", m));
    if (!blank(line.note)) w.line(fmt::format("   > {}", trimmed(*line.note)));
  }
  w.rule();
  return std::move(w).finish(false);
}

Bytes build_shift_report(const ShiftReport& report, Paper paper) {
  const bool z = is_z_report(report);
  auto money = [&](int64_t amount) { return format_minor(amount, report.currency); };
  Writer w(paper);
  w.center();
  w.bold(true);
  w.double_size(true);
  w.line(z ? "Z REPORT" : "X REPORT");
  w.double_size(false);
  w.bold(false);
  w.line(report.business_name.value_or(""));
  w.line(report.till_label.value_or(""));
  w.line(report.printed_at);
  if (!z) w.line("Shift open - nothing closed yet");
  w.left();
  w.rule();
  w.line(fmt::format("Opened  {}", report.opened_at));
  if (!blank(report.closed_at)) w.line(fmt::format("Closed  {}", trimmed(*report.closed_at)));
  w.rule();
  w.bold(true);
  w.row("SALES", fmt::format("{}", report.sales_count));
  w.bold(false);
  for (const TenderTotal& t : report.by_tender) w.row(fmt::format("  {} x{}", t.label, t.count), money(t.amount_minor));
  w.row("Gross", money(report.gross_minor));
  if (report.returned_count > 0) w.row(fmt::format("Returned x{}", report.returned_count), money(report.returned_minor));
  if (!report.cash_movements.empty()) {
    w.rule();
    w.bold(true);
    w.line("DRAWER");
    w.bold(false);
    for (const CashMovement& m : report.cash_movements) {
      // Any kind other than payout or drop is labelled as cash in, so a new kind needs its own
      // case here.
      const char* label = m.kind == "payout" ? "Paid out" : (m.kind == "drop" ? "Banked" : "Cash in");
      // The view points into m.reason, which lives until the row is written. An absent reason
      // leaves nothing after the colon.
      const std::string_view reason = m.reason ? unicode::take_chars(*m.reason, 14) : std::string_view();
      w.row(fmt::format("  {}: {}", label, reason), money(m.amount_minor));
    }
  }
  w.rule();
  w.row("Opening float", money(report.opening_float_minor));
  // Payouts and drops are negated for display, so a payout total of 5000 in UGX prints as -5,000.
  // The expected cash below is taken from the report and not worked out from these rows.
  if (report.payouts_total_minor != 0) w.row("Less paid out", money(negate_saturating(report.payouts_total_minor)));
  if (report.drops_total_minor != 0) w.row("Less banked", money(negate_saturating(report.drops_total_minor)));
  if (report.cash_in_total_minor != 0) w.row("Plus cash in", money(report.cash_in_total_minor));
  w.bold(true);
  w.row("EXPECTED CASH", money(report.expected_cash_minor));
  w.bold(false);
  if (report.counted_cash_minor) {
    w.row("Counted", money(*report.counted_cash_minor));
    // The variance appears only once cash has been counted, and a missing one is treated as zero.
    // Zero prints as a bare 0 in every currency, and a positive variance gets a plus sign.
    const int64_t variance = report.variance_minor.value_or(0);
    w.bold(true);
    w.row("VARIANCE", variance != 0 ? signed_amount(variance, report.currency) : std::string("0"));
    w.bold(false);
    if (!blank(report.variance_reason)) {
      std::string reason = trimmed(*report.variance_reason);
      // Underscores become spaces, so a reason such as wrong_change prints as "wrong change".
      for (char& c : reason) {
        if (c == '_') c = ' ';
      }
      w.line(fmt::format("Reason: {}", reason));
    }
  }
  w.feed();
  w.center();
  w.line(z ? "End of shift" : "Continues");
  return std::move(w).finish(false);
}

}  // namespace vek_core::print::documents
