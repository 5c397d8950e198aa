/*
 * Checks the print preview from the title it shows to the window it opens, the job it keeps and
 * the copy it files. The commands run against a fake app that records window requests and events,
 * so the tests compare what was asked for and no real window opens. A job goes to a new window or
 * is sent to the open one as an event, and get_print_job returns the latest. Because records pile
 * up within a test, they are cleared before a step that counts them again. Shift reports use the
 * same preview when no printer is given.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "loopback_printer.h"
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
using vek_test::LoopbackPrinter;
namespace documents = vek_core::print::documents;
namespace escpos = vek_core::print::escpos;
namespace fs = std::filesystem;
using vek_desktop_lib::print::resolve_title;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using vek_test::files_under;

struct Preview : ::testing::Test {
  vek_test::FilingFixture f;

  // Holds the windows created since the last clear_records, so index 0 is the first one after that
  // point.
  std::vector<vek_desktop_lib::WindowSpec> created() { return f.app.created_windows(); }
};

TEST(PreviewTitle, Resolution) {
  // Each row is the given title, the page and the expected result. A given title wins once
  // trimmed, unless it is blank. Otherwise the first plain title element counts, in any letter
  // case; one with attributes or no end tag gives the default. A no-break space is trimmed like
  // other blanks.  &amp; is decoded ahead of the rest, so &amp;lt; becomes &lt; and then <, while
  // &nbsp; stays as written.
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
  // The reply keeps its keys in the order they were added, and the test fixes that order as well
  // as the names.
  for (const auto& [k, v] : first->items()) keys.push_back(k);
  EXPECT_THAT(keys, ElementsAre("id", "title", "html", "preparing", "trigger_print", "saved"));
  ASSERT_EQ(created().size(), 1u);
  EXPECT_EQ(created()[0].label, "print");
  EXPECT_EQ(created()[0].route, "/print");
  EXPECT_EQ(created()[0].title, "VEK Desktop \u00b7 Fish & Chips");
  // The requested 200 by 300 is raised to the smallest opening size, 440 by 520. The window's own
  // minimum, 420 by 480, is a separate and lower limit for later resizing.
  EXPECT_EQ(created()[0].width, 440);
  EXPECT_EQ(created()[0].height, 520);
  EXPECT_EQ(created()[0].min_width, 420);
  EXPECT_EQ(created()[0].min_height, 480);
  // A new window gets no event; its job is there to be fetched with get_print_job.
  EXPECT_TRUE(f.app.events_named("print:job").empty());

  f.app.clear_records();
  // The print window is still open, so this job goes into it.
  auto second = f.call("open_print_preview", {{"html", "<p>x</p>"}, {"title", "Second"}, {"width", 5000}});
  ASSERT_TRUE(second) << second.error();
  // Ids rise by one per job.
  EXPECT_EQ((*second)["id"].get<uint64_t>(), (*first)["id"].get<uint64_t>() + 1);
  EXPECT_TRUE(created().empty());
  // The exact list also shows that the width of 5000 was ignored, since no resize was asked for.
  EXPECT_THAT(f.app.window_requests(), ElementsAre("title print VEK Desktop \u00b7 Second", "show print",
                                                   "unminimize print", "focus print"));
  auto sent = f.app.events_named("print:job");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].label, "print");
  EXPECT_EQ(sent[0].payload, *second);

  auto job = f.call("get_print_job");
  ASSERT_TRUE(job);
  EXPECT_EQ(*job, *second);
  // Reading the job doesn't use it up; a second read gives the same one.
  EXPECT_EQ(*f.call("get_print_job"), *second);

  // After the window closes the next job opens a new one at its own size.
  f.app.remove_window("print");
  f.app.clear_records();
  ASSERT_TRUE(f.call("open_print_preview", {{"html", "x"}, {"width", 5000}, {"height", 5000}}));
  ASSERT_EQ(created().size(), 1u);
  // The other end of the range: 5000 by 5000 is cut to 1400 by 1200.
  EXPECT_EQ(created()[0].width, 1400);
  EXPECT_EQ(created()[0].height, 1200);
  f.app.remove_window("print");
  f.app.clear_records();
  ASSERT_TRUE(f.call("open_print_preview", {{"html", "x"}}));
  // Without a requested size the window opens at 920 by 920.
  EXPECT_EQ(created()[0].width, 920);
  EXPECT_EQ(created()[0].height, 920);
}

TEST_F(Preview, NoJobBeforeTheFirstAndFailedWindowsKeepTheJob) {
  auto none = f.call("get_print_job");
  ASSERT_TRUE(none);
  // Before the first job the answer is a null value and not an error.
  EXPECT_TRUE(none->is_null());
  // Window requests fail with this text until it is set back to nullopt.
  f.app.fail_requests("no display");
  auto failed = f.call("open_print_preview", {{"html", "<title>T</title>"}});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Couldn't open print window: no display");
  auto kept = f.call("get_print_job");
  ASSERT_TRUE(kept);
  // The job is stored before the window is opened, so it outlives the failure and has used up its
  // id: the next job gets the following number.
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
  // The filed copy is the page exactly as it was passed in.
  EXPECT_EQ(vek_test::read_file((*filed)["saved"]["path"].get<std::string>()), "<title>Invoice 12</title>");

  // A name of blanks only counts as none, and the title supplies the file name.
  auto blank_name = f.call("open_print_preview", {{"html", "<title>Statement</title>"}, {"suggestedName", "   "}});
  ASSERT_TRUE(blank_name);
  EXPECT_THAT((*blank_name)["saved"]["filename"].get<std::string>(), HasSubstr("Statement"));

  // A page still being prepared is neither filed nor printed, although both settings are on.
  auto preparing = f.call("open_print_preview", {{"html", "<title>Wait</title>"}, {"preparing", true}});
  ASSERT_TRUE(preparing);
  EXPECT_TRUE((*preparing)["saved"].is_null());
  EXPECT_EQ((*preparing)["trigger_print"], false);
  EXPECT_EQ((*preparing)["preparing"], true);

  // The caller can turn the dialog off for one job while the setting stays on.
  auto no_trigger = f.call("open_print_preview", {{"html", "x"}, {"triggerPrint", false}});
  EXPECT_EQ((*no_trigger)["trigger_print"], false);

  // Filing of previews off and the dialog flag off.
  auto settings = vek_desktop_lib::filing::read_settings(*f.state);
  settings.save_prints = false;
  settings.auto_print_dialog = false;
  // Must be stored before the next call, which reads the settings from the state.
  ASSERT_TRUE(vek_desktop_lib::filing::write_settings(*f.state, settings));
  // The earlier previews left file-saved events that would spoil the empty check below.
  f.app.clear_records();
  auto off = f.call("open_print_preview", {{"html", "<title>Off</title>"}});
  ASSERT_TRUE(off);
  EXPECT_TRUE((*off)["saved"].is_null());
  // This call doesn't pass triggerPrint, so the setting alone keeps the dialog shut.
  EXPECT_EQ((*off)["trigger_print"], false);
  EXPECT_TRUE(f.app.events_named("vek:file-saved").empty());
}

TEST_F(Preview, PrintWebview) {
  // Without a label the command means the "print" window, and the null label below is treated the
  // same way.
  auto missing = f.call("print_webview");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Window 'print' isn't open.");
  EXPECT_EQ(f.call("print_webview", {{"label", "display"}}).error(), "Window 'display' isn't open.");
  f.app.add_window("print");
  f.app.clear_records();
  auto ok = f.call("print_webview", {{"label", nullptr}});
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_TRUE(ok->is_null());
  // A recorded request is the action followed by the window label, hence the doubled word.
  EXPECT_THAT(f.app.window_requests(), ElementsAre("print print"));
  // The window is open this time, so the failure comes from the dialog request and has its own
  // message.
  f.app.fail_requests("no printers");
  EXPECT_EQ(f.call("print_webview").error(), "Couldn't open the system print dialog: no printers");
}

// ---- print_shift_report ----

const json kReport = json::parse(R"({"kind":"z","currency":"UGX","printed_at":"2024-05-01 18:00","opened_at":"08:00",
  "sales_count":3,"gross_minor":9000,"opening_float_minor":0,"expected_cash_minor":9000})");

TEST_F(Preview, ShiftReportPreviewIsFiledOnce) {
  // A null target means no printer, so the report goes to the preview window.
  auto reply = f.call("print_shift_report", {{"report", kReport}, {"target", nullptr}, {"paper", "mm80"}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_TRUE(reply->is_null());
  ASSERT_EQ(created().size(), 1u);
  EXPECT_EQ(created()[0].title, "VEK Desktop \u00b7 Z Report \u00b7 2024-05-01 18:00");
  EXPECT_EQ(created()[0].width, 520);
  EXPECT_EQ(created()[0].height, 780);
  auto job = f.call("get_print_job");
  // The job itself isn't marked as saved, because the report is filed separately; filing the
  // preview as well would leave two files.
  EXPECT_TRUE((*job)["saved"].is_null());
  EXPECT_EQ((*job)["trigger_print"], true);
  const auto files = files_under(f.default_root());
  ASSERT_EQ(files.size(), 1u);
  // The file name carries the current UTC day, the first 10 characters of the timestamp, and not
  // the 2024-05-01 in the report.
  EXPECT_THAT(files[0], HasSubstr("z-report-" + vek_core::now_utc().substr(0, 10)));
  auto saved = f.app.events_named("vek:file-saved");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].payload["activity"], "shifts");
  // The filed page and the one in the preview must be the same HTML.
  EXPECT_EQ(vek_test::read_file(f.default_root() / files[0]), (*job)["html"].get<std::string>());
}

TEST_F(Preview, ShiftReportOnThePrinterAfterFiling) {
  LoopbackPrinter printer;
  json report = kReport;
  // The kind is read in either letter case: the shared report has a small z, this one a capital X,
  // and the file name below is in small letters.
  report["kind"] = "X";
  ASSERT_TRUE(f.call("print_shift_report", {{"report", report}, {"target", printer.target()}}));
  EXPECT_EQ(printer.received(),
            documents::build_shift_report(documents::read_shift_report(report).value(), escpos::Paper::Mm58));
  // With a printer given, no preview window is opened.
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
  // The error comes from the printer target, so switching filing off didn't stop the command
  // before its printing step.
  EXPECT_EQ(refused.error(), "/dev/sda isn't a printer port");
  // The one file is still that of the first report.
  EXPECT_EQ(files_under(f.default_root()).size(), 1u);
  EXPECT_TRUE(f.app.events_named("vek:file-saved").empty());
}

}  // namespace
