/*
 * Checks how `PageArgs` reads typed values out of a JSON object of arguments and words its
 * refusals. A reader's result has two layers: the outer one holds either an answer or the error
 * text, and the inner one is empty when the key is absent or null. That is why accepted values are
 * unwrapped twice. The command name given at construction appears in each error.
 */
#include "vek_platform/page_args.h"

#include <gtest/gtest.h>

namespace vek_platform {
namespace {

using nlohmann::json;

TEST(PageArgs, PixelsAreCheckedBeforeTheyBecomeInt) {
  // A null `error` means accepted but absent, a set `value` means accepted with that number, and
  // otherwise the call must be refused with exactly this text.
  struct Case {
    const char* args;
    std::optional<int> value;  // nothing = refused
    const char* error;
  } cases[] = {
      {R"({"width":800})", 800, ""},
      {R"({"width":799.6})", 800, ""},
      {R"({"width":1})", 1, ""},
      {R"({"width":32767})", 32767, ""},
      {R"({})", std::nullopt, nullptr},
      {R"({"width":null})", std::nullopt, nullptr},
      {R"({"width":1e300})", std::nullopt,
       "invalid args `width` for command `window:create`: invalid value: 1e+300, expected a number from 1 to 32767"},
      {R"({"width":-1e300})", std::nullopt,
       "invalid args `width` for command `window:create`: invalid value: -1e+300, expected a number from 1 to 32767"},
      {R"({"width":32768})", std::nullopt,
       "invalid args `width` for command `window:create`: invalid value: 32768, expected a number from 1 to 32767"},
      {R"({"width":0})", std::nullopt,
       "invalid args `width` for command `window:create`: invalid value: 0, expected a number from 1 to 32767"},
      {R"({"width":18446744073709551615})", std::nullopt,
       "invalid args `width` for command `window:create`: invalid value: 18446744073709551615, expected a number from 1 to 32767"},
      {R"({"width":"800"})", std::nullopt,
       "invalid args `width` for command `window:create`: invalid type: a string, expected a number"},
  };
  // 799.6 rounds to 800, while 1e300 has to be refused as a double, since converting it to int
  // first would be undefined. 18446744073709551615 is 2^64-1, which would turn into -1 if it were
  // narrowed before the range check.
  for (const auto& c : cases) {
    json args = json::parse(c.args);
    PageArgs a(args, "window:create");
    auto v = a.pixels("width", 1, 32767);
    // Tested first because rows for absent keys and rows for refusals both have an empty `value`.
    if (c.error == nullptr) {
      ASSERT_TRUE(v.has_value()) << c.args;
      EXPECT_FALSE(v->has_value()) << c.args;
    } else if (c.value) {
      ASSERT_TRUE(v.has_value()) << c.args << ": " << v.error();
      EXPECT_EQ(**v, *c.value) << c.args;
    } else {
      ASSERT_FALSE(v.has_value()) << c.args;
      EXPECT_EQ(v.error(), c.error);
    }
  }
}

TEST(PageArgs, NonFiniteAndNegativePositions) {
  // JSON has no NaN or infinity, but a value built natively may carry one.
  json args = {{"x", std::nan("")}, {"y", -32768}, {"z", -32769}};
  // Both bounds are inclusive: -32768 passes and -32769 does not. NaN compares false with either
  // bound, so a check that only looks for values below or above the range would let it through.
  PageArgs a(args, "window:set_position");
  EXPECT_FALSE(a.pixels("x", -32768, 32767).has_value());
  EXPECT_EQ(**a.pixels("y", -32768, 32767), -32768);
  EXPECT_FALSE(a.pixels("z", -32768, 32767).has_value());
}

TEST(PageArgs, WholeNumbers) {
  json args = json::parse(R"({"a":5000,"b":5000.0,"c":5000.5,"d":-1,"e":1e300,"f":18446744073709551615})");
  PageArgs a(args, "http:fetch");
  // Unlike `pixels`, `whole` does not round: 5000.0 counts as 5000, but 5000.5 is refused.
  EXPECT_EQ(**a.whole("a", 1, 600000), 5000);
  EXPECT_EQ(**a.whole("b", 1, 600000), 5000);
  EXPECT_EQ(a.whole("c", 1, 600000).error(),
            "invalid args `c` for command `http:fetch`: invalid value: 5000.5, expected a whole number from 1 to 600000");
  EXPECT_FALSE(a.whole("d", 1, 600000).has_value());
  EXPECT_FALSE(a.whole("e", 1, 600000).has_value());
  EXPECT_FALSE(a.whole("f", 1, 600000).has_value());
}

TEST(PageArgs, TypesAndMissing) {
  json args = json::parse(R"({"t":"x","b":true,"n":1})");
  PageArgs a(args, "window:set_title");
  EXPECT_EQ(**a.text("t"), "x");
  EXPECT_EQ(a.text("n").error(), "invalid args `n` for command `window:set_title`: invalid type: a number, expected a string");
  EXPECT_EQ(**a.boolean("b"), true);
  EXPECT_EQ(a.boolean("t").error(),
            "invalid args `t` for command `window:set_title`: invalid type: a string, expected a boolean");
  // `missing` only builds the message, for a caller that requires a key the readers reported as
  // absent.
  EXPECT_EQ(a.missing("value"),
            "invalid args `value` for command `window:set_title`: command window:set_title missing required key value");
  // A non-object argument reads as empty.
  json list = json::array({1});
  PageArgs l(list, "window:title");
  EXPECT_FALSE(l.text("label")->has_value());
}

}  // namespace
}  // namespace vek_platform
