/*
 * Checks the readers and writers of the account records on JSON text alone, with no server. Text
 * goes through parse_strict, then a read function that gives a record or an error message, and
 * some records are written back with to_json and dump_ordered to fix field order and nulls. Error
 * texts are part of what is checked, so rewording one breaks these tests.
 */
#include "vek_core/api_records.h"

#include <gtest/gtest.h>

namespace {

using namespace vek_core::api;
using vek_core::json::dump_ordered;
using vek_core::json::parse_strict;

// Left without its closing brace on purpose, so that a test can append more fields; whoever uses
// it must add the brace.
const char* kBusiness =
    R"({"id":"b1","name":"Duka","business_type":"retail","country_code":"UG","base_currency":"UGX","timezone":"Africa/Kampala","membership_role":"owner")";

TEST(AccountRecords, SessionWithAndWithoutActiveBusiness) {
  for (const char* text : {R"({"user":{"id":"u1"},"active_business":null})", R"({"user":{"id":"u1"}})"}) {
    auto s = read_session(*parse_strict(text));
    ASSERT_TRUE(s) << s.error();
    EXPECT_FALSE(s->active_business.has_value());
  }
  // The first added brace closes the business and the second the session.
  auto s = read_session(*parse_strict(std::string(R"({"user":{"id":"u1"},"active_business":)") + kBusiness + "}}"));
  ASSERT_TRUE(s) << s.error();
  ASSERT_TRUE(s->active_business);
  EXPECT_TRUE(s->active_business->modules.empty());
  // The missing modules come back as an empty list and the user's missing optional fields as null.
  // Fields keep the record's order, not the alphabet's.
  EXPECT_EQ(dump_ordered(to_json(*s)),
            R"({"user":{"id":"u1","email":null,"phone_number":null,"display_name":null},"active_business":{"id":"b1","name":"Duka","business_type":"retail","country_code":"UG","base_currency":"UGX","timezone":"Africa/Kampala","membership_role":"owner","modules":[]}})");
}

TEST(AccountRecords, RefusedAnswers) {
  struct Case { std::string text; const char* want; };
  const Case cases[] = {
      {std::string(kBusiness) + R"(,"modules":null})", "invalid type: null, expected a list of strings"},
      {std::string(kBusiness) + R"(,"modules":["pos",1]})", "invalid type: an integer, expected a list of strings"},
      {std::string(kBusiness) + R"(,"name":"again"})", "duplicate field `name`"},
      {"[]", "invalid type: a list, expected struct ActiveBusiness"},
  };
  for (const Case& c : cases) {
    auto parsed = parse_strict(c.text);
    // The refusal may come from either stage, the parser or the reader, so whichever error appears
    // is kept. The search below then looks for the wanted words anywhere in it.
    std::string error = parsed ? read_active_business(*parsed).error() : parsed.error();
    EXPECT_NE(error.find(c.want), std::string::npos) << c.text << " -> " << error;
  }
  auto user = read_user(*parse_strict(R"({"id":42})"));
  ASSERT_FALSE(user);
  EXPECT_EQ(user.error(), "invalid type: an integer, expected a string");
  // A value of the wrong shape is named by the struct expected, while a wrong field above is named
  // by its type.
  user = read_user(*parse_strict("5"));
  ASSERT_FALSE(user);
  EXPECT_EQ(user.error(), "invalid type: an integer, expected struct User");
  auto login = read_login_out(*parse_strict(R"({"user":{"id":"u"}})"));
  ASSERT_FALSE(login);
  EXPECT_EQ(login.error(), "missing field `access_token`");
}

TEST(AccountRecords, UserOptionalsWrittenAsNull) {
  // Unknown fields are ignored on reading and are gone when the record is written.
  auto u = read_user(*parse_strict(R"({"id":"u1","extra":true})"));
  ASSERT_TRUE(u);
  EXPECT_EQ(dump_ordered(to_json(*u)), R"({"id":"u1","email":null,"phone_number":null,"display_name":null})");
}

TEST(AccountRecords, PageOfBusinessSummaries) {
  // A page without "items" is as good as an empty one, even where "total" says 3.
  for (const char* empty : {R"({"items":[]})", "{}", R"({"total":3})"}) {
    auto p = read_page(*parse_strict(empty));
    ASSERT_TRUE(p) << empty;
    EXPECT_TRUE(p->items.empty());
  }
  auto p = read_page(*parse_strict(R"({"items":[{"id":"b2","name":"Z"},{"id":"b1","name":"A","base_currency":"KES"}]})"));
  ASSERT_TRUE(p);
  ASSERT_EQ(p->items.size(), 2u);
  EXPECT_EQ(p->items[0].id, "b2");
  EXPECT_FALSE(p->items[0].base_currency);
  EXPECT_EQ(dump_ordered(to_json(p->items[1])), R"({"id":"b1","name":"A","base_currency":"KES","membership_role":null})");
  // One bad entry fails the whole page; it is not skipped.
  auto bad = read_page(*parse_strict(R"({"items":[{"id":"b2"}]})"));
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "missing field `name`");
}

}  // namespace
