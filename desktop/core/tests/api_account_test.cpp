/*
 * Runs the account calls of Api, from sign-in and session to listing and switching businesses,
 * against a FakeServer. Each test scripts its replies first, then makes the calls, and some then
 * read the recorded requests to check what was really sent. Replies pushed for one route are used
 * up in order, so the calls must follow the order of the pushes. The fixture sets the same client
 * identity before every test, which makes the repeated setting harmless although the first one
 * stays for the whole process.
 */
#include <gtest/gtest.h>

#include "fake_server.h"
#include "vek_core/api.h"

namespace {

using vek_core::api::Api;
using vek_core::api::ApiError;
using vek_core::json::Json;
using vek_test::FakeServer;
using vek_test::Reply;

const Json kUser = {{"id", "u1"}, {"email", "amina@duka.co"}};
// A business record that reads without error; tests copy it and spoil one field. It has no
// "modules", which shows that the field may be absent.
const Json kBusiness = {{"id", "b1"},           {"name", "Duka"},          {"business_type", "retail"},
                        {"country_code", "UG"}, {"base_currency", "UGX"},  {"timezone", "Africa/Kampala"},
                        {"membership_role", "owner"}};

class AccountTest : public testing::Test {
 protected:
  void SetUp() override { vek_core::api::set_client_identity("2.0.6", "inst-0001-test"); }
  FakeServer server;
};

TEST_F(AccountTest, SignInSendsTheTrimmedEmailAndTheUntouchedPassword) {
  server.on("POST", "/auth/login-email", Reply::json(200, {{"access_token", "t-1"}, {"user", kUser}}));
  // The extra slash at the end of the base must not reach the path, or the scripted route would
  // not match.
  Api api(server.base_url() + "/", std::nullopt);
  auto out = api.login_email(" \t amina@duka.co\n", " secret ");
  ASSERT_TRUE(out) << out.error().text();
  EXPECT_EQ(out->access_token, "t-1");
  EXPECT_EQ(out->user.id, "u1");

  auto req = server.requests().at(0);
  // Compared as text, so this also fixes the key order. The email has lost its tab, spaces and
  // line break, while the password keeps both of its spaces.
  EXPECT_EQ(req.body, R"({"device_name":"VEK Desktop","email":"amina@duka.co","password":" secret "})");
  // The client was built without a token, and signing in must not send an empty or made-up one.
  EXPECT_EQ(req.header("Authorization"), std::nullopt);
  EXPECT_EQ(req.header("Idempotency-Key"), std::nullopt);
  EXPECT_EQ(req.header("X-VEK-Install"), "inst-0001-test");
}

TEST_F(AccountTest, RefusedSignInShowsTheServersWords) {
  server.on("POST", "/auth/login-email", Reply::detail(401, "Wrong email or password."));
  Api api(server.base_url(), std::nullopt);
  auto out = api.login_email("a@b.c", "x");
  ASSERT_FALSE(out);
  EXPECT_TRUE(out.error().is_status(401));
  EXPECT_EQ(out.error().text(), "Wrong email or password.");
}

TEST_F(AccountTest, MeReadsTheSessionWithOrWithoutABusiness) {
  Json with = {{"user", kUser}, {"active_business", kBusiness}};
  server.push("GET", "/auth/me", Reply::json(200, with));
  // A null business is a valid session for a user who has none active, not an error.
  server.push("GET", "/auth/me", Reply::json(200, {{"user", kUser}, {"active_business", nullptr}}));
  Api api(server.base_url(), "t-1");

  auto first = api.me();
  ASSERT_TRUE(first) << first.error().text();
  ASSERT_TRUE(first->active_business);
  EXPECT_EQ(first->active_business->timezone, "Africa/Kampala");
  auto second = api.me();
  ASSERT_TRUE(second) << second.error().text();
  EXPECT_FALSE(second->active_business);
  EXPECT_EQ(server.requests().at(0).header("Authorization"), "Bearer t-1");
}

// A 2xx answer that does not read as its record fails the call, never the program.
TEST_F(AccountTest, AnswersThatAreNotTheirRecordAreUnexpected) {
  // Null is not the same as absent here: kBusiness without "modules" reads well, but an explicit
  // null is refused.
  Json modules_null = kBusiness;
  modules_null["modules"] = nullptr;
  Json no_timezone = kBusiness;
  no_timezone.erase("timezone");
  server.push("GET", "/auth/me", Reply::json(200, {{"user", kUser}, {"active_business", modules_null}}));
  server.push("GET", "/auth/me", Reply::json(200, {{"user", kUser}, {"active_business", no_timezone}}));
  // A blank body is a failure for calls that need a record, even with status 200; the sign-in and
  // the 204 below follow the same rule.
  server.push("GET", "/auth/me", Reply::text(200, ""));
  server.push("GET", "/auth/me", Reply::json(200, {{"user", {{"id", 42}}}}));
  server.push("POST", "/auth/login-email", Reply::text(200, "  "));
  server.push("POST", "/auth/login-email", Reply::json(200, {{"user", kUser}}));
  server.push("GET", "/businesses", Reply::text(204, ""));
  server.push("GET", "/businesses", Reply::json(200, {{"items", {{{"id", "b2"}}}}}));
  server.push("GET", "/businesses", Reply::json(200, {{"items", "b1"}}));
  Api api(server.base_url(), "t-1");

  std::vector<std::pair<std::string, std::expected<void, ApiError>>> got;
  // The calls return different result types, so keep drops the value and stores just success or
  // the error. That lets one loop check them all.
  auto keep = [&](const std::string& what, const auto& r) {
    got.emplace_back(what, r ? std::expected<void, ApiError>() : std::unexpected(r.error()));
  };
  // These calls must stay in step with the pushes above, route by route, or a label would describe
  // another reply.
  keep("me: modules null", api.me());
  keep("me: no timezone", api.me());
  keep("me: blank", api.me());
  keep("me: numeric user id", api.me());
  keep("login: blank", api.login_email("a@b.c", "x"));
  keep("login: no token", api.login_email("a@b.c", "x"));
  keep("businesses: blank", api.businesses());
  keep("businesses: entry without name", api.businesses());
  keep("businesses: items not a list", api.businesses());

  for (const auto& [what, r] : got) {
    ASSERT_FALSE(r) << what;
    EXPECT_EQ(r.error().kind, ApiError::Kind::Unexpected) << what;
    EXPECT_TRUE(r.error().text().starts_with("the server sent something unexpected: ")) << r.error().text();
  }
  // Indexes follow the keep calls: 0 is the null modules and 7 the business entry without a name.
  // The message here is the bare reason, without the prefix that text() puts before it.
  EXPECT_EQ(got[0].second.error().message, "invalid type: null, expected a list of strings");
  EXPECT_EQ(got[7].second.error().message, "missing field `name`");
}

TEST_F(AccountTest, BusinessesKeepTheServersOrder) {
  // An object without "items" reads as an empty list.
  server.push("GET", "/businesses", Reply::json(200, Json::object()));
  server.push("GET", "/businesses",
              Reply::json(200, {{"total", 3},
                                {"items",
                                 {{{"id", "b9"}, {"name", "Zed"}},
                                  {{"id", "b1"}, {"name", "Ace"}, {"base_currency", "KES"}},
                                  {{"id", "b9"}, {"name", "Zed"}}}}}));
  Api api(server.base_url(), "t-1");
  auto empty = api.businesses();
  ASSERT_TRUE(empty) << empty.error().text();
  EXPECT_TRUE(empty->empty());
  auto list = api.businesses();
  ASSERT_TRUE(list) << list.error().text();
  ASSERT_EQ(list->size(), 3u);
  // The reply holds b9, b1, b9, and the same comes out: the list is neither sorted nor cleared of
  // repeated ids.
  EXPECT_EQ((*list)[0].id, "b9");
  EXPECT_EQ((*list)[1].base_currency, "KES");
  EXPECT_EQ((*list)[1].membership_role, std::nullopt);
  EXPECT_EQ((*list)[2].id, "b9");
}

TEST_F(AccountTest, SwitchBusinessAcceptsAnyAnswer) {
  server.push("POST", "/businesses/active", Reply::text(200, ""));
  server.push("POST", "/businesses/active", Reply::json(200, {{"ok", true}}));
  server.push("POST", "/businesses/active", Reply::detail(403, "You're not a member of that business."));
  Api api(server.base_url(), "t-1");
  auto blank = api.switch_business(" b2 ");
  ASSERT_TRUE(blank) << blank.error().text();
  // The caller gets JSON null for a blank body, so success does not promise an object to look
  // into.
  EXPECT_TRUE(blank->is_null());
  ASSERT_TRUE(api.switch_business("b2"));
  auto refused = api.switch_business("b3");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "You're not a member of that business.");
  auto req = server.requests().at(0);
  // Unlike the email at sign-in, the id goes out exactly as given, spaces included.
  EXPECT_EQ(req.body, R"({"business_id":" b2 "})");
  EXPECT_EQ(req.header("Idempotency-Key"), std::nullopt);
}

}  // namespace
