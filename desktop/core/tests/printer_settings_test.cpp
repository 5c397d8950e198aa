/*
 * Feeds stored settings JSON to parse_printer_settings and printer_settings_or_default and checks
 * both sides of the contract. The first reports an error for text it can't accept, the second
 * turns missing or unreadable text into a complete set of defaults. The defaults expected here are
 * no target, Mm58 paper, no drawer kick and no header or footer.
 */
#include "vek_core/print/printer_settings.h"

#include <gtest/gtest.h>

namespace {

using namespace vek_core::print;
using escpos::Paper;

TEST(PrinterSettings, StoredFormsAndDefaults) {
  auto full = parse_printer_settings(
      R"({"auto_print":true,"footer":"Asante","header":null,"kick_drawer":true,"paper":"mm80",
          "target":{"host":"192.168.1.50","kind":"network","port":9100}})");
  ASSERT_TRUE(full.has_value()) << full.error();
  EXPECT_EQ(full->target, transport::Target(transport::Network{"192.168.1.50", 9100}));
  EXPECT_EQ(full->paper, Paper::Mm80);
  EXPECT_TRUE(full->kick_drawer);
  EXPECT_EQ(full->header, std::nullopt);
  EXPECT_EQ(full->footer, "Asante");

  // A member left out is not an error, so an object with nothing but auto_print parses and leaves
  // the fields checked here at their defaults.
  auto only_unknown = parse_printer_settings(R"({"auto_print":true})");
  ASSERT_TRUE(only_unknown.has_value());
  EXPECT_EQ(only_unknown->target, std::nullopt);
  EXPECT_EQ(only_unknown->paper, Paper::Mm58);
  EXPECT_FALSE(only_unknown->kick_drawer);

  // An explicit null target means the same as no target, although null is refused for paper and
  // kick_drawer below.
  EXPECT_EQ(parse_printer_settings(R"({"target":null})")->target, std::nullopt);
}

TEST(PrinterSettings, UnreadableValuesFallBackToDefaults) {
  // One bad member spoils the whole text. The first entry has a well-formed cups target, yet its
  // paper value mm70 makes the parse fail and the target is dropped too. A repeated key and a
  // top-level array are refused as well.
  const char* unreadable[] = {
      R"({"paper":"mm70","target":{"kind":"cups","queue":"Office"}})",
      R"({"paper":null})",
      R"({"kick_drawer":null})",
      R"({"kick_drawer":"yes"})",
      R"({"header":5})",
      R"({"target":{"kind":"usb"}})",
      R"({"target":{"kind":"network","host":"h","port":null}})",
      R"({"footer":"a","footer":"b"})",
      R"(["mm58"])",
      R"(not json)",
  };
  for (const char* text : unreadable) {
    EXPECT_FALSE(parse_printer_settings(text).has_value()) << text;
    const PrinterSettings s = printer_settings_or_default(std::string(text));
    EXPECT_EQ(s.target, std::nullopt) << text;
    EXPECT_EQ(s.paper, Paper::Mm58) << text;
    EXPECT_FALSE(s.kick_drawer) << text;
    EXPECT_EQ(s.header, std::nullopt) << text;
    EXPECT_EQ(s.footer, std::nullopt) << text;
  }
  // With no stored text at all the defaults apply, while readable text passes through with its
  // target intact.
  EXPECT_EQ(printer_settings_or_default(std::nullopt).target, std::nullopt);
  EXPECT_EQ(printer_settings_or_default(std::string(R"({"target":{"kind":"cups","queue":"Q"}})")).target,
            transport::Target(transport::Cups{"Q"}));
}

}  // namespace
