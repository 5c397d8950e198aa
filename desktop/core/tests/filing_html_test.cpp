/*
 * Renders till receipts and shift reports to HTML and checks the pages by looking for exact
 * fragments of markup. Two fixtures, a UGX sale and a KES shift, supply a valid starting record;
 * each test changes a few fields, renders again and checks which rows appear or vanish. Amounts
 * are held in minor units, so the expected text also pins how each currency is formatted.
 * Fragments that span several rows pin the row order and the line breaks between them.
 */
#include <gtest/gtest.h>

#include "vek_core/filing.h"
#include "vek_core/print/documents.h"
#include "vek_core/till_records.h"

namespace {

using namespace vek_core::filing;
using vek_core::json::Json;
using vek_core::print::documents::ShiftReport;
using vek_core::till::LocalSale;
using vek_core::till::SaleLine;

// This is a plain substring search over the whole page, stylesheet included. Needles therefore
// carry some markup where a bare word could match elsewhere: banner"> fits the end of an
// attribute, not a CSS rule.
bool has(const std::string& page, const std::string& part) { return page.find(part) != std::string::npos; }

// UGX prints without decimals, so 1020 minor units read 1,020. The total is deliberately unlike
// the 750000 line total: the receipt prints both figures as stored and does not add up the lines.
LocalSale ugx_sale() {
  LocalSale s;
  s.provisional_no = "P-0007";
  s.money_location_label = "Cash";
  s.currency = "UGX";
  s.total_minor = 1020;
  SaleLine tea;
  tea.name = "Tea & Scones <large>";
  tea.qty = 3;
  tea.unit_price_minor = 250000;
  tea.line_total_minor = 750000;
  tea.note = "   ";
  s.lines.push_back(tea);
  return s;
}

std::string render(const LocalSale& s, std::optional<std::string> header = std::nullopt,
                   std::optional<std::string> footer = std::nullopt) {
  // The time is passed in as text and appears unchanged on the page, which keeps the output the
  // same on each run.
  return render_sale_receipt_html(s, "Duka ya Mama", "2025-03-14T09:30:00.000Z", header, footer);
}

// Each ampersand of the input is escaped exactly once. Replacing & after < would turn &lt; into
// &amp;lt;, and text that already looks like an entity gets no exemption: &amp; becomes &amp;amp;.
TEST(FilingHtml, EscapesAllFiveCharacters) {
  EXPECT_EQ(esc_html(R"(a&b<c>"d"'e' &amp;)"), "a&amp;b&lt;c&gt;&quot;d&quot;&#39;e&#39; &amp;amp;");
}

TEST(FilingHtml, ReceiptHeadingNumberAndLines) {
  LocalSale s = ugx_sale();
  // A header of spaces counts as absent, so the title falls back to the business name. The sale
  // has no final number yet, so the provisional one stands in the heading and the page title.
  std::string page = render(s, std::string("   "));
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">"));
  EXPECT_TRUE(has(page, "<meta charset=\"utf-8\">"));
  EXPECT_TRUE(has(page, "<title>Receipt P-0007</title>"));
  EXPECT_TRUE(has(page, "<div class=\"title\">Duka ya Mama</div>"));
  EXPECT_TRUE(has(page, "<div class=\"small muted\">Receipt #P-0007</div>"));
  EXPECT_TRUE(has(page, "<div class=\"small muted\">2025-03-14T09:30:00.000Z</div>"));
  EXPECT_TRUE(has(page, "<div class=\"small\">Walk-in</div>"));
  EXPECT_TRUE(has(page, "max-width: 320px"));
  EXPECT_TRUE(has(page, "@media print { body { padding: 0; max-width: none; } }"));
  EXPECT_TRUE(has(page, "<tr><td>Tea &amp; Scones &lt;large&gt;<div class=\"sub\">3 \u00d7 250,000</div></td>"
                        "<td class=\"num\">750,000</td></tr>"));
  // The line's note is three spaces, which must not leave an empty muted span behind.
  EXPECT_FALSE(has(page, "<span class=\"muted\">"));
  EXPECT_TRUE(has(page, "<tr class=\"strong\"><td>TOTAL (UGX)</td><td class=\"num\">1,020</td></tr>"));
  EXPECT_TRUE(has(page, "<tr><td>Paid into</td><td class=\"num\">Cash</td></tr>"));
  EXPECT_TRUE(has(page, "margin-top:12px\">Thank you!</div>"));
  EXPECT_FALSE(has(page, "banner\">"));
  EXPECT_FALSE(has(page, "Cash rounding"));
  EXPECT_FALSE(has(page, "Tendered"));
  EXPECT_FALSE(has(page, "URA"));
  EXPECT_FALSE(has(page, "<script"));

  // Once receipt_no is set it takes the place of the provisional number. The customer name
  // likewise replaces Walk-in, and the header and footer are trimmed before use.
  s.receipt_no = "R-100";
  s.customer_name = "Amina";
  s.lines[0].note = "no sugar";
  page = render(s, std::string("  Duka HQ  "), std::string(" Karibu tena "));
  EXPECT_TRUE(has(page, "<title>Receipt R-100</title>"));
  EXPECT_TRUE(has(page, "<div class=\"title\">Duka HQ</div>"));
  EXPECT_TRUE(has(page, "<div class=\"small\">Amina</div>"));
  EXPECT_TRUE(has(page, "&lt;large&gt; <span class=\"muted\">\u00b7 no sugar</span><div class=\"sub\">"));
  EXPECT_TRUE(has(page, ">Karibu tena</div>"));
}

TEST(FilingHtml, ReceiptQuantities) {
  struct Case { const char* currency; int64_t qty; int64_t price; std::optional<std::string> unit;
                std::optional<int64_t> scale; const char* want; };
  // A measured quantity needs both a unit and a scale above 1: 1250 at scale 1000 is 1.25 kg, with
  // trailing zeros dropped and no unit price shown. With scale 1, or with no unit, the line falls
  // back to quantity times price. USD has two decimals, so 1500 prints as 15.00.
  const Case cases[] = {
      {"USD", 3, 1500, std::nullopt, std::nullopt, "3 \u00d7 15.00"},
      {"UGX", 1250, 4000, "kg", 1000, "1.25 kg"},
      {"UGX", 1500, 4000, "kg", 1000, "1.5 kg"},
      {"UGX", 2000, 4000, "kg", 1000, "2 kg"},
      {"UGX", 1250, 4000, "kg", 1, "1250 \u00d7 4,000"},
      {"UGX", 5, 4000, std::nullopt, 1000, "5 \u00d7 4,000"},
  };
  for (const Case& c : cases) {
    LocalSale s = ugx_sale();
    s.currency = c.currency;
    s.lines[0].qty = c.qty;
    s.lines[0].unit_price_minor = c.price;
    s.lines[0].unit = c.unit;
    s.lines[0].unit_scale = c.scale;
    EXPECT_TRUE(has(render(s), std::string("<div class=\"sub\">") + c.want + "</div>")) << c.want;
  }
}

TEST(FilingHtml, ReceiptBanners) {
  LocalSale s = ugx_sale();
  // The banner hangs on this exact label, case included; the last check shows that "on account"
  // does not raise it.
  s.money_location_label = "On account (credit)";
  std::string page = render(s);
  EXPECT_TRUE(has(page, "<div class=\"banner\">NOT PAID \u2014 ON ACCOUNT</div>"));
  // A returned sale shows RETURNED in place of the unpaid banner, even though the label still says
  // it was on account.
  s.returned_at = "2025-03-15T10:00:00.000Z";
  page = render(s);
  EXPECT_TRUE(has(page, "<div class=\"banner\">RETURNED</div>"));
  EXPECT_FALSE(has(page, "NOT PAID"));
  s.returned_at.reset();
  s.money_location_label = "on account";
  EXPECT_FALSE(has(render(s), "banner\">"));
}

TEST(FilingHtml, ReceiptRoundingTenderedChange) {
  LocalSale s = ugx_sale();
  // Rounding is added to the total to give the cash due: 1020 - 20 = 1000. From 2000 tendered,
  // 1000 is the change.
  s.rounding_minor = -20;
  s.tendered_minor = 2000;
  s.change_minor = 1000;
  std::string page = render(s);
  EXPECT_TRUE(has(page, "<tr><td>Cash rounding</td><td class=\"num\">-20</td></tr>\n"
                        "<tr class=\"strong\"><td>Paid in cash</td><td class=\"num\">1,000</td></tr>\n"
                        "<tr><td>Paid into</td>"));
  EXPECT_TRUE(has(page, "<tr><td>Tendered</td><td class=\"num\">2,000</td></tr>"));
  EXPECT_TRUE(has(page, "<tr class=\"strong\"><td>Change</td><td class=\"num\">1,000</td></tr>"));

  // A positive rounding carries an explicit plus sign, so the direction of the adjustment can be
  // read off the receipt.
  s.rounding_minor = 30;
  EXPECT_TRUE(has(render(s), "<td>Cash rounding</td><td class=\"num\">+30</td>"));

  // Zero tendered and zero change leave both rows out instead of printing 0.
  s.tendered_minor = 0;
  s.change_minor = 0;
  page = render(s);
  EXPECT_FALSE(has(page, "Tendered"));
  EXPECT_FALSE(has(page, "Change"));
}

TEST(FilingHtml, ReceiptFiscalBlock) {
  struct Case { const char* fiscal; std::vector<std::string> want; std::vector<std::string> absent; };
  // A non-empty string in fiscal_number is what makes a sale count as fiscalised. A number such as
  // 42, or a value that is not an object, is read as not yet filed instead of failing the render.
  // The paused wording needs the status in exact lower case, and JSON null drops the whole block.
  const Case cases[] = {
      {R"({"fiscal_number":"3240<1>","antifake_code":"77A","status":"done"})",
       {"<div>FDN <b>3240&lt;1&gt;</b></div>", "<div>Code <b>77A</b></div>", "<div>Fiscalised by URA EFRIS</div>"},
       {"Not yet"}},
      {R"({"fiscal_number":"3240","antifake_code":""})", {"FDN <b>3240</b>"}, {"Code"}},
      {R"({"fiscal_number":"","status":"paused"})",
       {"<div class=\"center small muted\">URA filing is paused</div>"}, {"FDN"}},
      {R"({"fiscal_number":"","status":"Paused"})", {"Not yet fiscalised with URA"}, {"paused"}},
      {R"({"fiscal_number":42})", {"Not yet fiscalised with URA"}, {"FDN"}},
      {R"("broken")", {"Not yet fiscalised with URA"}, {"FDN"}},
      {"null", {}, {"URA", "FDN"}},
  };
  for (const Case& c : cases) {
    LocalSale s = ugx_sale();
    s.fiscal = Json::parse(c.fiscal);
    std::string page = render(s);
    for (const std::string& w : c.want) EXPECT_TRUE(has(page, w)) << c.fiscal << " wants " << w;
    for (const std::string& a : c.absent) EXPECT_FALSE(has(page, a)) << c.fiscal << " has " << a;
  }
}

// The tender rows add up to the gross: 450000 + 120000 = 570000. KES has two decimals, so that
// prints as 5,700.00.
ShiftReport shift(std::string kind) {
  ShiftReport r;
  r.kind = std::move(kind);
  r.business_name = "Duka & Sons";
  r.till_label = "Till 1";
  r.currency = "KES";
  r.printed_at = "14 Mar 2025, 18:02";
  r.opened_at = "14 Mar 2025, 08:00";
  r.sales_count = 12;
  r.by_tender = {{"Cash", 9, 450000}, {"M-Pesa", 3, 120000}};
  r.gross_minor = 570000;
  r.opening_float_minor = 100000;
  r.expected_cash_minor = 548000;
  return r;
}

TEST(FilingHtml, ShiftReportKinds) {
  // A lone z in either case selects the closing report. Longer words, the empty string and other
  // letters all fall to the X form, so an unknown kind is never shown as a closed shift.
  for (const char* kind : {"z", "Z"}) {
    std::string page = render_shift_report_html(shift(kind));
    EXPECT_TRUE(has(page, "<title>Z Report \u00b7 14 Mar 2025, 18:02</title>")) << kind;
    EXPECT_TRUE(has(page, "<div class=\"title\">Z REPORT</div>"));
    EXPECT_TRUE(has(page, ">End of shift</div>"));
    EXPECT_FALSE(has(page, "Shift open"));
  }
  for (const char* kind : {"zz", "Z-report", "", "x"}) {
    std::string page = render_shift_report_html(shift(kind));
    EXPECT_TRUE(has(page, "<div class=\"title\">X REPORT</div>")) << kind;
    EXPECT_TRUE(has(page, "<div class=\"small muted\">Shift open \u2014 nothing closed yet</div>"));
    EXPECT_TRUE(has(page, ">Continues</div>"));
  }
}

TEST(FilingHtml, ShiftReportRows) {
  ShiftReport r = shift("Z");
  r.closed_at = "14 Mar 2025, 18:00";
  r.returned_count = 1;
  r.returned_minor = 20000;
  // The movement kind picks the label: payout, drop and float become Paid out, Banked and Cash in.
  // A missing reason leaves the label with its colon and trailing space.
  r.cash_movements = {{"payout", std::nullopt, 2000}, {"drop", "bank <run>", 50000}, {"float", "top up", 1000}};
  r.payouts_total_minor = 2000;
  r.drops_total_minor = 50000;
  r.cash_in_total_minor = 1000;
  // Counted less expected gives the variance set below: 548500 - 548000 = 500, printed as +5.00.
  // Expected cash itself is printed as stored; adding the drop and the cash in above does not move
  // it from 5,480.00.
  r.counted_cash_minor = 548500;
  r.variance_minor = 500;
  // Underscores in the stored reason turn into spaces on the page.
  r.variance_reason = "unrecorded_payout";
  std::string page = render_shift_report_html(r);
  EXPECT_TRUE(has(page, "<div>Duka &amp; Sons</div>\n<div class=\"small muted\">Till 1</div>\n"
                        "<div class=\"small muted\">Printed 14 Mar 2025, 18:02</div>"));
  EXPECT_TRUE(has(page, "max-width: 340px"));
  EXPECT_FALSE(has(page, ".banner"));
  EXPECT_TRUE(has(page, "<tr><td>Closed</td><td class=\"num\">14 Mar 2025, 18:00</td></tr>"));
  EXPECT_TRUE(has(page, "<tr class=\"strong\"><td>Sales</td><td class=\"num\">12</td></tr>\n"
                        "<tr><td>Cash \u00d7 9</td><td class=\"num\">4,500.00</td></tr>\n"
                        "<tr><td>M-Pesa \u00d7 3</td><td class=\"num\">1,200.00</td></tr>\n"
                        "<tr><td>Gross (KES)</td><td class=\"num\">5,700.00</td></tr>\n"
                        "<tr><td>Returned \u00d7 1</td><td class=\"num\">200.00</td></tr>"));
  EXPECT_TRUE(has(page, "<tr class=\"strong\"><td colspan=\"2\">Drawer movements</td></tr>\n"
                        "<tr><td>Paid out: </td><td class=\"num\">20.00</td></tr>\n"
                        "<tr><td>Banked: bank &lt;run&gt;</td><td class=\"num\">500.00</td></tr>\n"
                        "<tr><td>Cash in: top up</td><td class=\"num\">10.00</td></tr>"));
  EXPECT_TRUE(has(page, "<tr><td>Opening float</td><td class=\"num\">1,000.00</td></tr>\n"
                        "<tr><td>Less paid out</td><td class=\"num\">-20.00</td></tr>\n"
                        "<tr><td>Less banked</td><td class=\"num\">-500.00</td></tr>\n"
                        "<tr><td>Plus cash in</td><td class=\"num\">10.00</td></tr>\n"
                        "<tr class=\"strong\"><td>EXPECTED CASH</td><td class=\"num\">5,480.00</td></tr>\n"
                        "<tr><td>Counted cash</td><td class=\"num\">5,485.00</td></tr>\n"
                        "<tr class=\"strong\"><td>VARIANCE</td><td class=\"num\">+5.00</td></tr>\n"
                        "<tr><td colspan=\"2\" class=\"small muted\">Reason: unrecorded payout</td></tr>"));

  r.variance_minor = -500;
  r.variance_reason = "  ";
  page = render_shift_report_html(r);
  EXPECT_TRUE(has(page, "<td>VARIANCE</td><td class=\"num\">-5.00</td>"));
  EXPECT_FALSE(has(page, "Reason:"));
  // With cash counted but no variance stored, the row stays and reads 0.00. It is the missing
  // count that removes it, as the next test shows.
  r.variance_minor.reset();
  EXPECT_TRUE(has(render_shift_report_html(r), "<td>VARIANCE</td><td class=\"num\">0.00</td>"));
}

TEST(FilingHtml, ShiftReportLeavesOutEmptyRows) {
  ShiftReport r = shift("X");
  r.business_name.reset();
  // An empty closing time is treated like none at all. The missing business name, by contrast,
  // keeps its div, only empty.
  r.closed_at = "";
  std::string page = render_shift_report_html(r);
  EXPECT_TRUE(has(page, "<div class=\"title\">X REPORT</div>\n<div></div>"));
  for (const char* absent : {"Closed", "Returned", "Drawer movements", "Less paid out", "Less banked", "Plus cash in",
                             "Counted cash", "VARIANCE"}) {
    EXPECT_FALSE(has(page, absent)) << absent;
  }
}

}  // namespace
