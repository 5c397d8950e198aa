// The session and business commands through the dispatcher, against the
// scripted loopback shop server.
#include "vek_desktop_lib/commands/session_commands.h"

#include <gtest/gtest.h>

#include "shop_server.h"
#include "support/command_test.h"
#include "vek_core/db.h"
#include "vek_desktop_lib/channel.h"

namespace {

using nlohmann::json;
using vek_test::Reply;

// Adds nothing of its own. GoogleTest builds a new fixture for each test, so sign-ins and scripted
// replies don't carry over from one test to the next.
class SessionCommands : public vek_test::ShopCommandTest {};

// ---- session and business commands ----

TEST_F(SessionCommands, SignInAddressRule) {
  struct Case {
    std::string given;
    bool accepted;
  };
  const int port = shop.server().port();
  const std::string p = std::to_string(port);
  const Case cases[] = {
      {"  http://127.0.0.1:" + p + "///  ", true},
      {"http://localhost:" + p + "/", true},
      {"HTTP://127.0.0.1:" + p, false},
      {"http://192.168.1.5:" + p, false},
      {"http://localhost.evil:" + p, false},
      {"http://127.0.0.10:" + p, false},
      {"https://", false},
  };
  for (const auto& c : cases) {
    auto reply = app.call("sign_in", {{"email", "a@b"}, {"password", "pw"}, {"serverUrl", c.given}});
    if (c.accepted) {
      EXPECT_TRUE(reply.has_value()) << c.given << ": " << (reply ? "" : reply.error());
    } else {
      ASSERT_FALSE(reply.has_value()) << c.given;
      // The exact text matters: a refused connection or a server error would also give no value,
      // but not these words.
      EXPECT_EQ(reply.error(), "The server address must start with https://") << c.given;
    }
  }
  // Trimmed and without trailing slashes in the session and config.json.
  json view = ok("session");
  // The localhost case was the last accepted one, so its address must remain after the five
  // refusals that follow it in the table.
  EXPECT_EQ(view["server_url"], "http://localhost:" + p);
  EXPECT_EQ(app.state().read_config().server_url, "http://localhost:" + p);
}

TEST_F(SessionCommands, SignInFallsBackToTheConfiguredAddress) {
  ASSERT_TRUE(app.state().write_config({"http://127.0.0.1:" + std::to_string(shop.server().port()), std::nullopt}));
  // Four ways of giving no address: left out, null, empty, and text that is empty once blanks and
  // slashes are trimmed.
  const json cases[] = {
      {{"email", "a@b"}, {"password", "pw"}},
      {{"email", "a@b"}, {"password", "pw"}, {"serverUrl", nullptr}},
      {{"email", "a@b"}, {"password", "pw"}, {"serverUrl", ""}},
      {{"email", "a@b"}, {"password", "pw"}, {"serverUrl", " \t// "}},
  };
  for (const auto& args : cases) {
    // AppState::server_url() prefers a live session to config.json, so the session of the previous
    // round is dropped first.
    app.state().set_live(std::nullopt);
    auto reply = app.call("sign_in", args);
    EXPECT_TRUE(reply.has_value()) << args.dump() << (reply ? "" : reply.error());
  }
  ASSERT_TRUE(app.state().write_config({"http://10.0.0.1", std::nullopt}));
  app.state().set_live(std::nullopt);
  EXPECT_EQ(refused("sign_in", {{"email", "a@b"}, {"password", "pw"}}), "The server address must start with https://");
}

TEST_F(SessionCommands, SignInTakesTheUserOfTheAccountCheckAndKeepsNoPassword) {
  // The login answer names a different user from the account check, so the expectations below show
  // which of the two decides.
  shop.server().push("POST", "/auth/login-email",
                     Reply::json(200, {{"access_token", "tok-9"}, {"user", {{"id", "someone-else"}}}}));
  sign_in();
  auto live = app.state().live();
  ASSERT_TRUE(live);
  EXPECT_EQ(live->user.id, "u1");
  EXPECT_EQ(live->token, "tok-9");
  EXPECT_EQ(live->business->name, "Mama Rose Shop");
  EXPECT_FALSE(live->auth_expired);
  // The keyring account is built from the checked user id, u1, and not from the id in the login
  // answer.
  EXPECT_EQ(app.secrets().peek(VEK_BUNDLE_ID, "token:u1"), "tok-9");
  auto login = shop.server().requests_to("/auth/login-email");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].json()["password"], "pw");
  // The account check carries the token just received, so it can only follow the login.
  EXPECT_EQ(shop.server().requests_to("/auth/me")[0].header("Authorization"), "Bearer tok-9");

  // Refused credentials: the server's words, and nothing changes.
  shop.server().push("POST", "/auth/login-email", Reply::detail(401, "Wrong e-mail or password."));
  EXPECT_EQ(refused("sign_in", {{"email", "x@y"}, {"password", "no"}, {"serverUrl", shop.base_url()}}),
            "Wrong e-mail or password.");
  EXPECT_EQ(app.state().live()->token, "tok-9");
}

TEST_F(SessionCommands, BusinessesSwitchWebSessionAndSignOut) {
  EXPECT_EQ(refused("businesses"), "You're signed out.");
  EXPECT_EQ(refused("switch_business", {{"businessId", "b2"}}), "You're signed out.");
  json web = ok("web_session");
  EXPECT_TRUE(web["token"].is_null());
  EXPECT_EQ(web["server_url"], VEK_DEFAULT_SERVER_URL);
  // Compared on the raw reply because ok() parses into plain json, which sorts its keys and would
  // hide their order.
  EXPECT_EQ(app.call("web_session")->dump(), R"({"token":null,"server_url":")" VEK_DEFAULT_SERVER_URL R"("})");

  sign_in();
  shop.server().on("GET", "/businesses",
                   Reply::json(200, {{"items", json::array({json{{"id", "b2"}, {"name", "Second"}},
                                                            json{{"id", "b1"}, {"name", "First"}}})}}));
  json list = ok("businesses");
  ASSERT_EQ(list.size(), 2u);
  // The server's order is kept: b2 stays ahead of b1.
  EXPECT_EQ(list[0]["id"], "b2");

  // Empties the counters of what the sign-in sent, so the next look counts the switch alone.
  wakes();
  shop.server().push("POST", "/businesses/active", Reply::detail(403, "You're not a member of that business."));
  EXPECT_EQ(refused("switch_business", {{"businessId", "b9"}}), "You're not a member of that business.");
  EXPECT_EQ(app.state().live()->business->id, "b1");
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 0}));

  // The server's answer decides the business, not the id asked for.
  shop.server().on("POST", "/businesses/active", Reply::json(200, json::object()));
  // The answer to the switch request is an empty object; the new business comes from the account
  // check that follows it.
  json other = shop.session_json();
  other["active_business"]["id"] = "b2";
  shop.server().push("GET", "/auth/me", Reply::json(200, other));
  json view = ok("switch_business", {{"businessId", "b2"}});
  EXPECT_EQ(view["business"]["id"], "b2");
  EXPECT_EQ(shop.server().requests_to("/businesses/active").back().json(), json({{"business_id", "b2"}}));
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{1, 1}));

  web = ok("web_session");
  EXPECT_EQ(web["token"], "token-u1");
  EXPECT_EQ(web["server_url"], shop.base_url());

  // Unlike wakes(), session_events() counts from the start of the test, so the earlier number is
  // needed for comparison.
  size_t before = session_events();
  EXPECT_TRUE(ok("sign_out").is_null());
  EXPECT_EQ(session_events(), before + 1);
  EXPECT_EQ(wakes(), (std::pair<size_t, size_t>{0, 0}));
  EXPECT_EQ(ok("session")["signed_in"], false);
  EXPECT_FALSE(app.state().read_config().user_id);
  // Signed out already: succeeds all the same.
  EXPECT_TRUE(ok("sign_out").is_null());
}

}  // namespace
