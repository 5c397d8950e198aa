// The session and business commands. Network calls run on the worker with no
// lock held; the session lock is taken only inside the state's own operations.
#include "vek_desktop_lib/commands/session_commands.h"

#include "vek_core/api.h"
#include "vek_core/unicode.h"
#include "vek_desktop_lib/session_view.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::commands {

namespace {

namespace api = vek_core::api;

// Builds the answer from the current state, so a command that changes the session must call this
// after its change.
CommandResult view_of(AppHandle& app) {
  auto state = app.state();
  if (!state) return std::unexpected(std::string("internal error: the application state is not ready"));
  return session_view::to_json(session_view::view(*state));
}

CommandResult session(AppHandle& app, const Args&) {
  return blocking(app, [](AppHandle& a) { return view_of(a); });
}

// Signs in step by step: check the address, log in, fetch the account, open that user's database,
// save the sign-in, cache the account, and only then replace the live session. Each failure
// returns at once, so the live session stays as it was until the last step.
CommandResult sign_in(AppHandle& app, const Args& args) {
  auto email = args.text("email");
  if (!email) return std::unexpected(email.error());
  auto password = args.text("password");
  if (!password) return std::unexpected(password.error());
  auto server_url = args.opt_text("serverUrl");
  if (!server_url) return std::unexpected(server_url.error());

  // The lambda owns copies of the arguments, so it does not depend on the lifetime of args.
  return blocking(app, [email = *email, password = *password, given = *server_url](AppHandle& a) -> CommandResult {
    auto state = a.state();
    if (!state) return std::unexpected(std::string("internal error: the application state is not ready"));
    // A fallback address is used as it comes, but must pass the same rule.
    std::string address = given_server_url(given).value_or(state->server_url());
    // Must stay ahead of the login call, so that the password is not sent to an address that fails
    // the rule.
    if (!api::server_address_allowed(address)) {
      return std::unexpected(std::string("The server address must start with https://"));
    }

    // The login goes out without a token; a second client carries the token it returned, because
    // the account request needs to say who is asking.
    auto login = api::Api(address, std::nullopt).login_email(email, password);
    if (!login) return std::unexpected(login.error().text());
    auto me = api::Api(address, login->access_token).me();
    if (!me) return std::unexpected(me.error().text());

    // The database is chosen by the user id the server returned, not by the email typed in, hence
    // after the account request.
    auto db = state->open_db(me->user.id);
    if (!db) return std::unexpected(db.error());
    if (auto saved = state->persist_sign_in(address, me->user.id, login->access_token); !saved) {
      return std::unexpected(saved.error());
    }
    state::cache_session(*db, *me);

    // The new session is filled in completely and handed over in one call, so readers of the state
    // don't meet a mix of the old user and the new one.
    state::Live live;
    live.server_url = address;
    live.token = login->access_token;
    live.user = me->user;
    live.business = me->active_business;
    live.db = *db;
    live.auth_expired = false;
    state->set_live(std::move(live));
    return view_of(a);
  });
}

// Needs no live session beforehand. A failure to forget the sign-in is reported to the page;
// success answers null.
CommandResult sign_out(AppHandle& app, const Args&) {
  return blocking(app, [](AppHandle& a) -> CommandResult {
    auto state = a.state();
    if (!state) return std::unexpected(std::string("internal error: the application state is not ready"));
    if (auto forgot = state->forget_sign_in(); !forgot) return std::unexpected(forgot.error());
    return null_result();
  });
}

// Asks the server each time and keeps nothing locally, so it gives an error when the request
// fails. No businesses gives an empty array, not null.
CommandResult businesses(AppHandle& app, const Args&) {
  return blocking(app, [](AppHandle& a) -> CommandResult {
    auto live = require_session(a);
    if (!live) return std::unexpected(live.error());
    auto list = api::Api(live->server_url, live->token).businesses();
    if (!list) return std::unexpected(list.error().text());
    OrderedJson out = OrderedJson::array();
    for (const auto& b : *list) out.push_back(api::to_json(b));
    return out;
  });
}

// Makes two requests, the switch and then a fresh account read. The cache and the live session are
// touched only after both have succeeded.
CommandResult switch_business(AppHandle& app, const Args& args) {
  auto business_id = args.text("businessId");
  if (!business_id) return std::unexpected(business_id.error());
  return blocking(app, [business_id = *business_id](AppHandle& a) -> CommandResult {
    auto live = require_session(a);
    if (!live) return std::unexpected(live.error());
    api::Api client(live->server_url, live->token);
    if (auto switched = client.switch_business(business_id); !switched) {
      return std::unexpected(switched.error().text());
    }
    // The server's answer, not the id asked for, says which business is active.
    auto me = client.me();
    if (!me) return std::unexpected(me.error().text());
    state::cache_session(live->db, *me);
    // Replaces just the business; token, user and database stay, since the same user is still
    // signed in.
    a.state()->update_live([&me](state::Live& l) { l.business = me->active_business; });
    return view_of(a);
  });
}

// Hands out the token even when the server has refused it: the pages find out themselves.
CommandResult web_session(AppHandle& app, const Args&) {
  return blocking(app, [](AppHandle& a) -> CommandResult {
    auto state = a.state();
    if (!state) return std::unexpected(std::string("internal error: the application state is not ready"));
    auto live = state->live();
    // Signed out, or signed in without a token, gives a null token; the server address is filled
    // in either way.
    std::optional<std::string> token = live ? live->token : std::nullopt;
    OrderedJson out = OrderedJson::object();
    out["token"] = token ? OrderedJson(*token) : OrderedJson(nullptr);
    out["server_url"] = state->server_url();
    return out;
  });
}

}  // namespace

// Cleans an address typed by the user: outer white space goes first, then every trailing slash, so
// "host// " becomes "host". What remains is not checked here; sign_in does that.
std::optional<std::string> given_server_url(const std::optional<std::string>& server_url) {
  if (!server_url) return std::nullopt;
  std::string_view text = vek_core::unicode::trim(*server_url);
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  // Blank input or slashes alone count as not given, which lets sign_in's value_or fall back to
  // the address in the state.
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

void register_session_commands(CommandTable& table) {
  table.add("session", session);
  table.add("sign_in", sign_in);
  table.add("sign_out", sign_out);
  table.add("businesses", businesses);
  table.add("switch_business", switch_business);
  table.add("web_session", web_session);
}

}  // namespace vek_desktop_lib::commands
