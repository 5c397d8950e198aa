// Printing a stored sale: the receipt built from the sale's record, on the
// configured printer or else in the print preview.
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "loopback_printer.h"
#include "support/filing_fixture.h"
#include "vek_core/core.h"
#include "vek_core/db.h"
#include "vek_core/print/documents.h"
#include "vek_core/print/escpos.h"
#include "vek_desktop_lib/print.h"

namespace {

using nlohmann::json;
using vek_test::files_under;
using vek_test::LoopbackPrinter;
namespace documents = vek_core::print::documents;
namespace escpos = vek_core::print::escpos;
using vek_desktop_lib::print::fiscal_from_sale;
using vek_desktop_lib::print::receipt_lines_from_sale;
using ::testing::HasSubstr;

// A signed-in till with a business, for the sales to print.
struct SaleFixture : ::testing::Test {
  vek_test::FilingFixture f;
  // This is the handle that sign_in returns, so rows and settings written through it land in the
  // database that print_sale reads.
  vek_core::db::SharedDb db;

  std::vector<vek_desktop_lib::WindowSpec> created() { return f.app.created_windows(); }

  // Signing in has to come first: db is null until then, and insert_sale and store_settings both
  // go through it.
  void SetUp() override { db = f.sign_in("Mama's Shop"); }

  // The provisional number is the same for each sale, so one stored without a receipt_no is
  // expected to print as P-0003. The default business b1 is the one the fixture signs in to;
  // another id makes a sale that print_sale must not find.
  void insert_sale(const std::string& client_ref, const std::optional<std::string>& receipt_no,
                   const std::string& label, const json& lines, const std::optional<std::string>& fiscal,
                   int64_t total, int64_t rounding, const std::string& business = "b1") {
    // The lock lasts until the helper returns, so it is released before a test calls a command
    // that needs the same database.
    auto conn = db->lock();
    auto st = conn->prepare(
        "INSERT INTO sales (client_ref, business_id, provisional_no, receipt_no, money_location_id, "
        "money_location_label, customer_name, currency, total_minor, tendered_minor, lines_json, fiscal_json, "
        "created_at, rounding_minor) VALUES (?1, ?2, 'P-0003', ?3, 'loc1', ?4, 'Amina', 'UGX', ?5, NULL, ?6, ?7, ?8, ?9)");
    // A failed ASSERT leaves only this helper, not the test that called it, so a bad insert shows
    // up here first and then again as a missing sale.
    ASSERT_TRUE(st) << st.error().text();
    // Bind numbers follow the ?N marks and not the column positions, because some columns are
    // filled with literals: ?5 is total_minor, the ninth column. Keep the two in step when adding
    // a column.
    st->bind(1, client_ref).bind(2, business).bind(3, receipt_no).bind(4, label).bind(5, total)
        .bind(6, lines.dump()).bind(7, fiscal).bind(8, vek_core::now_utc()).bind(9, rounding);
    auto ran = st->run();
    ASSERT_TRUE(ran) << ran.error().text();
  }

  void store_settings(const json& settings) {
    auto conn = db->lock();
    // The settings are one JSON text under a single key, so a second call replaces the first. The
    // loops below count on that to switch printers.
    ASSERT_TRUE(vek_core::db::set_meta(*conn, "device:printer", settings.dump()));
  }
};

// The line totals add up to the 7500 used as the sale total. Rice is counted in thousandths of a
// kg, so 1500 is 1.5 kg and 1500 * 3 = 4500; its earlier price of 4 is what yields "(was 4)".
const json kLines = json::parse(R"([
  {"product_id":"p1","name":"Sugar","qty":2,"unit_price_minor":1500,"line_total_minor":3000},
  {"product_id":"p2","name":"Rice","qty":1500,"unit_price_minor":3,"line_total_minor":4500,"unit":"kg","unit_scale":1000,
   "note":"long grain","original_unit_price_minor":4}])");

TEST(SaleLines, MeasuredQuantitiesNotesAndChangedPrices) {
  using vek_core::till::SaleLine;
  auto line = [](int64_t qty, std::optional<std::string> unit, std::optional<int64_t> scale) {
    SaleLine l;
    l.name = "Rice";
    l.qty = qty;
    l.line_total_minor = 10;
    l.unit = std::move(unit);
    l.unit_scale = scale;
    return l;
  };
  // The label is qty divided by the scale, without trailing zeros: 250 / 1000 gives 0.25, and 1 /
  // 3 is cut to three decimals. A scale of 1 or a missing unit gives no label.
  const std::vector<SaleLine> lines = {line(1500, "kg", 1000), line(2000, "kg", 1000), line(250, "kg", 1000),
                                       line(3, "kg", 1),       line(5, std::nullopt, 1000), line(1, "kg", 3)};
  auto out = receipt_lines_from_sale(lines, "UGX");
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0].qty_label, "1.5 kg");
  EXPECT_EQ(out[1].qty_label, "2 kg");
  EXPECT_EQ(out[2].qty_label, "0.25 kg");
  EXPECT_EQ(out[3].qty_label, std::nullopt);
  EXPECT_EQ(out[4].qty_label, std::nullopt);
  EXPECT_EQ(out[5].qty_label, "0.333 kg");
  // The label comes on top of the quantity and doesn't replace it: qty keeps the raw count, not
  // 1.5.
  EXPECT_EQ(out[0].qty, 1500.0);

  SaleLine changed = line(1, std::nullopt, std::nullopt);
  changed.note = "no sugar";
  // The old price is in minor units, so the currency decides how it reads: 150050 is 1,500.50 in
  // KES with two decimals, but 150,050 in UGX, which has none. The note goes before the price.
  changed.original_unit_price_minor = 150050;
  EXPECT_EQ(receipt_lines_from_sale({changed}, "KES")[0].name, "Rice - no sugar (was 1,500.50)");
  EXPECT_EQ(receipt_lines_from_sale({changed}, "UGX")[0].name, "Rice - no sugar (was 150,050)");
}

TEST(SaleFiscal, OnlyStringMembers) {
  EXPECT_EQ(fiscal_from_sale(json(nullptr)), std::nullopt);
  // Members of the wrong type are dropped one by one and not converted, so the number 123 gives no
  // fiscal number while the strings beside it survive.
  auto f = fiscal_from_sale(json::parse(R"({"fiscal_number":123,"antifake_code":"AF","status":null,"qr_code":"Q"})"));
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->fiscal_number, std::nullopt);
  EXPECT_EQ(f->antifake_code, "AF");
  EXPECT_EQ(f->status, std::nullopt);
  EXPECT_EQ(f->qr, "Q");
  // Only a JSON null means there is no fiscal part. Another non-object value still gives a Fiscal,
  // with its members empty.
  auto odd = fiscal_from_sale(json::array());
  ASSERT_TRUE(odd.has_value());
  EXPECT_EQ(odd->fiscal_number, std::nullopt);
  EXPECT_EQ(odd->qr, std::nullopt);
}

TEST_F(SaleFixture, SessionBusinessAndSaleChecks) {
  // The sale is in this very database but belongs to b2, and it gets the same answer as a
  // reference that doesn't exist.
  insert_sale("dsk-other", std::nullopt, "Cash", kLines, std::nullopt, 7500, 0, "b2");
  EXPECT_EQ(f.call("print_sale", {{"clientRef", "dsk-other"}, {"printedAt", "t"}}).error(),
            "That sale isn't on this till.");
  EXPECT_EQ(f.call("print_sale", {{"clientRef", "dsk-none"}, {"printedAt", "t"}}).error(),
            "That sale isn't on this till.");
  EXPECT_EQ(f.call("print_sale", {{"clientRef", "x"}}).error(),
            "invalid args `printedAt` for command `print_sale`: command print_sale missing required key printedAt");
  f.sign_out();
  // No sale "x" is stored, so these two errors also show that the session and the business are
  // checked before the sale is looked up.
  EXPECT_EQ(f.call("print_sale", {{"clientRef", "x"}, {"printedAt", "t"}}).error(), "You're signed out.");
  f.sign_in(std::nullopt);
  EXPECT_EQ(f.call("print_sale", {{"clientRef", "x"}, {"printedAt", "t"}}).error(), "Pick a business first.");
}

TEST_F(SaleFixture, PrinterRoadUsesTheStoredSettings) {
  // With a receipt_no stored, R-100 is printed in place of the provisional number.
  insert_sale("dsk-1", "R-100", "Cash", kLines, R"({"fiscal_number":"FDN9","qr_code":"https://q"})", 7500, 50);
  LoopbackPrinter printer;
  store_settings({{"target", printer.target()}, {"paper", "mm80"}, {"kick_drawer", true}, {"header", " Mama "},
                  {"footer", "Asante"}, {"auto_print", true}});
  // openDrawer is left out, so the stored kick_drawer decides and the expected bytes include the
  // drawer kick.
  auto reply = f.call("print_sale", {{"clientRef", "dsk-1"}, {"printedAt", "01/05 10:20"}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_TRUE(reply->is_null());

  documents::Receipt want;
  want.receipt_no = "R-100";
  want.printed_at = "01/05 10:20";
  want.customer_name = "Amina";
  want.currency = "UGX";
  // These lines are spelled out by hand instead of going through receipt_lines_from_sale, so the
  // step from stored JSON to printed line is checked as well.
  want.lines = {{"Sugar", 2, std::nullopt, 3000}, {"Rice - long grain (was 4)", 1500, "1.5 kg", 4500}};
  want.total_minor = 7500;
  want.fiscal = documents::Fiscal{"FDN9", std::nullopt, std::nullopt, "https://q"};
  want.rounding_minor = 50;
  // The header keeps its outer spaces, so the settings must reach build_receipt untrimmed.
  EXPECT_EQ(printer.received(),
            documents::build_receipt(want, {" Mama ", "Asante"}, std::nullopt, escpos::Paper::Mm80, true));
  EXPECT_TRUE(f.app.window_requests().empty());
}

TEST_F(SaleFixture, OnAccountFooterAndDrawerChoice) {
  insert_sale("dsk-2", std::nullopt, "On account: Juma", kLines, std::nullopt, 7500, 0);
  insert_sale("dsk-3", std::nullopt, "on account", kLines, std::nullopt, 7500, 0);
  struct Case {
    std::string ref;
    json footer;
    // Null here means the argument is not sent at all, which is different from sending false.
    json open_drawer;
    bool kick_setting;
    std::optional<std::string> footer_want;
    bool kick_want;
  };
  // An openDrawer argument beats the stored setting in both directions (rows two and three), and
  // without one the setting decides (rows one and four). The unpaid notice goes before the footer
  // and keeps its trailing space when there is none. The lower-case label of dsk-3 doesn't count
  // as on account.
  const std::vector<Case> cases = {
      {"dsk-2", "Asante", nullptr, false, "NOT PAID - ON ACCOUNT. Asante", false},
      {"dsk-2", nullptr, false, true, "NOT PAID - ON ACCOUNT. ", false},
      {"dsk-3", "Asante", true, false, "Asante", true},
      {"dsk-3", nullptr, nullptr, true, std::nullopt, true},
  };
  for (const Case& c : cases) {
    // A new printer for each case keeps received() down to that case's receipt.
    LoopbackPrinter printer;
    // No paper is stored, so the receipt is expected at the 58 mm width.
    store_settings({{"target", printer.target()}, {"kick_drawer", c.kick_setting}, {"footer", c.footer}});
    json args = {{"clientRef", c.ref}, {"printedAt", "t"}};
    if (!c.open_drawer.is_null()) args["openDrawer"] = c.open_drawer;
    ASSERT_TRUE(f.call("print_sale", args)) << c.ref;
    documents::Receipt want;
    want.receipt_no = "P-0003";
    want.printed_at = "t";
    want.customer_name = "Amina";
    want.currency = "UGX";
    // The initialisers are positional and must mirror kLines: after the line total come the
    // original price, note, unit and scale.
    want.lines = receipt_lines_from_sale(
        {vek_core::till::SaleLine{"p1", "Sugar", 2, 1500, 3000, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         vek_core::till::SaleLine{"p2", "Rice", 1500, 3, 4500, 4, "long grain", "kg", 1000}},
        "UGX");
    want.total_minor = 7500;
    EXPECT_EQ(printer.received(),
              documents::build_receipt(want, {std::nullopt, c.footer_want}, std::nullopt, escpos::Paper::Mm58, c.kick_want))
        << c.ref << " " << c.footer;
  }
}

TEST_F(SaleFixture, WithoutAPrinterTheReceiptOpensInThePreview) {
  insert_sale("dsk-4", std::nullopt, "Cash", kLines, std::nullopt, 7500, 0);
  // The first pass has to be the one with nothing stored, since the key is never removed again.
  // The second has a target but a paper size that isn't accepted, and the third has settings
  // without a target; both must end in the preview.
  for (const char* stored : {"", R"({"paper":"mm70","target":{"kind":"cups","queue":"Q"}})", R"({"auto_print":true})"}) {
    if (*stored != '\0') {
      auto conn = db->lock();
      ASSERT_TRUE(vek_core::db::set_meta(*conn, "device:printer", std::string(stored)));
    }
    // The window and the records of the previous pass are cleared so that each pass has to open
    // its own preview and the count of one holds.
    f.app.remove_window("print");
    f.app.clear_records();
    auto reply = f.call("print_sale", {{"clientRef", "dsk-4"}, {"printedAt", "t"}, {"openDrawer", true}});
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_TRUE(reply->is_null());
    ASSERT_EQ(created().size(), 1u) << stored;
    EXPECT_EQ(created()[0].title, "VEK Desktop \u00b7 Receipt P-0003");
    EXPECT_EQ(created()[0].width, 500);
    EXPECT_EQ(created()[0].height, 760);
    auto job = f.call("get_print_job");
    EXPECT_EQ((*job)["title"], "Receipt P-0003");
    // The business name is escaped for HTML, so its apostrophe arrives as an entity.
    EXPECT_THAT((*job)["html"].get<std::string>(), HasSubstr("Mama&#39;s Shop"));
    ASSERT_FALSE((*job)["saved"].is_null());
    EXPECT_EQ((*job)["saved"]["activity"], "receipts");
    EXPECT_THAT((*job)["saved"]["filename"].get<std::string>(), HasSubstr("Receipt-P-0003"));
  }
  // Each preview files another copy.
  EXPECT_EQ(files_under(f.default_root()).size(), 3u);
}

}  // namespace
