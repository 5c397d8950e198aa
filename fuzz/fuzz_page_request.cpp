// A page's HTTP request description, as untrusted JSON: reading it never fails
// other than with a text, and what it accepts goes on the wire unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vek_platform/http_fetch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto args = nlohmann::json::parse(text, nullptr, false);
  if (!args.is_discarded()) {
    auto request = vek_platform::http::read_fetch_args(args, "http:fetch");
    if (request) {
      for (const auto& [name, value] : request->headers) {
        for (char c : name + value) {
          if (c == '\r' || c == '\n') __builtin_trap();
        }
      }
      if (request->body.kind != vek_platform::http::Body::Kind::none &&
          (request->method == "GET" || request->method == "HEAD")) {
        __builtin_trap();
      }
    }
  }
  auto decoded = vek_platform::http::base64_decode(text);
  if (decoded && vek_platform::http::base64_encode(*decoded) != text) __builtin_trap();
  vek_platform::http::Headers headers;
  vek_platform::http::add_header_line(headers, text);
  (void)vek_platform::http::status_text(text);
  return 0;
}
