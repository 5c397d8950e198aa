#include <png.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "loopback_printer.h"
#include "support/filing_fixture.h"
#include "vek_core/print/documents.h"
#include "vek_core/print/escpos.h"
#include "vek_desktop_lib/print.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Bytes = std::vector<uint8_t>;
using vek_test::LoopbackPrinter;
namespace documents = vek_core::print::documents;
namespace escpos = vek_core::print::escpos;
using ::testing::StartsWith;

bool contains(const Bytes& haystack, const std::string& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

bool has_kick(const Bytes& b) {
  const std::string kick(escpos::DRAWER_KICK.begin(), escpos::DRAWER_KICK.end());
  return contains(b, kick);
}

// The smallest receipt shared by the tests; the amounts are whole shillings, so 3000 prints as
// 3,000.
const json kReceipt = json::parse(R"({"receipt_no":"P-0007","printed_at":"2024-05-01 10:20","currency":"UGX",
  "lines":[{"name":"Sugar","qty":2,"total":3000}],"total_minor":3000})");

// Reads the shared JSON with the library's reader, giving the expected side the same record the
// command should build. value() throws if the JSON ever stops being readable.
documents::Receipt receipt_record() { return documents::read_receipt(kReceipt).value(); }

// Write callback for libpng, which hands over the file in pieces; the io pointer is the vector
// given to png_set_write_fn.
void append_png(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// An 8-bit grey PNG, all black.
Bytes black_png(uint32_t w, uint32_t h) {
  // This vector must outlive the write struct, which keeps a pointer to it.
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, append_png, nullptr);
  // libpng needs the header set before png_write_info, and the rows come after that.
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One byte per pixel at 8-bit grey, with 0 as black; the same row is written h times.
  Bytes row(w, 0);
  for (uint32_t y = 0; y < h; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// GoogleTest builds a new fixture for each test, so settings, windows and filed documents don't
// carry over.
struct PrintCommands : ::testing::Test {
  vek_test::FilingFixture f;
};

TEST_F(PrintCommands, OpenDrawerSendsOnlyTheKick) {
  LoopbackPrinter printer;
  auto reply = f.call("open_drawer", {{"target", printer.target()}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_TRUE(reply->is_null());
  // Compares the whole stream, so an added initialise or cut command would fail the test.
  EXPECT_EQ(printer.received(), Bytes(escpos::DRAWER_KICK.begin(), escpos::DRAWER_KICK.end()));
}

TEST_F(PrintCommands, ArgumentErrorsComeBeforeAnythingIsSent) {
  json huge_total = kReceipt;
  // This is 2^64 - 1. It parses as an unsigned JSON number but is above the signed 64-bit maximum
  // of 9223372036854775807, so the receipt reader has to refuse it instead of wrapping to -1.
  huge_total["total_minor"] = json::parse("18446744073709551615");
  struct Case {
    const char* command;
    json args;
    std::string error;
  };
  // Each row breaks one argument and keeps the others it gives well formed, so the error must name
  // that argument. Top-level arguments are in camel case (printedAt), while fields inside a
  // document keep their underscores (printed_at).
  const std::vector<Case> cases = {
      {"open_drawer", json::object(), "invalid args `target` for command `open_drawer`: command open_drawer missing required key target"},
      {"open_drawer", {{"target", {{"kind", "usb"}}}},
       "invalid args `target` for command `open_drawer`: unknown variant `usb`, expected one of `network`, `device`, `cups`"},
      {"print_receipt", {{"target", {{"kind", "cups"}, {"queue", "Q"}}}},
       "invalid args `receipt` for command `print_receipt`: command print_receipt missing required key receipt"},
      {"print_receipt", {{"receipt", kReceipt}, {"target", {{"kind", "cups"}, {"queue", "Q"}}}, {"options", {{"paper", "mm70"}}}},
       "invalid args `options` for command `print_receipt`: unknown variant `mm70`, expected `mm58` or `mm80`"},
      {"print_docket", {{"docket", {{"station", "bar"}}}, {"target", {{"kind", "cups"}, {"queue", "Q"}}}},
       "invalid args `docket` for command `print_docket`: missing field `printed_at`"},
      {"print_test_page", {{"target", {{"kind", "cups"}, {"queue", "Q"}}}, {"label", "x"}},
       "invalid args `printedAt` for command `print_test_page`: command print_test_page missing required key printedAt"},
      {"print_shift_report", {{"report", {{"currency", "UGX"}}}},
       "invalid args `report` for command `print_shift_report`: missing field `kind`"},
      {"print_receipt", {{"receipt", huge_total}, {"target", {{"kind", "cups"}, {"queue", "Q"}}}},
       "invalid args `receipt` for command `print_receipt`: invalid value: integer `18446744073709551615`, expected a "
       "signed 64-bit integer"},
  };
  for (const Case& c : cases) {
    auto reply = f.call(c.command, c.args);
    ASSERT_FALSE(reply) << c.command;
    EXPECT_EQ(reply.error(), c.error);
  }
  // A refused call may not leave traces: no window was asked for and the filing folder wasn't even
  // created.
  EXPECT_TRUE(f.app.window_requests().empty());
  EXPECT_FALSE(std::filesystem::exists(f.default_root()));
}

TEST_F(PrintCommands, ReceiptDefaultsLogoAndOptions) {
  {
    // Not a PNG: printed without a logo, 58 mm, default texts, no kick.
    LoopbackPrinter printer;
    // Three bytes that can't be a PNG: the bad logo is dropped and the receipt still prints.
    auto reply = f.call("print_receipt", {{"receipt", kReceipt}, {"target", printer.target()}, {"logoPng", {1, 2, 3}}});
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(printer.received(), documents::build_receipt(receipt_record(), {}, std::nullopt, escpos::Paper::Mm58, false));
  }
  {
    LoopbackPrinter printer;
    json args = {{"receipt", kReceipt}, {"target", printer.target()}, {"options", {{"paper", "mm80"}}},
                 {"template", {{"header", "Duka"}, {"footer", nullptr}}}};
    Bytes png = black_png(100, 50);
    // The vector becomes a JSON array of numbers, the same form as the short list above.
    args["logoPng"] = png;
    ASSERT_TRUE(f.call("print_receipt", args));
    const Bytes got = printer.received();
    // Init, centre, then a 384-dot (48-byte) raster of 192 rows.
    ASSERT_GE(got.size(), 13u);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 13),
              (Bytes{0x1B, 0x40, 0x1B, 0x61, 0x01, 0x1D, 0x76, 0x30, 0x00, 0x30, 0x00, 0xC0, 0x00}));
    EXPECT_TRUE(contains(got, "Duka"));
    // 9 characters, 34 spaces and 5 characters fill the 48 columns of 80 mm paper, with the amount
    // at the right edge.
    EXPECT_TRUE(contains(got, "TOTAL UGX" + std::string(34, ' ') + "3,000"));
    EXPECT_FALSE(has_kick(got));
  }
  {
    LoopbackPrinter printer;
    // Options may be given in part: only the kick is set, and the paper stays at 58 mm.
    ASSERT_TRUE(f.call("print_receipt", {{"receipt", kReceipt}, {"target", printer.target()},
                                         {"options", {{"kick_drawer", true}}}}));
    EXPECT_EQ(printer.received(), documents::build_receipt(receipt_record(), {}, std::nullopt, escpos::Paper::Mm58, true));
  }
}

TEST_F(PrintCommands, TestPageAndDocket) {
  {
    LoopbackPrinter printer;
    // Paper and kick are left out, so the page must match the 58 mm one without a kick.
    ASSERT_TRUE(f.call("print_test_page", {{"target", printer.target()}, {"label", "Counter"}, {"printedAt", "t"}}));
    EXPECT_EQ(printer.received(), documents::build_test_page(escpos::Paper::Mm58, "Counter", "t", false));
  }
  {
    LoopbackPrinter printer;
    ASSERT_TRUE(f.call("print_test_page", {{"target", printer.target()}, {"label", "Counter"}, {"printedAt", "t"},
                                           {"paper", "mm80"}, {"kickDrawer", true}}));
    EXPECT_EQ(printer.received(), documents::build_test_page(escpos::Paper::Mm80, "Counter", "t", true));
  }
  {
    LoopbackPrinter printer;
    const json docket = {{"station", "kitchen"}, {"printed_at", "t"}, {"lines", {{{"name", "Chips"}, {"qty", 2}}}}};
    // A null paper counts as left out, so the docket is built for 58 mm.
    ASSERT_TRUE(f.call("print_docket", {{"docket", docket}, {"target", printer.target()}, {"paper", nullptr}}));
    const Bytes got = printer.received();
    EXPECT_EQ(got, documents::build_docket(documents::read_docket(docket).value(), escpos::Paper::Mm58));
    EXPECT_FALSE(has_kick(got));
  }
}

// Each target is well formed as an argument but is turned down by the printing side, whose text
// must arrive unchanged.
TEST_F(PrintCommands, TransportErrorsReachTheCaller) {
  auto queue = f.call("open_drawer", {{"target", {{"kind", "cups"}, {"queue", "-x"}}}});
  ASSERT_FALSE(queue);
  EXPECT_EQ(queue.error(), "-x isn't a valid printer queue name");
  auto port = f.call("open_drawer", {{"target", {{"kind", "device"}, {"path", "/dev/sda"}}}});
  EXPECT_EQ(port.error(), "/dev/sda isn't a printer port");
  // A host of blanks only counts as empty.
  auto empty = f.call("print_test_page", {{"target", {{"kind", "network"}, {"host", "  "}}}, {"label", "x"}, {"printedAt", "t"}});
  EXPECT_EQ(empty.error(), "printer address is empty");
}

TEST_F(PrintCommands, ListPrintersFollowsLpstat) {
  vek_test::TempDir bin;
  // Copied into a string now, because the pointer from getenv may not survive the setenv below.
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // PATH will hold only this folder, which is enough: the shell is named by its full path and
  // printf is built into it. Of the three lines, Kitchen is expected trimmed and Front Desk
  // dropped, as a queue name has no blanks inside.
  vek_test::write_file(bin / "lpstat", "#!/bin/sh\nprintf 'Office_Laser\\n  Kitchen  \\nFront Desk\\n'\n");
  std::filesystem::permissions(bin / "lpstat", std::filesystem::perms::owner_all);
  ::setenv("PATH", bin.path().c_str(), 1);
  auto listed = f.call("list_printers");
  // With the script gone there is no lpstat on PATH, and the command should answer with an empty
  // list, not an error.
  std::filesystem::remove(bin / "lpstat");
  auto none = f.call("list_printers");
  ::setenv("PATH", old_path.c_str(), 1);
  // The checks wait until PATH is restored, because a failed ASSERT leaves the test at once and
  // later tests would inherit the changed PATH.
  ASSERT_TRUE(listed);
  EXPECT_EQ(*listed, nlohmann::ordered_json::parse(R"(["Office_Laser","Kitchen"])"));
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, nlohmann::ordered_json::array());
}

}  // namespace
