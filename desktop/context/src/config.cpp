/*
 * Builds the application's settings from fixed texts and values set by the build. build_config
 * fills one AppConfig from top to bottom and stops at the first value that fails its check,
 * returning that error instead of a partial result. parse_semver and url_host do the checking and
 * also supply the parsed version and the API host. Both are strict: they refuse unusual spellings
 * rather than normalise them.
 */
#include "vek_context/config.h"

#include <charconv>

#include <fmt/core.h>

namespace vek_context {

namespace {

constexpr const char* kCsp =
    "default-src 'self'; "
    "connect-src 'self' data: blob: ipc: http://ipc.localhost https: ws: http://localhost:*; "
    "img-src 'self' data: blob: https:; "
    "style-src 'self' 'unsafe-inline'; "
    "font-src 'self' data:; "
    "script-src 'self'";

std::expected<uint64_t, std::string> parse_number(std::string_view part, const std::string& text) {
  uint64_t value = 0;
  // "0" is accepted, but an empty part and a leading zero such as "01" are refused.
  if (part.empty() || (part.size() > 1 && part[0] == '0')) {
    return std::unexpected(fmt::format("not a semantic version: {}", text));
  }
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // from_chars stops at the first non-digit, so "3-beta" leaves text over and fails here. A number
  // too large for 64 bits fails through ec.
  if (ec != std::errc() || end != part.data() + part.size()) {
    return std::unexpected(fmt::format("not a semantic version: {}", text));
  }
  return value;
}

}  // namespace

std::expected<SemVer, std::string> parse_semver(const std::string& text) {
  std::string_view rest = text;
  uint64_t parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    size_t dot = i < 2 ? rest.find('.') : rest.size();
    if (dot == std::string_view::npos) return std::unexpected(fmt::format("not a semantic version: {}", text));
    auto n = parse_number(rest.substr(0, dot), text);
    if (!n) return std::unexpected(n.error());
    parts[i] = *n;
    rest = i < 2 ? rest.substr(dot + 1) : std::string_view();
  }
  return SemVer{parts[0], parts[1], parts[2]};
}

std::expected<std::string, std::string> url_host(const std::string& url) {
  std::string_view rest = url;
  if (rest.starts_with("https://")) {
    rest.remove_prefix(8);
  } else if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
  } else {
    return std::unexpected(fmt::format("not an http(s) URL: {}", url));
  }
  // With no "/", "?" or "#" the search gives npos, and the whole rest is the authority.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) {
    return std::unexpected(fmt::format("URL carries user information: {}", url));
  }
  // Cuts off a port: "localhost:1420" gives "localhost".
  std::string_view host = authority.substr(0, authority.rfind(':'));
  if (authority.find(':') == std::string_view::npos) host = authority;
  if (host.empty()) return std::unexpected(fmt::format("URL has no host: {}", url));
  // Capitals are refused, not converted. The URL scope check lowers the host of a request before
  // comparing, so a configured host with capitals could never match.
  for (char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!ok) return std::unexpected(fmt::format("URL host must be lower-case letters, digits, '-' and '.': {}", url));
  }
  return std::string(host);
}

std::expected<AppConfig, std::string> build_config() {
  AppConfig c;
  c.product_name = "VEK Desktop";
  c.version = VEK_APP_VERSION;
  auto semver = parse_semver(c.version);
  if (!semver) return std::unexpected(semver.error());
  c.semver = *semver;
  c.identifier = VEK_BUNDLE_ID;

  c.main_window = WindowConfig{
      .label = "main",
      .page = "index.html",
      .title = "VEK Desktop",
      .width = 1366,
      .height = 820,
      .min_width = 1100,
      .min_height = 680,
      .decorations = false,
      .fullscreen = false,
      .background = Rgba{247, 243, 237, 255},
  };
  c.csp = kCsp;

  c.dev_url = "http://localhost:1420/";
  // The host itself is not kept; the call serves to check the address.
  auto dev_host = url_host(c.dev_url);
  if (!dev_host) return std::unexpected(dev_host.error());
  c.frontend_dist = "../dist";
  c.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};

  c.updater.endpoints = {VEK_UPDATER_ENDPOINT};
  c.updater.pubkey = VEK_UPDATER_PUBKEY;
  c.updater.windows_install_mode = "passive";
  // One endpoint that is not https fails the whole configuration.
  for (const auto& e : c.updater.endpoints) {
    if (!e.starts_with("https://")) return std::unexpected(fmt::format("update endpoint must be https: {}", e));
  }

  c.package = PackageInfo{
      .name = "VEK Desktop",
      .version = c.version,
      .authors = "Talvo Labs",
      .description = "VEK Desktop: the till and books on a GTK/WebKitGTK shell with a C++ core (docs in docs/desktop)",
      .package_name = "vek-desktop",
  };

  // Derived from the default server address, so the host that requests may reach follows that
  // build setting.
  auto api_host = url_host(VEK_DEFAULT_SERVER_URL);
  if (!api_host) return std::unexpected(api_host.error());
  c.api_host = *api_host;
  // Copied without url_host, so the build setting must already be a bare lower-case host name, not
  // a URL.
  c.site_host = VEK_SITE_HOST;
  return c;
}

}  // namespace vek_context
