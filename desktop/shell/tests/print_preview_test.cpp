#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/filing_fixture.h"
#include "vek_core/core.h"
#include "vek_core/db.h"
#include "vek_core/filing.h"
#include "vek_core/print/documents.h"
#include "vek_desktop_lib/print.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using Bytes = std::vector<uint8_t>;
namespace documents = vek_core::print::documents;
namespace escpos = vek_core::print::escpos;
namespace fs = std::filesystem;
using vek_desktop_lib::print::fiscal_from_sale;
using vek_desktop_lib::print::receipt_lines_from_sale;
using vek_desktop_lib::print::resolve_title;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A printer on 127.0.0.1 that keeps what one connection sends.
class LoopbackPrinter {
 public:
  LoopbackPrinter() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 1);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    received_ = std::async(std::launch::async, [fd = fd_] {
      Bytes got;
      int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) return got;
      uint8_t buf[65536];
      ssize_t n;
      while ((n = ::read(c, buf, sizeof buf)) > 0) got.insert(got.end(), buf, buf + n);
      ::close(c);
      return got;
    });
  }
  ~LoopbackPrinter() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
  }
  json target() const { return {{"kind", "network"}, {"host", "127.0.0.1"}, {"port", port_}}; }
  Bytes received() { return received_.get(); }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::future<Bytes> received_;
};

std::vector<std::string> files_under(const fs::path& root) {
  std::vector<std::string> out;
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Preview : ::testing::Test {
  vek_test::FilingFixture f;

  std::vector<vek_desktop_lib::WindowSpec> created() { return f.app.created_windows(); }
};

TEST(PreviewTitle, Resolution) {
  const std::vector<std::tuple<std::optional<std::string>, std::string, std::string>> cases = {
      {std::nullopt, "<p>no title</p>", "Print preview"},
      {std::nullopt, "<title></title>", "Print preview"},
      {std::nullopt, "<title> \u00a0 </title>", "Print preview"},
      {"   ", "<title>Page</title>", "Page"},
      {"  Mine  ", "<title>Page</title>", "Mine"},
      {std::nullopt, "<HTML><HEAD><TITLE>  Fish &amp; Chips </TITLE></HEAD></HTML>", "Fish & Chips"},
      {std::nullopt, "<title lang=\"en\">Page</title>", "Print preview"},
      {std::nullopt, "<title>One</title><title>Two</title>", "One"},
      {std::nullopt, "<title>a</b></TITLE>", "a</b>"},
      {std::nullopt, "<title>&amp;lt; &lt;&gt;&quot;&#39;&nbsp;</title>", "< <>\"'&nbsp;"},
      {std::nullopt, "<title>no end", "Print preview"},
  };
  for (const auto& [title, html, want] : cases) EXPECT_EQ(resolve_title(title, html), want) << html;
}

TEST_F(Preview, NewWindowClampedAndLaterJobsReuseIt) {
  auto first = f.call("open_print_preview",
                      {{"html", "<HTML><HEAD><TITLE>  Fish &amp; Chips </TITLE></HEAD></HTML>"}, {"width", 200}, {"height", 300}});
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ((*first)["title"], "Fish & Chips");
  EXPECT_EQ((*first)["trigger_print"], true);
  EXPECT_EQ((*first)["preparing"], false);
  std::vector<std::string> keys;
  for (const auto& [k, v] : first->items()) keys.push_back(k);
  EXPECT_THAT(keys, ElementsAre("id", "title", "html", "preparing", "trigger_print", "saved"));
  ASSERT_EQ(created().size(), 1u);
  EXPECT_EQ(created()[0].label, "print");
  EXPECT_EQ(created()[0].route, "/print");
  EXPECT_EQ(created()[0].title, "VEK Desktop \u00b7 Fish & Chips");
  EXPECT_EQ(created()[0].width, 440);
  EXPECT_EQ(created()[0].height, 520);
  EXPECT_EQ(created()[0].min_width, 420);
  EXPECT_EQ(created()[0].min_height, 480);
  EXPECT_TRUE(f.app.events_named("print:job").empty());

  f.app.clear_records();
  auto second = f.call("open_print_preview", {{"html", "<p>x</p>"}, {"title", "Second"}, {"width", 5000}});
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ((*second)["id"].get<uint64_t>(), (*first)["id"].get<uint64_t>() + 1);
  EXPECT_TRUE(created().empty());
  EXPECT_THAT(f.app.window_requests(), ElementsAre("title print VEK Desktop \u00b7 Second", "show print",
                                                   "unminimize print", "focus print"));
  auto sent = f.app.events_named("print:job");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].label, "print");
  EXPECT_EQ(sent[0].payload, *second);

  auto job = f.call("get_print_job");
  ASSERT_TRUE(job);
  EXPECT_EQ(*job, *second);
  EXPECT_EQ(*f.call("get_print_job"), *second);

  // After the window closes the next job opens a new one at its own size.
  f.app.remove_window("print");
  f.app.clear_records();
  ASSERT_TRUE(f.call("open_print_preview", {{"html", "x"}, {"width", 5000}, {"height", 5000}}));
  ASSERT_EQ(created().size(), 1u);
  EXPECT_EQ(created()[0].width, 1400);
  EXPECT_EQ(created()[0].height, 1200);
  f.app.remove_window("print");
  f.app.clear_records();
  ASSERT_TRUE(f.call("open_print_preview", {{"html", "x"}}));
  EXPECT_EQ(created()[0].width, 920);
  EXPECT_EQ(created()[0].height, 920);
}

TEST_F(Preview, NoJobBeforeTheFirstAndFailedWindowsKeepTheJob) {
  auto none = f.call("get_print_job");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->is_null());
  f.app.fail_requests("no display");
  auto failed = f.call("open_print_preview", {{"html", "<title>T</title>"}});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Couldn't open print window: no display");
  auto kept = f.call("get_print_job");
  ASSERT_TRUE(kept);
  EXPECT_EQ((*kept)["title"], "T");
  f.app.fail_requests(std::nullopt);
  auto next = f.call("open_print_preview", {{"html", "x"}});
  EXPECT_EQ((*next)["id"].get<uint64_t>(), (*kept)["id"].get<uint64_t>() + 1);
}

TEST_F(Preview, FilingAndPrintTrigger) {
  // Defaults: filing on, previews filed, the dialog opens by itself.
  auto filed = f.call("open_print_preview", {{"html", "<title>Invoice 12</title>"}, {"suggestedName", "  inv 12  "},
                                             {"activity", "invoices"}});
  ASSERT_TRUE(filed) << filed.error();
  ASSERT_FALSE((*filed)["saved"].is_null());
  EXPECT_EQ((*filed)["trigger_print"], true);
  EXPECT_EQ(f.app.events_named("vek:file-saved").size(), 1u);
  EXPECT_EQ(vek_test::read_file((*filed)["saved"]["path"].get<std::string>()), "<title>Invoice 12</title>");

  auto blank_name = f.call("open_print_preview", {{"html", "<title>Statement</title>"}, {"suggestedName", "   "}});
  ASSERT_TRUE(blank_name);
  EXPECT_THAT((*blank_name)["saved"]["filename"].get<std::string>(), HasSubstr("Statement"));

  auto preparing = f.call("open_print_preview", {{"html", "<title>Wait</title>"}, {"preparing", true}});
  ASSERT_TRUE(preparing);
  EXPECT_TRUE((*preparing)["saved"].is_null());
  EXPECT_EQ((*preparing)["trigger_print"], false);
  EXPECT_EQ((*preparing)["preparing"], true);

  auto no_trigger = f.call("open_print_preview", {{"html", "x"}, {"triggerPrint", false}});
  EXPECT_EQ((*no_trigger)["trigger_print"], false);

  // Filing of previews off and the dialog flag off.
  auto settings = vek_desktop_lib::filing::read_settings(*f.state);
  settings.save_prints = false;
  settings.auto_print_dialog = false;
  ASSERT_TRUE(vek_desktop_lib::filing::write_settings(*f.state, settings));
  f.app.clear_records();
  auto off = f.call("open_print_preview", {{"html", "<title>Off</title>"}});
  ASSERT_TRUE(off);
  EXPECT_TRUE((*off)["saved"].is_null());
  EXPECT_EQ((*off)["trigger_print"], false);
  EXPECT_TRUE(f.app.events_named("vek:file-saved").empty());
}

TEST_F(Preview, PrintWebview) {
  auto missing = f.call("print_webview");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Window 'print' isn't open.");
  EXPECT_EQ(f.call("print_webview", {{"label", "display"}}).error(), "Window 'display' isn't open.");
  f.app.add_window("print");
  f.app.clear_records();
  auto ok = f.call("print_webview", {{"label", nullptr}});
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_TRUE(ok->is_null());
  EXPECT_THAT(f.app.window_requests(), ElementsAre("print print"));
  f.app.fail_requests("no printers");
  EXPECT_EQ(f.call("print_webview").error(), "Couldn't open the system print dialog: no printers");
}

// ---- print_sale ----

struct SaleFixture : Preview {
  vek_core::db::SharedDb db;

  void SetUp() override { db = f.sign_in("Mama's Shop"); }

  void insert_sale(const std::string& client_ref, const std::optional<std::string>& receipt_no,
                   const std::string& label, const json& lines, const std::optional<std::string>& fiscal,
                   int64_t total, int64_t rounding, const std::string& business = "b1") {
    auto conn = db->lock();
    auto st = conn->prepare(
        "INSERT INTO sales (client_ref, business_id, provisional_no, receipt_no, money_location_id, "
        "money_location_label, customer_name, currency, total_minor, tendered_minor, lines_json, fiscal_json, "
        "created_at, rounding_minor) VALUES (?1, ?2, 'P-0003', ?3, 'loc1', ?4, 'Amina', 'UGX', ?5, NULL, ?6, ?7, ?8, ?9)");
    ASSERT_TRUE(st) << st.error().text();
    st->bind(1, client_ref).bind(2, business).bind(3, receipt_no).bind(4, label).bind(5, total)
        .bind(6, lines.dump()).bind(7, fiscal).bind(8, vek_core::now_utc()).bind(9, rounding);
    auto ran = st->run();
    ASSERT_TRUE(ran) << ran.error().text();
  }

  void store_settings(const json& settings) {
    auto conn = db->lock();
    ASSERT_TRUE(vek_core::db::set_meta(*conn, "device:printer", settings.dump()));
  }
};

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
  EXPECT_EQ(out[0].qty, 1500.0);

  SaleLine changed = line(1, std::nullopt, std::nullopt);
  changed.note = "no sugar";
  changed.original_unit_price_minor = 150050;
  EXPECT_EQ(receipt_lines_from_sale({changed}, "KES")[0].name, "Rice - no sugar (was 1,500.50)");
  EXPECT_EQ(receipt_lines_from_sale({changed}, "UGX")[0].name, "Rice - no sugar (was 150,050)");
}

TEST(SaleFiscal, OnlyStringMembers) {
  EXPECT_EQ(fiscal_from_sale(json(nullptr)), std::nullopt);
  auto f = fiscal_from_sale(json::parse(R"({"fiscal_number":123,"antifake_code":"AF","status":null,"qr_code":"Q"})"));
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->fiscal_number, std::nullopt);
  EXPECT_EQ(f->antifake_code, "AF");
  EXPECT_EQ(f->status, std::nullopt);
  EXPECT_EQ(f->qr, "Q");
  auto odd = fiscal_from_sale(json::array());
  ASSERT_TRUE(odd.has_value());
  EXPECT_EQ(odd->fiscal_number, std::nullopt);
  EXPECT_EQ(odd->qr, std::nullopt);
}

TEST_F(SaleFixture, SessionBusinessAndSaleChecks) {
  insert_sale("dsk-other", std::nullopt, "Cash", kLines, std::nullopt, 7500, 0, "b2");
  EXPECT_EQ(f.call("print_sale", {{"clientRef", "dsk-other"}, {"printedAt", "t"}}).error(),
            "That sale isn't on this till.");
  EXPECT_EQ(f.call("print_sale", {{"clientRef", "dsk-none"}, {"printedAt", "t"}}).error(),
            "That sale isn't on this till.");
  EXPECT_EQ(f.call("print_sale", {{"clientRef", "x"}}).error(),
            "invalid args `printedAt` for command `print_sale`: command print_sale missing required key printedAt");
  f.sign_out();
  EXPECT_EQ(f.call("print_sale", {{"clientRef", "x"}, {"printedAt", "t"}}).error(), "You're signed out.");
  f.sign_in(std::nullopt);
  EXPECT_EQ(f.call("print_sale", {{"clientRef", "x"}, {"printedAt", "t"}}).error(), "Pick a business first.");
}

TEST_F(SaleFixture, PrinterRoadUsesTheStoredSettings) {
  insert_sale("dsk-1", "R-100", "Cash", kLines, R"({"fiscal_number":"FDN9","qr_code":"https://q"})", 7500, 50);
  LoopbackPrinter printer;
  store_settings({{"target", printer.target()}, {"paper", "mm80"}, {"kick_drawer", true}, {"header", " Mama "},
                  {"footer", "Asante"}, {"auto_print", true}});
  auto reply = f.call("print_sale", {{"clientRef", "dsk-1"}, {"printedAt", "01/05 10:20"}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_TRUE(reply->is_null());

  documents::Receipt want;
  want.receipt_no = "R-100";
  want.printed_at = "01/05 10:20";
  want.customer_name = "Amina";
  want.currency = "UGX";
  want.lines = {{"Sugar", 2, std::nullopt, 3000}, {"Rice - long grain (was 4)", 1500, "1.5 kg", 4500}};
  want.total_minor = 7500;
  want.fiscal = documents::Fiscal{"FDN9", std::nullopt, std::nullopt, "https://q"};
  want.rounding_minor = 50;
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
    json open_drawer;
    bool kick_setting;
    std::optional<std::string> footer_want;
    bool kick_want;
  };
  const std::vector<Case> cases = {
      {"dsk-2", "Asante", nullptr, false, "NOT PAID - ON ACCOUNT. Asante", false},
      {"dsk-2", nullptr, false, true, "NOT PAID - ON ACCOUNT. ", false},
      {"dsk-3", "Asante", true, false, "Asante", true},
      {"dsk-3", nullptr, nullptr, true, std::nullopt, true},
  };
  for (const Case& c : cases) {
    LoopbackPrinter printer;
    store_settings({{"target", printer.target()}, {"kick_drawer", c.kick_setting}, {"footer", c.footer}});
    json args = {{"clientRef", c.ref}, {"printedAt", "t"}};
    if (!c.open_drawer.is_null()) args["openDrawer"] = c.open_drawer;
    ASSERT_TRUE(f.call("print_sale", args)) << c.ref;
    documents::Receipt want;
    want.receipt_no = "P-0003";
    want.printed_at = "t";
    want.customer_name = "Amina";
    want.currency = "UGX";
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
  for (const char* stored : {"", R"({"paper":"mm70","target":{"kind":"cups","queue":"Q"}})", R"({"auto_print":true})"}) {
    if (*stored != '\0') {
      auto conn = db->lock();
      ASSERT_TRUE(vek_core::db::set_meta(*conn, "device:printer", std::string(stored)));
    }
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
    EXPECT_THAT((*job)["html"].get<std::string>(), HasSubstr("Mama&#39;s Shop"));
    ASSERT_FALSE((*job)["saved"].is_null());
    EXPECT_EQ((*job)["saved"]["activity"], "receipts");
    EXPECT_THAT((*job)["saved"]["filename"].get<std::string>(), HasSubstr("Receipt-P-0003"));
  }
  // Each preview files another copy.
  EXPECT_EQ(files_under(f.default_root()).size(), 3u);
}

// ---- print_shift_report ----

const json kReport = json::parse(R"({"kind":"z","currency":"UGX","printed_at":"2024-05-01 18:00","opened_at":"08:00",
  "sales_count":3,"gross_minor":9000,"opening_float_minor":0,"expected_cash_minor":9000})");

TEST_F(Preview, ShiftReportPreviewIsFiledOnce) {
  auto reply = f.call("print_shift_report", {{"report", kReport}, {"target", nullptr}, {"paper", "mm80"}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_TRUE(reply->is_null());
  ASSERT_EQ(created().size(), 1u);
  EXPECT_EQ(created()[0].title, "VEK Desktop \u00b7 Z Report \u00b7 2024-05-01 18:00");
  EXPECT_EQ(created()[0].width, 520);
  EXPECT_EQ(created()[0].height, 780);
  auto job = f.call("get_print_job");
  EXPECT_TRUE((*job)["saved"].is_null());
  EXPECT_EQ((*job)["trigger_print"], true);
  const auto files = files_under(f.default_root());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_THAT(files[0], HasSubstr("z-report-" + vek_core::now_utc().substr(0, 10)));
  auto saved = f.app.events_named("vek:file-saved");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].payload["activity"], "shifts");
  EXPECT_EQ(vek_test::read_file(f.default_root() / files[0]), (*job)["html"].get<std::string>());
}

TEST_F(Preview, ShiftReportOnThePrinterAfterFiling) {
  LoopbackPrinter printer;
  json report = kReport;
  report["kind"] = "X";
  ASSERT_TRUE(f.call("print_shift_report", {{"report", report}, {"target", printer.target()}}));
  EXPECT_EQ(printer.received(),
            documents::build_shift_report(documents::read_shift_report(report).value(), escpos::Paper::Mm58));
  EXPECT_TRUE(f.app.window_requests().empty());
  const auto files = files_under(f.default_root());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_THAT(files[0], HasSubstr("x-report-"));

  // Filing of shift reports off: nothing filed, the print still happens; an
  // unreachable printer is reported after filing.
  auto settings = vek_desktop_lib::filing::read_settings(*f.state);
  settings.save_shift_reports = false;
  ASSERT_TRUE(vek_desktop_lib::filing::write_settings(*f.state, settings));
  f.app.clear_records();
  auto refused = f.call("print_shift_report", {{"report", report}, {"target", {{"kind", "device"}, {"path", "/dev/sda"}}}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "/dev/sda isn't a printer port");
  EXPECT_EQ(files_under(f.default_root()).size(), 1u);
  EXPECT_TRUE(f.app.events_named("vek:file-saved").empty());
}

}  // namespace
