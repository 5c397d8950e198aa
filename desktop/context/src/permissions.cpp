/*
 * Decides whether a page in a given window may call a platform operation, and which URLs and file
 * paths lie in scope. admit turns the window label into a bit, finds the operation's row in the
 * grant table and tests the bit against it. An operation that carries a URL must then pass
 * url_in_scope, using hosts taken once from the built-in configuration. path_in_scope is a
 * separate check that admit does not call. Whatever is not recognised, be it a label, an
 * operation, a scheme or a folder, is refused.
 */
#include "vek_context/permissions.h"

#include <algorithm>
#include <array>

#include "vek_context/config.h"

namespace vek_context {

namespace {

// Main and print together: 1 | 2 = 3. The display window's bit, 4, is added row by row where it
// applies.
constexpr uint8_t kMP = kMain | kPrint;

// Resolved from the main-window, print-window and display-window permission sets.
constexpr std::array kGrants = std::to_array<Grant>({
    // Window state: queries and the title-bar double-click toggle.
    {"window:get_all_windows", kMP, 0},
    {"window:title", kMP, 0},
    {"window:theme", kMP, 0},
    {"window:scale_factor", kMP, 0},
    {"window:inner_position", kMP, 0},
    {"window:outer_position", kMP, 0},
    {"window:inner_size", kMP, 0},
    {"window:outer_size", kMP, 0},
    {"window:is_fullscreen", kMP, 0},
    {"window:is_minimized", kMP, 0},
    {"window:is_maximized", kMP, 0},
    {"window:is_focused", kMP, 0},
    {"window:is_decorated", kMP, 0},
    {"window:is_resizable", kMP, 0},
    {"window:is_maximizable", kMP, 0},
    {"window:is_minimizable", kMP, 0},
    {"window:is_closable", kMP, 0},
    {"window:is_visible", kMP, 0},
    {"window:is_enabled", kMP, 0},
    {"window:is_always_on_top", kMP, 0},
    {"window:current_monitor", kMP, 0},
    {"window:primary_monitor", kMP, 0},
    {"window:monitor_from_point", kMP, 0},
    {"window:available_monitors", kMP, 0},
    {"window:cursor_position", kMP, 0},
    {"window:activity_name", kMP, 0},
    {"window:scene_identifier", kMP, 0},
    {"window:internal_toggle_maximize", kMP, 0},
    // Window changes.
    {"window:create", kMain, 0},
    {"window:close", kMain | kPrint | kDisplay, 0},
    {"window:minimize", kMain, 0},
    {"window:unminimize", kMain, 0},
    {"window:toggle_maximize", kMain, 0},
    {"window:show", kMain, 0},
    {"window:set_focus", kMP, 0},
    {"window:set_fullscreen", kMain | kDisplay, 0},
    {"window:set_position", kMain, 0},
    {"window:set_title", kMP, 0},
    {"window:start_dragging", kMain, 0},
    // Webviews.
    {"webview:create_webview_window", kMain, 0},
    {"webview:get_all_webviews", kMP, 0},
    {"webview:webview_position", kMP, 0},
    {"webview:webview_size", kMP, 0},
    {"webview:internal_toggle_devtools", kMP, 0},
    // Events.
    {"event:emit", kMP, 0},
    {"event:emit_to", kMP, 0},
    {"event:listen", kMain | kPrint | kDisplay, 0},
    {"event:unlisten", kMain | kPrint | kDisplay, 0},
    // Application queries.
    {"app:name", kMP, 0},
    {"app:version", kMP, 0},
    {"app:identifier", kMP, 0},
    {"app:bundle_type", kMP, 0},
    {"app:framework_version", kMP, 0},
    {"app:supports_multiple_windows", kMP, 0},
    {"app:register_listener", kMP, 0},
    {"app:remove_listener", kMP, 0},
    // Paths.
    {"path:resolve_directory", kMP, 0},
    {"path:resolve", kMP, 0},
    {"path:normalize", kMP, 0},
    {"path:join", kMP, 0},
    {"path:dirname", kMP, 0},
    {"path:extname", kMP, 0},
    {"path:basename", kMP, 0},
    {"path:is_absolute", kMP, 0},
    // Menus.
    {"menu:new", kMP, 0},
    {"menu:create_default", kMP, 0},
    {"menu:get", kMP, 0},
    {"menu:items", kMP, 0},
    {"menu:append", kMP, 0},
    {"menu:prepend", kMP, 0},
    {"menu:insert", kMP, 0},
    {"menu:remove", kMP, 0},
    {"menu:remove_at", kMP, 0},
    {"menu:popup", kMP, 0},
    {"menu:set_as_app_menu", kMP, 0},
    {"menu:set_as_window_menu", kMP, 0},
    {"menu:set_as_help_menu", kMP, 0},
    {"menu:set_as_windows_menu", kMP, 0},
    {"menu:text", kMP, 0},
    {"menu:set_text", kMP, 0},
    {"menu:is_enabled", kMP, 0},
    {"menu:set_enabled", kMP, 0},
    {"menu:is_checked", kMP, 0},
    {"menu:set_checked", kMP, 0},
    {"menu:set_accelerator", kMP, 0},
    {"menu:set_icon", kMP, 0},
    // Tray icon.
    {"tray:new", kMP, 0},
    {"tray:get_by_id", kMP, 0},
    {"tray:remove_by_id", kMP, 0},
    {"tray:set_icon", kMP, 0},
    {"tray:set_icon_as_template", kMP, 0},
    {"tray:set_icon_with_as_template", kMP, 0},
    {"tray:set_menu", kMP, 0},
    {"tray:set_show_menu_on_left_click", kMP, 0},
    {"tray:set_temp_dir_path", kMP, 0},
    {"tray:set_title", kMP, 0},
    {"tray:set_tooltip", kMP, 0},
    {"tray:set_visible", kMP, 0},
    // Images.
    {"image:new", kMP, 0},
    {"image:from_bytes", kMP, 0},
    {"image:from_path", kMP, 0},
    {"image:rgba", kMP, 0},
    {"image:size", kMP, 0},
    // Resources.
    {"resources:close", kMP, 0},
    // File dialogs.
    {"dialog:message", kMP, 0},
    {"dialog:open", kMP, 0},
    {"dialog:save", kMP, 0},
    // File system (its global scope applies).
    {"fs:exists", kMain, 0},
    {"fs:mkdir", kMain, 0},
    {"fs:read_dir", kMain, 0},
    {"fs:read_file", kMain, 0},
    {"fs:read_text_file", kMain, 0},
    {"fs:read_text_file_lines", kMain, 0},
    {"fs:read_text_file_lines_next", kMain, 0},
    // HTTP transport (URL scopes 1 to 5, all alike).
    {"http:fetch", kMain, 1},
    {"http:fetch_cancel", kMain, 2},
    {"http:fetch_send", kMain, 3},
    {"http:fetch_read_body", kMain, 4},
    {"http:fetch_cancel_body", kMain, 5},
    // Notifications.
    {"notification:show", kMain, 0},
    {"notification:notify", kMain, 0},
    {"notification:batch", kMain, 0},
    {"notification:cancel", kMain, 0},
    {"notification:get_pending", kMain, 0},
    {"notification:get_active", kMain, 0},
    {"notification:remove_active", kMain, 0},
    {"notification:check_permissions", kMain, 0},
    {"notification:is_permission_granted", kMain, 0},
    {"notification:permission_state", kMain, 0},
    {"notification:request_permission", kMain, 0},
    {"notification:create_channel", kMain, 0},
    {"notification:delete_channel", kMain, 0},
    {"notification:list_channels", kMain, 0},
    {"notification:register_action_types", kMain, 0},
    {"notification:register_listener", kMain, 0},
    {"notification:remove_listener", kMain, 0},
    // Process, shell, updater, launch at login.
    {"process:restart", kMain, 0},
    {"shell:open", kMain, 0},
    {"updater:check", kMain, 0},
    {"updater:download", kMain, 0},
    {"updater:install", kMain, 0},
    {"updater:download_and_install", kMain, 0},
    {"autostart:enable", kMain, 0},
    {"autostart:disable", kMain, 0},
    {"autostart:is_enabled", kMain, 0},
});

// The match is exact and case-sensitive. An unknown label gets no bits, and a zero bit cannot
// match a grant.
uint8_t window_bit(std::string_view label) {
  if (label == "main") return kMain;
  if (label == "print") return kPrint;
  if (label == "display") return kDisplay;
  return 0;
}

// A linear search that returns the first match, which is enough because each operation has one
// row. Null means the operation is not in the table.
const Grant* find_grant(std::string_view operation) {
  for (const Grant& g : kGrants) {
    if (g.operation == operation) return &g;
  }
  return nullptr;
}

struct Hosts {
  std::string api;
  std::string site;
};

// The hosts come from fixed build settings; a faulty build leaves them empty,
// which refuses every scoped request.
const Hosts& builtin_hosts() {
  // A local static is initialised once, even when several threads arrive together, so the
  // configuration is built on the first scoped request and reused after it.
  static const Hosts hosts = [] {
    auto config = build_config();
    if (!config) return Hosts{};
    return Hosts{config->api_host, config->site_host};
  }();
  return hosts;
}

// Handles ASCII letters alone and ignores the locale, so a host compares the same way on every
// machine.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower_text(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

// Expects text that is already lower case; a capital letter fails. A dot at either end is refused,
// so "example.com." does not pass as another spelling of "example.com".
bool valid_host(std::string_view host) {
  if (host.empty() || host.front() == '.' || host.back() == '.') return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
  });
}

// Takes one to five digits. Empty text fails, so "localhost:" with nothing after the colon is
// refused.
bool digits(std::string_view s) {
  return !s.empty() && s.size() <= 5 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool same_or_subdomain(std::string_view host, std::string_view base, bool subdomain) {
  // An empty base comes from a configuration that failed to build, and it must match nothing.
  if (base.empty()) return false;
  if (!subdomain) return host == base;
  // The character before the base must be a dot. For the base "example.com" (11 characters),
  // "a.example.com" has a dot at 13 - 11 - 1 = 1 and passes, while "badexample.com" has "d" at 14
  // - 11 - 1 = 2 and fails.
  return host.size() > base.size() + 1 && host.ends_with(base) && host[host.size() - base.size() - 1] == '.';
}

}  // namespace

// The table is a constant with static lifetime, so the span stays valid for the whole run.
std::span<const Grant> grant_table() { return kGrants; }

std::vector<std::string_view> operations_for(std::string_view label) {
  std::vector<std::string_view> ops;
  uint8_t bit = window_bit(label);
  if (bit == 0) return ops;
  for (const Grant& g : kGrants) {
    // The views point at string literals in the table, so they outlive the returned vector.
    if (g.windows & bit) ops.push_back(g.operation);
  }
  return ops;
}

bool url_in_scope(std::string_view url, std::string_view api_host, std::string_view site_host) {
  size_t colon = url.find("://");
  // Relative addresses and forms such as "data:" have no "://" and are refused.
  if (colon == std::string_view::npos) return false;
  std::string scheme = lower_text(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
  // User information is refused outright: it is the usual way to dress one host up as another.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host_part = authority;
  std::string_view port;
  // Splits at the first colon. A bracketed IPv6 address such as "[::1]" leaves ":1]" as the port,
  // which is not made of digits, so it is refused.
  if (size_t p = authority.find(':'); p != std::string_view::npos) {
    host_part = authority.substr(0, p);
    port = authority.substr(p + 1);
    if (!digits(port)) return false;
  }
  // Host names ignore case, and the hosts it is compared with are expected in lower case.
  std::string host = lower_text(host_part);
  if (!valid_host(host)) return false;

  if (scheme == "https") {
    if (!port.empty() && port != "443") return false;
    return same_or_subdomain(host, api_host, false) || same_or_subdomain(host, api_host, true) ||
           same_or_subdomain(host, site_host, false) || same_or_subdomain(host, site_host, true);
  }
  if (scheme == "http") {
    // These two names must match in full, with no subdomains. The port has passed the digit check
    // and is otherwise free.
    return host == "localhost" || host == "127.0.0.1";
  }
  return false;
}

bool carries_url(std::string_view operation) { return operation == "http:fetch"; }

Verdict admit(std::string_view label, std::string_view operation, std::string_view url) {
  uint8_t bit = window_bit(label);
  const Grant* g = find_grant(operation);
  // One verdict covers an unknown window, an unknown operation and a missing grant. The display
  // window (4) may call "window:set_fullscreen", as (1 | 4) & 4 is 4, but not "window:minimize",
  // as 1 & 4 is 0.
  if (bit == 0 || g == nullptr || (g->windows & bit) == 0) return Verdict::not_granted;
  // Both tests are needed: "http:fetch_read_body" has a scope number but no URL, and checking its
  // empty url would refuse it.
  if (g->scope_id != 0 && carries_url(operation)) {
    const Hosts& hosts = builtin_hosts();
    if (!url_in_scope(url, hosts.api, hosts.site)) return Verdict::out_of_scope;
  }
  return Verdict::allowed;
}

bool allowed(std::string_view label, std::string_view operation, std::string_view url) {
  return admit(label, operation, url) == Verdict::allowed;
}

bool path_in_scope(const std::filesystem::path& path, const AppFolders& folders) {
  // A relative path depends on the current directory, so it cannot be placed under a folder.
  if (!path.is_absolute()) return false;
  // Resolves ".." before comparing: "/d/app/../x" becomes "/d/x" and no longer counts as below
  // "/d/app". This works on the text alone, so the path need not exist.
  std::filesystem::path p = path.lexically_normal();
  for (const auto* folder : {&folders.config, &folders.data, &folders.local_data, &folders.cache, &folders.log}) {
    // A folder that is unset or relative admits nothing; the others are still tried.
    if (folder->empty() || !folder->is_absolute()) continue;
    std::filesystem::path base = folder->lexically_normal();
    auto rel = p.lexically_relative(base);
    // An empty result means no relative path exists, for instance between two Windows drives.
    if (rel.empty()) continue;
    // Against "/d/app", the folder itself gives ".", "/d/app/a.txt" gives "a.txt" and "/d/other"
    // gives "../other". The first component is compared as a whole, so a file named "..notes"
    // inside the folder is still accepted.
    if (rel == "." || *rel.begin() != "..") return true;
  }
  return false;
}

}  // namespace vek_context
