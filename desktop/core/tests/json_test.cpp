/*
 * Checks the JSON layer in both directions. parse_strict refuses a field repeated within one
 * object and integers past the signed 64-bit range, while parse_value takes both; either one
 * answers a value or an error text. The dump tests pin exact bytes, because Json is written with
 * sorted keys and OrderedJson in insertion order. RecordReader is read field by field, and its
 * verdict is collected at the end through finish().
 */
#include "vek_core/json.h"

#include <gtest/gtest.h>

namespace {

using namespace vek_core::json;

TEST(StrictJson, RefusesWhatLenientParsersKeep) {
  struct Case { const char* text; const char* error_part; };
  // 9223372036854775808 is INT64_MAX + 1, the nearest value above the range. \xC3 opens a two-byte
  // UTF-8 character that the closing quote cuts short.
  const Case cases[] = {
      {R"({"a":1,"a":2})", "duplicate field `a`"},
      {R"({"x":{"b":1,"b":1}})", "duplicate field `b`"},
      {R"({"n":9223372036854775808})", "does not fit"},
      {R"([100000000000000000000000])", "does not fit"},
      {R"({"a":1} x)", "parse error"},
      {"", "parse error"},
      {"{\"s\":\"\xC3\"}", "parse error"},
  };
  for (const Case& c : cases) {
    auto got = parse_strict(c.text);
    ASSERT_FALSE(got) << c.text;
    EXPECT_NE(got.error().find(c.error_part), std::string::npos) << c.text << " -> " << got.error();
  }
}

TEST(StrictJson, AcceptsTheLimitsAndKeepsValues) {
  // "a" appears in two sibling objects here, which is no duplicate: names are compared within one
  // object only.
  auto got = parse_strict(R"({"max":9223372036854775807,"min":-9223372036854775808,"f":1.5e3,"l":[1,"a",null],"same":{"a":1},"other":{"a":2}})");
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ((*got)["max"].get<int64_t>(), INT64_MAX);
  EXPECT_EQ((*got)["min"].get<int64_t>(), INT64_MIN);
  EXPECT_DOUBLE_EQ((*got)["f"].get<double>(), 1500.0);
  EXPECT_EQ((*got)["l"].size(), 3u);
}

TEST(JsonText, SortedAtEveryDepthAndOrderedRecords) {
  Json v = *parse_strict(R"({"b":{"z":1,"a":[{"y":1,"x":2}]},"a":null})");
  EXPECT_EQ(dump_sorted(v), R"({"a":null,"b":{"a":[{"x":2,"y":1}],"z":1}})");
  OrderedJson r = OrderedJson::object();
  r["z"] = 1;
  r["a"] = nullptr;
  EXPECT_EQ(dump_ordered(r), R"({"z":1,"a":null})");
  // 0xFF can't occur in UTF-8, so the dump puts U+FFFD (EF BF BD) in its place rather than
  // failing.
  Json bad = std::string("a\xFFz");
  EXPECT_EQ(dump_sorted(bad), "\"a\xEF\xBF\xBDz\"");
}

TEST(AnyJsonValue, KeepsWhatTheStrictReaderRefuses) {
  auto got = parse_value(R"({"a":1,"a":2,"big":18446744073709551615,"bigger":100000000000000000000000,"n":-1})");
  ASSERT_TRUE(got) << got.error();
  // The last of two equal fields wins.
  EXPECT_EQ((*got)["a"], 2);
  EXPECT_EQ((*got)["big"].get<uint64_t>(), UINT64_MAX);
  EXPECT_TRUE((*got)["bigger"].is_number_float());
  // Removed so that the expected text doesn't depend on how a float is printed.
  got->erase("bigger");
  EXPECT_EQ(dump_sorted(*got), R"({"a":2,"big":18446744073709551615,"n":-1})");
  for (const char* bad : {R"({"a":1} x)", "", "{\"s\":\"\xC3\"}", "{broken"}) {
    auto refused = parse_value(bad);
    ASSERT_FALSE(refused) << bad;
    EXPECT_NE(refused.error().find("parse error"), std::string::npos) << refused.error();
    EXPECT_EQ(refused.error().find("[json.exception"), std::string::npos) << refused.error();
  }
}

TEST(RecordReader, KeepsTheFirstFailureAndNamesTheRecord) {
  Json v = *parse_strict(R"({"id":5,"name":null})");
  RecordReader r(v, "struct Thing");
  // A wrong type answers an empty string and reading goes on; the null name that follows must not
  // replace this first error.
  EXPECT_EQ(r.text("id"), "");
  r.text("name");
  auto done = r.finish();
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "invalid type: an integer, expected a string");

  RecordReader missing(v, "struct Thing");
  missing.int64("count");
  EXPECT_EQ(missing.finish().error(), "missing field `count`");

  Json list = Json::array();
  RecordReader not_object(list, "struct Thing");
  EXPECT_EQ(not_object.finish().error(), "invalid type: a list, expected struct Thing");
}

}  // namespace
