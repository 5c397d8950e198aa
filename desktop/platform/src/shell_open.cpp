/*
 * Opens an address from a page in an outside program, by appending it to the configured opener
 * command. Only a few schemes pass the check before anything is started. The call succeeds once
 * the opener has started; how the opener fares afterwards is not reported.
 */
#include "vek_platform/shell_open.h"

#include <fmt/core.h>

#include "service_args.h"
#include "child_process.h"

namespace vek_platform {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool openable_address(std::string_view address) {
  for (char c : address) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count
    // as control characters.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  size_t colon = address.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : address.substr(0, colon)) scheme += lower(c);
  std::string_view rest = address.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (!rest.starts_with("//")) return false;
    // For "//host/a" the search finds index 6, and 6 - 2 gives the four characters "host". Without
    // a delimiter the length is huge and substr takes the rest.
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    return !authority.empty() && authority.front() != '@' && authority.front() != ':';
  }
  return (scheme == "mailto" || scheme == "tel" || scheme == "sms" || scheme == "whatsapp") && !rest.empty();
}

ShellOpenService::ShellOpenService(std::vector<std::string> opener) : opener_(std::move(opener)) {}

bool ShellOpenService::handle(Application&, std::string_view op, Invoke& call) {
  if (op != "shell:open") return false;
  auto path = args::text(call, "path");
  if (!path) {
    std::move(call).reject(path.error());
    return true;
  }
  if (!openable_address(*path)) {
    std::move(call).reject("shell open refused: only http, https, mailto, tel, sms and whatsapp addresses may be opened");
    return true;
  }
  std::vector<std::string> argv = opener_;
  argv.push_back(*path);
  auto pid = spawn::start(argv);
  if (!pid) {
    std::move(call).reject(fmt::format("failed to open {}: {}", *path, pid.error()));
    return true;
  }
  spawn::reap_later(*pid);
  std::move(call).resolve(nullptr);
  return true;
}

}  // namespace vek_platform
