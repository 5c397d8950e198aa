#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

// The application's built-in configuration: identity, the main window, the
// content security policy, the updater settings and the package information.
// Nothing of it is read from a file at run time.
namespace vek_context {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct WindowConfig {
  std::string label;
  std::string page;  // an embedded page, not an outside address
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool decorations = true;
  bool fullscreen = false;
  Rgba background;
};

struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string pubkey;  // Base64 of a two-line minisign public key file
  std::string windows_install_mode;
};

struct PackageInfo {
  std::string name;
  std::string version;
  std::string authors;
  std::string description;
  std::string package_name;
};

struct SemVer {
  uint64_t major = 0, minor = 0, patch = 0;
  friend bool operator==(const SemVer&, const SemVer&) = default;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  SemVer semver;
  std::string identifier;  // bundle id: names the keyring service and the data folders
  WindowConfig main_window;
  std::string csp;  // the policy before the script hashes are added
  std::string dev_url;
  std::string frontend_dist;
  std::vector<std::string> icons;
  UpdaterConfig updater;
  PackageInfo package;
  std::string api_host;   // host of the built-in default server base URL
  std::string site_host;  // the maker's web-site host
};

// Parses "MAJOR.MINOR.PATCH" (no pre-release or build parts); the error names the text.
std::expected<SemVer, std::string> parse_semver(const std::string& text);

// The host of an absolute http(s) URL ("https://api.example.com/v1" -> "api.example.com"),
// or an error naming the URL.
std::expected<std::string, std::string> url_host(const std::string& url);

// Assembles the configuration and checks its fixed texts (the development URL and
// the version). An error means the build is faulty.
std::expected<AppConfig, std::string> build_config();

}  // namespace vek_context
