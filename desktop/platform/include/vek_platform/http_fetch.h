#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// The parts of a page's HTTP request that need no network: reading the
// request a page describes, the answer's status line and headers, and where a
// redirect leads. The transport (http_transport.h) puts them on the wire.
namespace vek_platform::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart form: a text field, or a file when `file_name` is set.
struct FormPart {
  std::string name;
  std::string value;  // the text, or the file's bytes
  std::optional<std::string> file_name;
  std::string type;   // the file's media type
};

struct Body {
  enum class Kind { none, text, bytes, form };
  Kind kind = Kind::none;
  std::string data;  // text or bytes
  std::vector<FormPart> parts;
};

// A request as a page asked for it, checked.
struct FetchRequest {
  std::string url;
  std::string method = "GET";
  Headers headers;
  Body body;
  int64_t connect_timeout_ms = 30000;
  std::optional<int64_t> timeout_ms;
};

// Reads the argument object of "http:fetch" (keys as the pages send them); the
// error is the text the page reads. The URL is not checked against any scope here.
std::expected<FetchRequest, std::string> read_fetch_args(const nlohmann::json& args, std::string_view command);

// The reason phrase of a status line ("HTTP/1.1 404 Not Found" -> "Not Found"; "" when there is none).
std::string status_text(std::string_view status_line);

// Adds one received header line ("Name: value\r\n") to `headers`; a folded
// continuation line extends the last value. Lines without a colon are skipped.
void add_header_line(Headers& headers, std::string_view line);

// The first value of a header, names compared without regard to case.
std::optional<std::string> header_value(const Headers& headers, std::string_view name);

// What a request becomes when it follows a redirect with `status` to `next_url`
// (already resolved against the current address): 303, and 301/302 after a POST,
// turn into a GET without a body or the headers that describe one; 307 and 308
// keep everything. Credentials are not carried to another origin.
FetchRequest redirected(const FetchRequest& from, int status, const std::string& next_url);

// True for the statuses the transport follows when the answer names a Location.
bool is_redirect(int status);

// "scheme://host[:port]" of an absolute URL, lower-cased; "" when there is none.
std::string origin_of(std::string_view url);

// Standard base64 with padding. Decoding refuses anything else.
std::string base64_encode(std::string_view bytes);
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace vek_platform::http
