/*
 * Fixes which window label may run which operation, and which URLs and paths count as in scope.
 * `allowed` gives a plain yes or no, while `admit` also tells a missing grant from a URL outside
 * the scope. The URL cases are built from the hosts in `build_config`, so they follow whatever
 * hosts the configuration names.
 */
#include "vek_context/permissions.h"

#include <gtest/gtest.h>

#include <set>

#include "vek_context/config.h"

namespace vek_context {
namespace {

TEST(Permissions, EachWindowHasItsOperations) {
  auto count = [](std::string_view label) {
    auto ops = operations_for(label);
    // Counting through a set means an operation listed twice counts once, so the totals below are
    // of distinct operations.
    return std::set<std::string_view>(ops.begin(), ops.end()).size();
  };
  EXPECT_EQ(count("main"), 145u);
  EXPECT_EQ(count("print"), 98u);
  EXPECT_EQ(count("display"), 4u);
  // An unknown label gets an empty list rather than an error, and labels are case-sensitive, so
  // "Main" is unknown too.
  EXPECT_EQ(count("other"), 0u);
  EXPECT_EQ(count("Main"), 0u);
  // The table is as long as main's list of distinct operations; a new operation for main is
  // expected to change both numbers.
  EXPECT_EQ(grant_table().size(), 145u);

  auto display = operations_for("display");
  EXPECT_EQ(std::set<std::string_view>(display.begin(), display.end()),
            (std::set<std::string_view>{"event:listen", "event:unlisten", "window:close", "window:set_fullscreen"}));
}

TEST(Permissions, LabelByOperation) {
  // Each row gives the expected answer for the three known windows. "http:fetch" is left out
  // because its answer also depends on the URL; it has its own test below.
  struct Case {
    const char* op;
    bool main, print, display;
  } cases[] = {
      {"window:is_fullscreen", true, true, false},
      {"window:create", true, false, false},
      {"window:set_fullscreen", true, false, true},
      {"window:set_title", true, true, false},
      {"window:close", true, true, true},
      {"webview:create_webview_window", true, false, false},
      {"webview:get_all_webviews", true, true, false},
      {"event:emit_to", true, true, false},
      {"event:listen", true, true, true},
      {"dialog:save", true, true, false},
      {"fs:read_text_file", true, false, false},
      {"notification:notify", true, false, false},
      {"shell:open", true, false, false},
      {"updater:download_and_install", true, false, false},
      {"autostart:enable", true, false, false},
      {"process:restart", true, false, false},
      {"menu:set_icon", true, true, false},
      // Granted to no window.
      {"global-shortcut:register", false, false, false},
      {"log:log", false, false, false},
      {"process:exit", false, false, false},
      {"shell:execute", false, false, false},
      {"fs:write_file", false, false, false},
      {"fs:rename", false, false, false},
      {"window:hide", false, false, false},
      {"window:set_size", false, false, false},
      {"window:set_decorations", false, false, false},
      {"webview:print", false, false, false},
      {"app:app_hide", false, false, false},
      {"", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(allowed("main", c.op), c.main) << c.op;
    EXPECT_EQ(allowed("print", c.op), c.print) << c.op;
    EXPECT_EQ(allowed("display", c.op), c.display) << c.op;
    // Unknown and empty labels are refused for every row, even "window:close", which all three
    // known windows hold.
    EXPECT_FALSE(allowed("settings", c.op)) << c.op;
    EXPECT_FALSE(allowed("", c.op)) << c.op;
  }
}

TEST(Permissions, HttpTransportFollowsTheUrlScope) {
  auto config = build_config();
  ASSERT_TRUE(config.has_value());
  const std::string api = config->api_host;
  const std::string site = config->site_host;
  // Subdomains pass only behind a dot: "eu." before the API host is in scope, "evil" joined
  // straight to the site host is not. An https port may be written only as the default 443, while
  // loopback http takes any of the numeric ports tried. In the backslash row the literal holds one
  // backslash, which browsers read as "/", so the host is evil.com and not the text after "@".
  struct Case {
    std::string url;
    bool ok;
  } cases[] = {
      {"https://" + api + "/v1/me", true},
      {"https://" + api, true},
      {"HTTPS://" + api + "/x", true},
      {"https://eu." + api + "/v1", true},
      {"https://" + site + "/", true},
      {"https://docs." + site + "/downloads/desktop/update.json", true},
      {"https://" + api + ":443/v1", true},
      {"http://localhost:5173/x", true},
      {"http://localhost/x", true},
      {"http://127.0.0.1/x", true},
      {"http://127.0.0.1:8080/api?x=1", true},
      // Look-alikes and everything else.
      {"https://" + api + ".evil.com/", false},
      {"https://evil" + site + "/", false},
      {"https://" + site + ".evil.com/", false},
      {"https://evil.com/?h=" + api, false},
      {"https://evil.com/" + api, false},
      {"https://u@evil.com/", false},
      {"https://" + api + "@evil.com/", false},
      {"https://evil.com\\@" + api + "/", false},
      {"https://" + api + ":8443/", false},
      {"https://" + api + "./", false},
      {"http://" + api + "/v1", false},
      {"http://192.168.1.2/", false},
      {"http://localhost.evil.com/", false},
      {"http://127.0.0.1.evil.com/", false},
      {"http://localhost:abc/", false},
      {"ws://localhost:1420/", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // `url_in_scope` gets the hosts as arguments and `admit` does not, so the two agree only while
    // both work from the same configured hosts.
    EXPECT_EQ(url_in_scope(c.url, api, site), c.ok) << c.url;
    EXPECT_EQ(admit("main", "http:fetch", c.url), c.ok ? Verdict::allowed : Verdict::out_of_scope) << c.url;
    // The grant is decided before the URL: even an in-scope address gives `not_granted` here,
    // never `out_of_scope`.
    EXPECT_EQ(admit("print", "http:fetch", c.url), Verdict::not_granted) << c.url;
    EXPECT_EQ(admit("display", "http:fetch", c.url), Verdict::not_granted) << c.url;
  }
  // A host the user typed at sign-in is outside the page transport's scope.
  EXPECT_FALSE(allowed("main", "http:fetch", "https://books.myshop.example/v1"));
  // Look-alikes of a real shape: the API host as a subdomain of another, a name that merely ends like it.
  for (const std::string& url : std::initializer_list<std::string>{"https://" + api + ".evil.test/v1", "https://" + site + ".evil.test/",
                                 "https://evil-" + site + "/", "https://x" + site + "/"}) {
    EXPECT_EQ(admit("main", "http:fetch", url), Verdict::out_of_scope) << url;
  }
}

TEST(Permissions, RequestFollowUpsNeedTheGrantNotAUrl) {
  // Send, read, cancel and cancel-body name a request, not an address: the grant
  // admits them and the transport admits the request only for its own window.
  for (const char* op : {"http:fetch_send", "http:fetch_read_body", "http:fetch_cancel", "http:fetch_cancel_body"}) {
    EXPECT_FALSE(carries_url(op)) << op;
    EXPECT_EQ(admit("main", op), Verdict::allowed) << op;
    // The address is out of scope on purpose; it must be ignored for an operation that carries
    // none.
    EXPECT_EQ(admit("main", op, "https://evil.test/"), Verdict::allowed) << op;
    EXPECT_EQ(admit("print", op), Verdict::not_granted) << op;
    EXPECT_EQ(admit("display", op), Verdict::not_granted) << op;
    EXPECT_EQ(admit("other", op), Verdict::not_granted) << op;
  }
  EXPECT_TRUE(carries_url("http:fetch"));
  // Leaving out the URL does not skip the check: main holds the grant, yet a fetch with no address
  // is out of scope.
  EXPECT_EQ(admit("main", "http:fetch"), Verdict::out_of_scope);
  // Other operations never look at a URL.
  EXPECT_EQ(admit("main", "window:create", "https://evil.test/"), Verdict::allowed);
}

TEST(Permissions, FileSystemScopeIsTheFiveFolders) {
  // The second and third folders are the same and the fifth lies inside them, so the check has to
  // cope with repeated and nested folders.
  AppFolders f{"/home/u/.config/app", "/home/u/.local/share/app", "/home/u/.local/share/app", "/home/u/.cache/app",
               "/home/u/.local/share/app/logs"};
  // A folder matches itself and what lies below it, by whole path parts: "appx" merely starts with
  // the same letters as "app". The ".." row begins with an allowed folder but leads to
  // /home/u/.config/other/x. Relative and empty paths are refused.
  struct Case {
    const char* path;
    bool ok;
  } cases[] = {
      {"/home/u/.config/app", true},
      {"/home/u/.config/app/", true},
      {"/home/u/.config/app/settings.json", true},
      {"/home/u/.local/share/app/sql_backups/a.sql", true},
      {"/home/u/.cache/app/x/y/z", true},
      {"/home/u/.config/app/../other/x", false},
      {"/home/u/.config/appx/file", false},
      {"/home/u/.config", false},
      {"/etc/passwd", false},
      {"relative/path", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(path_in_scope(c.path, f), c.ok) << c.path;
  }
}

}  // namespace
}  // namespace vek_context
