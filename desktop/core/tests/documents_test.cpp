/*
 * Checks the receipts, test page, dockets and shift reports that get printed, along with the JSON
 * readers that feed them. Most tests follow one path: JSON text is parsed, a read_* function turns
 * it into a struct or an error string, a build_* function renders the struct to printer bytes for
 * one paper width, and escpos_text decodes those bytes into a transcript to compare. Expected rows
 * are padded by hand to 32 columns on Mm58 and 48 on Mm80, so a layout change shows up as a wrong
 * space count. The locale test alone changes process-wide state, and restores it at its end.
 */
#include "vek_core/print/documents.h"

#include <clocale>
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/escpos_decoder.h"
#include "temp_dir.h"

namespace {

using namespace vek_core::print::documents;
using vek_core::print::escpos::Paper;
using vek_test::escpos_text;
using Json = vek_core::json::Json;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Gap between the two columns of a row: the paper width less both texts. "2x Sugar" (8) and
// "3,000" (5) on 32 columns leave sp(19).
std::string sp(size_t n) { return std::string(n, ' '); }
// The rule carries its own newline, so two calls in a row stand for two rules with nothing between
// them.
std::string dashes(size_t n) { return std::string(n, '-') + "\n"; }

// A read error is recorded as a test failure with its message, and an empty Receipt is returned so
// the caller can go on without dereferencing a missing value.
Receipt receipt_from(const char* text) {
  auto r = read_receipt(Json::parse(text));
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error());
  return r.value_or(Receipt{});
}

// The first newline closes the last text line, which the expected strings leave open; the other
// two are the feeds sent before the cut. Where the last line is already closed, as in the dockets,
// the ending is spelled out with two newlines instead.
const char* kCut = "\n\n\n[cut partial feed 0]\n";
// Same ending with a pulse on each drawer pin, which must come after the feeds and before the cut.
const char* kKickAndCut = "\n\n\n[drawer pin2 on=25 off=250]\n[drawer pin5 on=25 off=250]\n[cut partial feed 0]\n";

// Whole-unit currency on the narrow paper: UGX amounts print without decimals, and the cash figure
// is total plus rounding, 7950 + 50 = 8,000.
TEST(Receipt, FiftyEightMillimetresWithRoundingAndFiscalBlock) {
  // Sugar gives its amount as `total`, the other lines as `total_minor`; both names fill the same
  // field. The label "1.5 kg" replaces the number and its "x", while Soap's blank label counts as
  // absent, so its quantity prints as 0.5x.
  const Receipt r = receipt_from(R"({
    "receipt_no": "P-0001", "printed_at": "2024-05-01 10:20", "customer_name": "  Amina  ", "currency": "UGX",
    "lines": [{"name": "Sugar", "qty": 2, "total": 3000},
              {"name": "Rice", "qty": 1.5, "qty_label": "1.5 kg", "total_minor": 4500},
              {"name": "Soap", "qty": 0.5, "qty_label": "  ", "total_minor": 500}],
    "total_minor": 7950, "rounding_minor": 50,
    "fiscal": {"fiscal_number": " 3210987654 ", "antifake_code": "AF12", "status": "ok",
               "qr": "https://efris.ura.go.ug/v?f=3210987654"}})");
  // The header is trimmed before printing. With no footer set, the closing text falls back to
  // "Thank you!".
  const Template t{"  Mama's Shop  ", std::nullopt};
  // Customer name and fiscal number come out trimmed. The rounding row shows an explicit plus
  // sign, and the QR code follows the number and code rows, before the closing texts.
  const std::string want = std::string("[init]\n[align center]\n[bold on]\n[size 2x2]\n") +
                           "Mama's Shop\n[size 1x1]\n[bold off]\n#P-0001 - 2024-05-01 10:20\nAmina\n[align left]\n" +
                           dashes(32) +
                           "2x Sugar" + sp(19) + "3,000\n" +
                           "1.5 kg Rice" + sp(16) + "4,500\n" +
                           "0.5x Soap" + sp(20) + "500\n" +
                           dashes(32) +
                           "[bold on]\nTOTAL UGX" + sp(18) + "7,950\n[bold off]\n" +
                           "Cash rounding" + sp(16) + "+50\n" +
                           "[bold on]\nPAID IN CASH" + sp(15) + "8,000\n[bold off]\n" +
                           "[align left]\n" + dashes(32) +
                           "FDN:  3210987654\nCode: AF12\n[align center]\n[qr model 2]\n[qr module 5]\n[qr level M]\n"
                           "[qr store https://efris.ura.go.ug/v?f=3210987654]\n[qr print]\n"
                           "[align center]\nFiscalised by URA EFRIS\n[align center]\nThank you!" +
                           kKickAndCut;
  EXPECT_EQ(escpos_text(build_receipt(r, t, std::nullopt, Paper::Mm58, true)), want);
}

// Two-decimal currency on the wide paper: KES 15000 prints as 150.00, and a rounding of -50 as
// -0.50, leaving 150.00 - 0.50 = 149.50 to pay.
TEST(Receipt, EightyMillimetresWithNegativeRoundingAndPausedFiling) {
  // No customer name is given, so "Walk-in" takes its place. The fiscal record has a status but no
  // number, so a single status line replaces the number, code and QR code.
  const Receipt r = receipt_from(R"({
    "receipt_no": "R-77", "printed_at": "01/05/2024 10:20", "currency": "KES",
    "lines": [{"name": "Chapati", "qty": 3, "total_minor": 15000}],
    "total_minor": 15000, "rounding_minor": -50, "fiscal": {"status": "paused"}})");
  // The reverse of the previous test: the missing header gives the default title, and the footer
  // is printed trimmed.
  const Template t{std::nullopt, "  Karibu tena  "};
  const std::string want = std::string("[init]\n[align center]\n[bold on]\n[size 2x2]\nVEK RECEIPT\n[size 1x1]\n") +
                           "[bold off]\n#R-77 - 01/05/2024 10:20\nWalk-in\n[align left]\n" + dashes(48) +
                           "3x Chapati" + sp(32) + "150.00\n" + dashes(48) +
                           "[bold on]\nTOTAL KES" + sp(33) + "150.00\n[bold off]\n" +
                           "Cash rounding" + sp(30) + "-0.50\n" +
                           "[bold on]\nPAID IN CASH" + sp(30) + "149.50\n[bold off]\n" +
                           "[align left]\n" + dashes(48) + "[align center]\nURA filing is paused\n" +
                           "[align center]\nKaribu tena" + kCut;
  EXPECT_EQ(escpos_text(build_receipt(r, t, std::nullopt, Paper::Mm80, false)), want);
}

// Blank optional texts behave as if they were absent, and a no-break space counts as blank too, as
// the footer shows. The receipt number is not trimmed: " 9 " prints as "# 9  - t".
TEST(Receipt, EmptyReceiptAndFallbackTexts) {
  const Receipt r = receipt_from(R"({"receipt_no": " 9 ", "printed_at": "t", "customer_name": "   ",
                                     "currency": "UGX", "lines": [], "total_minor": 0})");
  const std::string text = escpos_text(build_receipt(r, Template{"   ", "\u00a0"}, std::nullopt, Paper::Mm58, false));
  // With no lines the two rules meet. With zero rounding both the "Cash rounding" and "PAID IN
  // CASH" rows are left out, so the total is the last amount.
  EXPECT_EQ(text, std::string("[init]\n[align center]\n[bold on]\n[size 2x2]\nVEK RECEIPT\n[size 1x1]\n[bold off]\n") +
                      "# 9  - t\nWalk-in\n[align left]\n" + dashes(32) + dashes(32) + "[bold on]\nTOTAL UGX" + sp(22) +
                      "0\n[bold off]\n[align center]\nThank you!" + kCut);
}

// A fiscal number that is not blank decides the block first; without one, the status picks between
// the paused text and the "not yet" text.
TEST(Receipt, FiscalBlockVariants) {
  struct Case {
    const char* fiscal;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The status must be exactly "paused": a capital letter or a leading space selects the "not yet"
  // text. A blank number counts as none, so the fourth case still reaches the paused text. In the
  // last case the blank code and blank QR text each drop their own part and leave the rest of the
  // block in place.
  const std::vector<Case> cases = {
      {"{}", {"Not yet fiscalised with URA"}, {"FDN:"}},
      {R"({"status": "Paused"})", {"Not yet fiscalised with URA"}, {"paused"}},
      {R"({"status": " paused"})", {"Not yet fiscalised with URA"}, {"paused"}},
      {R"({"fiscal_number": "  ", "status": "paused"})", {"URA filing is paused"}, {"FDN:"}},
      {R"({"fiscal_number": "F1", "antifake_code": " ", "qr": "  "})",
       {"FDN:  F1\n[align center]\nFiscalised by URA EFRIS"},
       {"Code:", "[qr"}},
  };
  for (const Case& c : cases) {
    Receipt r = receipt_from(R"({"receipt_no": "1", "printed_at": "t", "currency": "UGX", "lines": [], "total_minor": 0})");
    // The record is read on its own and put into a receipt that had none, so the cases differ in
    // nothing but the fiscal JSON.
    r.fiscal = read_fiscal(Json::parse(c.fiscal)).value();
    const std::string text = escpos_text(build_receipt(r, {}, std::nullopt, Paper::Mm58, false));
    // Rounding is zero, so the total's closing "[bold off]" is followed directly by the fiscal
    // block's alignment and its rule, which is there in every variant.
    EXPECT_THAT(text, HasSubstr("[bold off]\n[align left]\n" + dashes(32))) << c.fiscal;
    for (const std::string& s : c.present) EXPECT_THAT(text, HasSubstr(s)) << c.fiscal;
    for (const std::string& s : c.absent) EXPECT_THAT(text, Not(HasSubstr(s))) << c.fiscal;
  }
  // Without a fiscal record there is no third rule and no fiscal text.
  const Receipt plain =
      receipt_from(R"({"receipt_no": "1", "printed_at": "t", "currency": "UGX", "lines": [], "total_minor": 0})");
  const std::string text = escpos_text(build_receipt(plain, {}, std::nullopt, Paper::Mm58, false));
  EXPECT_THAT(text, Not(HasSubstr("URA")));
  // The footer comes straight after the total, which shows that the extra rule belongs to the
  // fiscal block and not to the footer.
  EXPECT_THAT(text, HasSubstr("[bold off]\n[align center]\nThank you!"));
}

// The total is already the largest 64-bit signed value, so adding 50 must stop there and not wrap
// to a negative amount. The printed figure takes 25 columns, which with "PAID IN CASH" (12) leaves
// 11 spaces out of 48.
TEST(Receipt, RoundingAndTotalSaturateInsteadOfOverflowing) {
  Receipt r = receipt_from(R"({"receipt_no": "1", "printed_at": "t", "currency": "UGX", "lines": [],
                               "total_minor": 9223372036854775807, "rounding_minor": 50})");
  EXPECT_THAT(escpos_text(build_receipt(r, {}, std::nullopt, Paper::Mm80, false)),
              HasSubstr("PAID IN CASH" + sp(11) + "9,223,372,036,854,775,807\n"));
}

// Pins the exact error texts and the rule that a struct may come as an object or as an array of
// its fields in order.
TEST(Receipt, Readers) {
  struct Case {
    const char* json;
    const char* error;  // nullptr: reads
  };
  // Giving both names of the line amount is a duplicate, even with equal values. Null is accepted
  // for `fiscal` but not for `rounding_minor`, which may only be left out, and unknown keys are
  // ignored. In array form the last two of the eight fields may be missing: six elements read,
  // five stop short of the total, and nine are too many.
  const std::vector<Case> cases = {
      {R"({"receipt_no":"1","printed_at":"t","currency":"UGX","lines":[{"name":"a","qty":1,"total":5}],"total_minor":5})",
       nullptr},
      {R"({"receipt_no":"1","printed_at":"t","currency":"UGX","lines":[{"name":"a","qty":1,"total":5,"total_minor":5}],"total_minor":5})",
       "duplicate field `total_minor`"},
      {R"({"receipt_no":"1","printed_at":"t","currency":"UGX","lines":[],"total_minor":5,"rounding_minor":null})",
       "invalid type: null, expected an integer"},
      {R"({"receipt_no":"1","printed_at":"t","currency":"UGX","lines":[],"total_minor":5,"fiscal":null,"extra":1})", nullptr},
      {R"({"printed_at":"t","currency":"UGX","lines":[],"total_minor":5})", "missing field `receipt_no`"},
      {R"("receipt")", "invalid type: a string, expected struct Receipt"},
      {R"(["1","t",null,"UGX",[["a",2,null,5]],5])", nullptr},
      {R"(["1","t",null,"UGX",[]])", "invalid length 5, expected struct Receipt with 8 elements"},
      {R"(["1","t",null,"UGX",[],5,null,0,"surplus"])", "invalid length 9, expected struct Receipt with 8 elements"},
  };
  for (const Case& c : cases) {
    auto r = read_receipt(Json::parse(c.json));
    if (c.error == nullptr) {
      EXPECT_TRUE(r.has_value()) << c.json << ": " << (r ? "" : r.error());
    } else {
      // ASSERT leaves the test here if the input was read after all, because error() may not be
      // called on a result that holds a value.
      ASSERT_FALSE(r.has_value()) << c.json;
      EXPECT_EQ(r.error(), c.error);
    }
  }
  // Positional line fields run name, qty, qty_label, amount, so the fourth element has to land in
  // total_minor.
  EXPECT_EQ(read_receipt(Json::parse(R"(["1","t",null,"UGX",[["a",2,null,5]],5])"))->lines[0].total_minor, 5);

  // An empty object gives the defaults: narrow paper and no drawer kick. A key that is present
  // with null is an error and does not select the default, whereas a template's null header reads
  // as unset.
  EXPECT_EQ(read_job_options(Json::object())->paper, Paper::Mm58);
  EXPECT_FALSE(read_job_options(Json::object())->kick_drawer);
  EXPECT_EQ(read_job_options(Json::parse(R"({"paper":"mm80"})"))->paper, Paper::Mm80);
  EXPECT_EQ(read_job_options(Json::parse(R"({"paper":null})")).error(), "invalid type: null, expected enum Paper");
  EXPECT_FALSE(read_job_options(Json::parse(R"({"kick_drawer":null})")).has_value());
  EXPECT_EQ(read_template(Json::parse(R"({"header":null})"))->header, std::nullopt);
}

// The ruler counts 1 to 9 and then 0 up to the paper width, so a wrong column count is visible on
// paper. The next row has to fill the same width: 25 characters, the gap and "OK" make 25 + 5 + 2
// = 32, or 25 + 21 + 2 = 48.
TEST(TestPage, RulerAndFitRowOnBothPapers) {
  const std::string head = "[init]\n[align center]\n[bold on]\n[size 2x2]\nVEK Desktop\n[size 1x1]\n[bold off]\n"
                           "Printer test\nFront counter\n2024-05-01 10:20\n[align left]\n";
  // The last word has no newline of its own, since the cut strings begin with the one that closes
  // it.
  const std::string tail = "[align center]\n[qr model 2]\n[qr module 5]\n[qr level M]\n[qr store https://corvessa.com]\n"
                           "[qr print]\nCorvessa";
  EXPECT_EQ(escpos_text(build_test_page(Paper::Mm58, "Front counter", "2024-05-01 10:20", false)),
            head + dashes(32) + "12345678901234567890123456789012\nIf this line fits exactly" + sp(5) + "OK\n" +
                dashes(32) + tail + kCut);
  EXPECT_EQ(escpos_text(build_test_page(Paper::Mm80, "Front counter", "2024-05-01 10:20", true)),
            head + dashes(48) + "123456789012345678901234567890123456789012345678\nIf this line fits exactly" + sp(21) +
                "OK\n" + dashes(48) + tail + kKickAndCut);
}

// Trimming differs by field: station, table name and note lose their outer spaces, while the time,
// item name and modifiers print as given. An empty modifier still gets its "   > " line, but a
// blank note or cashier prints nothing.
TEST(Docket, StationModifiersAndNotes) {
  auto d = read_docket(Json::parse(R"({"station": " stra\u00dfe ", "table_name": " T4 ", "printed_at": " 10:20 ",
    "cashier": "  ", "lines": [{"name": "Chips ", "qty": 2, "modifiers": ["no salt", ""], "note": "  extra hot  "},
                               {"name": "Tea", "qty": 0.5, "note": "   "}]})"));
  ASSERT_TRUE(d.has_value()) << d.error();
  // The sharp s comes out as "SS" in the station name, so one letter becomes two. Item lines are
  // printed in double size, and the notes below them in normal size.
  const std::string want = std::string("[init]\n[align center]\n[bold on]\n[size 2x2]\nSTRASSE\nT4\n[size 1x1]\n") +
                           "[bold off]\n 10:20 \n[align left]\n" + dashes(32) +
                           "[bold on]\n[size 2x2]\n2x Chips \n[size 1x1]\n[bold off]\n   > no salt\n   > \n"
                           "   > extra hot\n[bold on]\n[size 2x2]\n0.5x Tea\n[size 1x1]\n[bold off]\n" +
                           dashes(32) + "\n\n[cut partial feed 0]\n";
  EXPECT_EQ(escpos_text(build_docket(*d, Paper::Mm58)), want);
}

// A blank station falls back to "ORDER", an absent table name leaves no empty line, and the
// cashier is trimmed. Without lines the two rules stand next to each other.
TEST(Docket, BlankStationAndNoLinesOnEightyMillimetres) {
  auto d = read_docket(Json::parse(R"({"station": " ", "printed_at": "t", "cashier": " Juma ", "lines": []})"));
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(escpos_text(build_docket(*d, Paper::Mm80)),
            "[init]\n[align center]\n[bold on]\n[size 2x2]\nORDER\n[size 1x1]\n[bold off]\nt\nJuma\n[align left]\n" +
                dashes(48) + dashes(48) + "\n\n[cut partial feed 0]\n");
}

TEST(Docket, StationIsUpperCasedTheSameInEveryLocale) {
  // A Turkish or Lithuanian LC_CTYPE changes glib's own upper-casing of i and j.
  vek_test::TempDir dir;
  // Both locales are built into a temporary directory, so the test does not depend on which ones
  // the machine has installed.
  const std::string cmd = "localedef -i tr_TR -f UTF-8 '" + (dir / "tr_TR.UTF-8").string() + "' >/dev/null 2>&1 && " +
                          "localedef -i lt_LT -f UTF-8 '" + (dir / "lt_LT.UTF-8").string() + "' >/dev/null 2>&1";
  // Skipping happens before the environment or the locale is touched, so nothing needs to be
  // undone on this path.
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "localedef could not build the test locales";
  ::setenv("LOCPATH", dir.path().c_str(), 1);
  // Copied into a string because a later setlocale call may overwrite the buffer that the returned
  // pointer refers to. LOCPATH is set before the loop so that the lookups there can find the new
  // locales.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  for (const char* locale : {"tr_TR.UTF-8", "lt_LT.UTF-8"}) {
    SCOPED_TRACE(locale);
    ASSERT_NE(std::setlocale(LC_CTYPE, locale), nullptr);
    auto d = read_docket(Json::parse(R"({"station": "istanbul bar j\u0307", "printed_at": "t", "lines": []})"));
    ASSERT_TRUE(d.has_value()) << d.error();
    EXPECT_THAT(escpos_text(build_docket(*d, Paper::Mm58)), HasSubstr("\nISTANBUL BAR J?\n"));
  }
  // LC_CTYPE belongs to the whole process, so later tests would otherwise run under the last
  // locale of the loop.
  std::setlocale(LC_CTYPE, before.c_str());
  ::unsetenv("LOCPATH");
}

// An item may stop after name and quantity, but a fifth element is refused. `lines` is required,
// so an array of three fails. Modifiers may be left out yet not be null.
TEST(Docket, Readers) {
  EXPECT_TRUE(read_docket(Json::parse(R"(["bar", null, "t", null, [["Tea", 1]]])")).has_value());
  EXPECT_EQ(read_docket(Json::parse(R"(["bar", null, "t"])")).error(),
            "invalid length 3, expected struct Docket with 5 elements");
  EXPECT_EQ(read_docket(Json::parse(R"({"station":"bar","printed_at":"t","lines":[{"name":"Tea"}]})")).error(),
            "missing field `qty`");
  EXPECT_EQ(read_docket(Json::parse(R"({"station":"bar","printed_at":"t","lines":[["Tea",1,null,null,5]]})")).error(),
            "invalid length 5, expected struct DocketLine with 4 elements");
  EXPECT_FALSE(read_docket(Json::parse(R"({"station":"bar","printed_at":"t","lines":[{"name":"Tea","qty":1,"modifiers":null}]})"))
                   .has_value());
}

// Open shift with no business name or till label: both still take up an empty line above the print
// time. USD amounts have two decimals, except a zero variance, which prints as a bare 0.
TEST(ShiftReport, XReportOnFiftyEightMillimetres) {
  // The banked movement of 500 is listed, but `drops_total_minor` is absent, so no "Less banked"
  // row appears; the movement list does not feed the totals. The reason is printed even though the
  // variance is zero, with its underscores turned into spaces.
  auto r = read_shift_report(Json::parse(R"({"kind": "x", "currency": "USD", "printed_at": "P", "opened_at": "O",
    "sales_count": 3, "gross_minor": 150000, "opening_float_minor": 0, "payouts_total_minor": 2500,
    "expected_cash_minor": 10000, "counted_cash_minor": 10000, "variance_reason": "ignored_without_variance",
    "by_tender": [{"label": "Cash", "count": 2, "amount_minor": 100000}, {"label": "MoMo", "count": 1, "amount_minor": 50000}],
    "cash_movements": [{"kind": "drop", "amount_minor": 500}]})"));
  ASSERT_TRUE(r.has_value()) << r.error();
  const std::string want =
      std::string("[init]\n[align center]\n[bold on]\n[size 2x2]\nX REPORT\n[size 1x1]\n[bold off]\n\n\nP\n") +
      "Shift open - nothing closed yet\n[align left]\n" + dashes(32) + "Opened  O\n" + dashes(32) +
      "[bold on]\nSALES" + sp(26) + "3\n[bold off]\n" +
      "  Cash x2" + sp(15) + "1,000.00\n" +
      "  MoMo x1" + sp(17) + "500.00\n" +
      "Gross" + sp(19) + "1,500.00\n" +
      dashes(32) + "[bold on]\nDRAWER\n[bold off]\n" +
      "  Banked: " + sp(18) + "5.00\n" +
      dashes(32) +
      "Opening float" + sp(15) + "0.00\n" +
      "Less paid out" + sp(13) + "-25.00\n" +
      "[bold on]\nEXPECTED CASH" + sp(13) + "100.00\n[bold off]\n" +
      "Counted" + sp(19) + "100.00\n" +
      "[bold on]\nVARIANCE" + sp(23) + "0\n[bold off]\n" +
      "Reason: ignored without variance\n" +
      "\n[align center]\nContinues" + kCut;
  EXPECT_EQ(escpos_text(build_shift_report(*r, Paper::Mm58)), want);
}

// Closed shift on wide paper. The kind is accepted in upper case, and the closing time and the
// reason are trimmed.
TEST(ShiftReport, ZReportOnEightyMillimetres) {
  // Movement kinds are matched exactly: "Drop" with a capital is not "drop", so it is listed as
  // "Cash in". The payout reason is cut to its first 14 characters, "Transport for ", although the
  // 48-column row has room for more. A total of zero, as for the drops here, gets no row.
  auto r = read_shift_report(Json::parse(R"({"kind": "Z", "business_name": "Mama's Shop", "till_label": "Till 1",
    "currency": "UGX", "printed_at": "2024-05-01 18:00", "opened_at": "2024-05-01 08:00",
    "closed_at": " 2024-05-01 17:59 ", "sales_count": 12, "gross_minor": 250000,
    "returned_count": 1, "returned_minor": 5000,
    "cash_movements": [{"kind": "payout", "reason": "Transport for deliveries", "amount_minor": 2000},
                       {"kind": "Drop", "amount_minor": 1000}],
    "opening_float_minor": 20000, "payouts_total_minor": 2000, "drops_total_minor": 0, "cash_in_total_minor": 1000,
    "expected_cash_minor": 180000, "counted_cash_minor": 178500, "variance_minor": -1500,
    "variance_reason": " short_change_given "})"));
  ASSERT_TRUE(r.has_value()) << r.error();
  const std::string want =
      std::string("[init]\n[align center]\n[bold on]\n[size 2x2]\nZ REPORT\n[size 1x1]\n[bold off]\n") +
      "Mama's Shop\nTill 1\n2024-05-01 18:00\n[align left]\n" + dashes(48) +
      "Opened  2024-05-01 08:00\nClosed  2024-05-01 17:59\n" + dashes(48) +
      "[bold on]\nSALES" + sp(41) + "12\n[bold off]\n" +
      "Gross" + sp(36) + "250,000\n" +
      "Returned x1" + sp(32) + "5,000\n" +
      dashes(48) + "[bold on]\nDRAWER\n[bold off]\n" +
      "  Paid out: Transport for " + sp(17) + "2,000\n" +
      "  Cash in: " + sp(32) + "1,000\n" +
      dashes(48) +
      "Opening float" + sp(29) + "20,000\n" +
      "Less paid out" + sp(29) + "-2,000\n" +
      "Plus cash in" + sp(31) + "1,000\n" +
      "[bold on]\nEXPECTED CASH" + sp(28) + "180,000\n[bold off]\n" +
      "Counted" + sp(34) + "178,500\n" +
      "[bold on]\nVARIANCE" + sp(34) + "-1,500\n[bold off]\n" +
      "Reason: short change given\n" +
      "\n[align center]\nEnd of shift" + kCut;
  EXPECT_EQ(escpos_text(build_shift_report(*r, Paper::Mm80)), want);
}

// Starts from a report whose optional values should be suppressed, then adds fields until the
// hidden rows appear.
TEST(ShiftReport, KindVariantsAndOptionalBlocks) {
  // A returned count of -1 hides the returned row despite its amount, and a blank closing time
  // hides "Closed". The variance and its reason are set but depend on a counted amount, which is
  // absent here.
  const char* base = R"({"currency": "USD", "printed_at": "P", "opened_at": "O", "sales_count": 0, "gross_minor": 0,
                         "opening_float_minor": 0, "expected_cash_minor": 0, "returned_count": -1,
                         "returned_minor": 99, "closed_at": "   ", "variance_minor": 1500, "variance_reason": "x"})";
  // Anything other than a bare z or Z gives an X report, including the empty string and a z with a
  // space on either side.
  for (const char* kind : {"x", "X", "", "zz", " z", "z "}) {
    Json j = Json::parse(base);
    j["kind"] = kind;
    const std::string text = escpos_text(build_shift_report(read_shift_report(j).value(), Paper::Mm58));
    EXPECT_THAT(text, HasSubstr("X REPORT")) << kind;
    EXPECT_THAT(text, HasSubstr("Shift open - nothing closed yet")) << kind;
    EXPECT_THAT(text, HasSubstr("Continues")) << kind;
    EXPECT_THAT(text, Not(HasSubstr("Returned"))) << kind;
    EXPECT_THAT(text, Not(HasSubstr("Closed"))) << kind;
    EXPECT_THAT(text, Not(HasSubstr("DRAWER"))) << kind;
    EXPECT_THAT(text, Not(HasSubstr("VARIANCE"))) << kind;
    EXPECT_THAT(text, Not(HasSubstr("Reason"))) << kind;
    EXPECT_THAT(text, Not(HasSubstr("[drawer"))) << kind;
  }
  Json j = Json::parse(base);
  j["kind"] = "z";
  // Zero is a real count, so its presence alone brings back the variance rows. Counted less
  // expected would be 0, yet +15.00 is printed: the figure comes from `variance_minor` and is not
  // recomputed.
  j["counted_cash_minor"] = 0;
  const std::string z = escpos_text(build_shift_report(read_shift_report(j).value(), Paper::Mm58));
  EXPECT_THAT(z, HasSubstr("Z REPORT"));
  EXPECT_THAT(z, Not(HasSubstr("Shift open")));
  EXPECT_THAT(z, HasSubstr("End of shift"));
  EXPECT_THAT(z, HasSubstr("VARIANCE" + sp(18) + "+15.00\n"));
  // A drop without a reason, and a payout of 2500 UGX shown negated.
  j["currency"] = "UGX";
  j["cash_movements"] = Json::parse(R"([{"kind": "drop", "reason": null, "amount_minor": 1}])");
  j["payouts_total_minor"] = 2500;
  // The movement says 1 and the total says 7. Each value must show up in its own row, which proves
  // that neither is derived from the other.
  j["drops_total_minor"] = 7;
  const std::string d = escpos_text(build_shift_report(read_shift_report(j).value(), Paper::Mm58));
  EXPECT_THAT(d, HasSubstr("  Banked: " + sp(21) + "1\n"));
  EXPECT_THAT(d, HasSubstr("Less paid out" + sp(13) + "-2,500\n"));
  EXPECT_THAT(d, HasSubstr("Less banked" + sp(19) + "-7\n"));
}

// Each case changes its own copy of one valid report, so an error can come only from that single
// change.
TEST(ShiftReport, Readers) {
  const std::string ok = R"({"kind":"x","currency":"USD","printed_at":"P","opened_at":"O","sales_count":1,
                             "gross_minor":0,"opening_float_minor":0,"expected_cash_minor":0,"unknown":true})";
  EXPECT_TRUE(read_shift_report(Json::parse(ok)).has_value());
  Json missing = Json::parse(ok);
  missing.erase("expected_cash_minor");
  // Only the beginning of the message is compared, which leaves room for further text after the
  // field name.
  EXPECT_THAT(read_shift_report(missing).error(), StartsWith("missing field `expected_cash_minor`"));
  Json fraction = Json::parse(ok);
  // A count with a fraction is refused, not rounded or cut to 1.
  fraction["sales_count"] = 1.5;
  EXPECT_FALSE(read_shift_report(fraction).has_value());
  Json null_default = Json::parse(ok);
  // Leaving the count out is fine, as the valid report does, but an explicit null does not stand
  // for the default.
  null_default["returned_count"] = nullptr;
  EXPECT_FALSE(read_shift_report(null_default).has_value());
  Json no_kind = Json::parse(ok);
  no_kind.erase("kind");
  EXPECT_THAT(read_shift_report(no_kind).error(), StartsWith("missing field `kind`"));
  EXPECT_EQ(read_shift_report(Json::parse(R"(["x",null,null,"USD"])")).error(),
            "invalid length 4, expected struct ShiftReport with 21 elements");
  EXPECT_EQ(read_shift_report(Json::parse(R"({"kind":"x","currency":"USD","printed_at":"P","opened_at":"O","sales_count":1,
    "gross_minor":0,"opening_float_minor":0,"expected_cash_minor":0,"by_tender":[["Cash",1]]})")).error(),
            "invalid length 2, expected struct TenderTotal with 3 elements");
}

// Whole numbers print without a decimal point; others get at most three decimals with trailing
// zeros removed, so 1.0004 becomes 1.000 and then "1". 0.0625 lies exactly between two results and
// goes to the even digit, "0.062". Negative zero loses its sign.
TEST(FmtQty, WholeAndFractionalQuantities) {
  const std::vector<std::pair<double, std::string>> cases = {
      {3, "3"},         {-2, "-2"},      {-0.0, "0"},          {1.5, "1.5"},   {2.5, "2.5"},
      {0.125, "0.125"}, {1.0 / 3, "0.333"}, {1e15, "1000000000000000"}, {0.0625, "0.062"}, {1.0004, "1"},
      {-0.5, "-0.5"},   {999999999999999, "999999999999999"},
  };
  for (const auto& [q, want] : cases) EXPECT_EQ(fmt_qty(q), want) << q;
}

}  // namespace
