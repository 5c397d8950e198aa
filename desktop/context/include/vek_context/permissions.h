#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Which platform-service operations a page may call from each window. The
// application's own commands stand outside these tables: every window may call them.
namespace vek_context {

// Window bits of a grant.
inline constexpr uint8_t kMain = 1;
inline constexpr uint8_t kPrint = 2;
inline constexpr uint8_t kDisplay = 4;

// One operation and the windows it is granted to. `scope_id` is 0 except on the
// HTTP transport operations, whose calls must also pass the URL scope.
struct Grant {
  std::string_view operation;  // "service:command", e.g. "window:set_fullscreen"
  uint8_t windows;
  int scope_id;
};

// The whole grant table, one row per operation, each operation once.
std::span<const Grant> grant_table();

// The operations a window with this label may call (empty for an unknown label).
std::vector<std::string_view> operations_for(std::string_view label);

// The verdict on one call.
enum class Verdict { allowed, not_granted, out_of_scope };

// Whether a page of window `label` may call `operation`. The HTTP transport's
// request-opening operation (`carries_url`) must also have its `url` inside the
// URL scope; its follow-up operations carry no URL and are admitted by the grant
// alone here, the transport itself admitting them only for a request that an
// admitted fetch of the same window opened. `url` is ignored for every other
// operation. Uses the built-in server and web-site hosts.
Verdict admit(std::string_view label, std::string_view operation, std::string_view url = {});

// `admit(...) == Verdict::allowed`.
bool allowed(std::string_view label, std::string_view operation, std::string_view url = {});

// True for the one operation whose calls name the address they reach ("http:fetch").
bool carries_url(std::string_view operation);

// The HTTP transport's URL scope: https to the API host, the web-site host or a
// subdomain of either (default port), and plain http to localhost or 127.0.0.1 on any port.
bool url_in_scope(std::string_view url, std::string_view api_host, std::string_view site_host);

// The file system's folders, each named after the application's identifier.
struct AppFolders {
  std::filesystem::path config, data, local_data, cache, log;
};

// The file system's global scope: true when `path` is one of the five folders or
// lies below one. Relative paths and ".." steps out of a folder are refused.
bool path_in_scope(const std::filesystem::path& path, const AppFolders& folders);

}  // namespace vek_context
