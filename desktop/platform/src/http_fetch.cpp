/*
 * Turns a page's JSON arguments into a checked `FetchRequest` and supplies the pure HTTP helpers
 * that the transport calls while a request runs. `read_fetch_args` reads url, method, headers,
 * body and timeouts in that order and stops at the first error, which it returns as text ready for
 * the page. During a transfer, `add_header_line` builds up a `Headers` list that `header_value`
 * searches, and `redirected` derives the next hop's request from the last one. The base64 pair
 * carries binary data through JSON. Nothing here does I/O or keeps state between calls.
 */
#include "vek_platform/http_fetch.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "vek_platform/page_args.h"

namespace vek_platform::http {

namespace {

// Folds ASCII letters only and ignores the locale, so bytes of 0x80 and above pass through
// unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares without regard to ASCII case. The size test must come first: `std::equal` is given no
// end for `b` and would read past a shorter one.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// RFC 9110 token characters: names of methods and headers.
bool is_token(std::string_view s) {
  // `all_of` is true for an empty range, so the empty name needs its own refusal.
  if (s.empty()) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  });
}

// A header value may hold tabs and visible characters, never a line break or another control character.
bool is_header_value(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    // Plain `char` may be signed. Without the cast, bytes from 0x80 up could be negative, fail the
    // 0x20 test and make every non-ASCII value invalid.
    auto u = static_cast<unsigned char>(c);
    return u == '\t' || (u >= 0x20 && u != 0x7f);
  });
}

// Headers the transport writes itself; a page's own would contradict the request on the wire.
constexpr std::array<std::string_view, 4> kTransportHeaders = {"host", "content-length", "transfer-encoding", "connection"};

// Headers that describe a body, dropped with the body when a redirect turns the request into a GET.
constexpr std::array<std::string_view, 4> kBodyHeaders = {"content-type", "content-encoding", "content-language",
                                                          "content-location"};

// Strips blanks and line ends from both sides; text made only of them gives an empty string. Inner
// spacing stays.
std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

// Reads the optional `headers` list, keeping the page's order and any repeated names. One bad pair
// refuses the whole list; an absent member gives an empty one.
std::expected<Headers, std::string> read_headers(const PageArgs& args) {
  Headers out;
  const nlohmann::json* v = args.member("headers");
  if (v == nullptr) return out;
  if (!v->is_array()) return std::unexpected(args.wrong_type("headers", *v, "a list of [name, value] pairs"));
  for (const nlohmann::json& pair : *v) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      return std::unexpected(args.wrong_type("headers", pair, "a [name, value] pair of strings"));
    }
    std::string name = pair[0].get<std::string>();
    std::string value = pair[1].get<std::string>();
    if (!is_token(name) || !is_header_value(value)) {
      // The message quotes only the name, even when the value is at fault. Dumping it as JSON adds
      // the quotes and escapes control characters.
      return std::unexpected(args.invalid("headers", fmt::format("invalid value: {}, expected an HTTP header", nlohmann::json(name).dump())));
    }
    // Compared without case, so `Host` and `HOST` are refused alike.
    for (std::string_view reserved : kTransportHeaders) {
      if (same_name(name, reserved)) {
        return std::unexpected(
            args.invalid("headers", fmt::format("invalid value: {}, expected a header the page may set", nlohmann::json(name).dump())));
      }
    }
    out.emplace_back(std::move(name), std::move(value));
  }
  return out;
}

// Decodes the base64 string held under `key`, for a whole body or for one file of a form. Errors
// are reported against `body` in both cases, and a missing member is reported as a JSON null.
std::expected<std::string, std::string> base64_member(const PageArgs& args, const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) {
    return std::unexpected(args.wrong_type("body", it == object.end() ? nlohmann::json() : *it, fmt::format("base64 text in `{}`", key)));
  }
  auto bytes = base64_decode(it->get<std::string>());
  if (!bytes) return std::unexpected(args.invalid("body", "invalid value: expected base64 text"));
  return *bytes;
}

// Builds the body from a tagged object whose `type` picks the member to read: `text`, `base64` or
// `parts`. An absent `body` member is no error and leaves a default `Body`.
std::expected<Body, std::string> read_body(const PageArgs& args) {
  Body body;
  const nlohmann::json* v = args.member("body");
  if (v == nullptr) return body;
  // Shared by three cases: a body that is not an object, a missing or non-string `type`, and an
  // unknown kind.
  auto kind_error = [&] { return std::unexpected(args.wrong_type("body", *v, "a body of type \"text\", \"bytes\" or \"form\"")); };
  if (!v->is_object()) return kind_error();
  auto type = v->find("type");
  if (type == v->end() || !type->is_string()) return kind_error();
  std::string kind = type->get<std::string>();
  if (kind == "text") {
    auto text = v->find("text");
    if (text == v->end() || !text->is_string()) {
      return std::unexpected(args.wrong_type("body", text == v->end() ? nlohmann::json() : *text, "a string in `text`"));
    }
    body.kind = Body::Kind::text;
    body.data = text->get<std::string>();
    return body;
  }
  if (kind == "bytes") {
    auto bytes = base64_member(args, *v, "base64");
    if (!bytes) return std::unexpected(bytes.error());
    body.kind = Body::Kind::bytes;
    body.data = std::move(*bytes);
    return body;
  }
  if (kind != "form") return kind_error();
  body.kind = Body::Kind::form;
  auto parts = v->find("parts");
  if (parts == v->end() || !parts->is_array()) {
    return std::unexpected(args.wrong_type("body", parts == v->end() ? nlohmann::json() : *parts, "a list in `parts`"));
  }
  // Parts keep the page's order, and repeated names are kept as separate parts. The first bad part
  // refuses the whole body.
  for (const nlohmann::json& p : *parts) {
    auto part_error = [&] { return std::unexpected(args.wrong_type("body", p, "a form part {name, value} or {name, file}")); };
    if (!p.is_object()) return part_error();
    auto name = p.find("name");
    if (name == p.end() || !name->is_string()) return part_error();
    FormPart part;
    part.name = name->get<std::string>();
    auto value = p.find("value");
    auto file = p.find("file");
    // A string `value` wins when a part has both members; `file` is looked at only when `value` is
    // absent or not a string.
    if (value != p.end() && value->is_string()) {
      part.value = value->get<std::string>();
    } else if (file != p.end() && file->is_object()) {
      auto file_name = file->find("name");
      if (file_name == file->end() || !file_name->is_string()) return part_error();
      part.file_name = file_name->get<std::string>();
      auto type_it = file->find("type");
      // A type that is missing, empty or not a string falls back to the generic binary type
      // instead of failing.
      part.type = (type_it != file->end() && type_it->is_string() && !type_it->get<std::string>().empty())
                      ? type_it->get<std::string>()
                      : "application/octet-stream";
      // For a file, these three strings go into the part's own header lines, where a line break
      // would end the line early. They are checked before the data is decoded.
      if (!is_header_value(part.type) || !is_header_value(*part.file_name) || !is_header_value(part.name)) return part_error();
      auto bytes = base64_member(args, *file, "base64");
      if (!bytes) return std::unexpected(bytes.error());
      part.value = std::move(*bytes);
    } else {
      return part_error();
    }
    body.parts.push_back(std::move(part));
  }
  return body;
}

}  // namespace

// Results from `args` have two layers: the outer one fails on a bad value, the inner one is empty
// when the member is absent. Hence the double dereference, and the separate test that makes only
// `url` required.
std::expected<FetchRequest, std::string> read_fetch_args(const nlohmann::json& args_json, std::string_view command) {
  PageArgs args(args_json, command);
  FetchRequest r;
  auto url = args.text("url");
  if (!url) return std::unexpected(url.error());
  if (!*url) return std::unexpected(args.missing("url"));
  r.url = **url;

  auto method = args.text("method");
  if (!method) return std::unexpected(method.error());
  if (*method) {
    if (!is_token(**method)) {
      return std::unexpected(args.invalid("method", fmt::format("invalid value: {}, expected an HTTP method", nlohmann::json(**method).dump())));
    }
    r.method = **method;
    // The usual methods in any case, as browsers do; others keep the page's spelling.
    for (std::string_view m : {"DELETE", "GET", "HEAD", "OPTIONS", "POST", "PUT", "PATCH"}) {
      // Rewrites a match to capitals, so `post` becomes `POST`. Later code compares methods
      // exactly and depends on this.
      if (same_name(r.method, m)) r.method = m;
    }
  }

  auto headers = read_headers(args);
  if (!headers) return std::unexpected(headers.error());
  r.headers = std::move(*headers);

  auto body = read_body(args);
  if (!body) return std::unexpected(body.error());
  r.body = std::move(*body);
  // Must follow the method's normalisation: `get` has become `GET` by now and is caught by the
  // exact comparison.
  if (r.body.kind != Body::Kind::none && (r.method == "GET" || r.method == "HEAD")) {
    return std::unexpected(args.invalid("body", "a GET or HEAD request has no body"));
  }

  // Limits are in milliseconds: at most 600000, ten minutes, to connect. When absent, the request
  // keeps its default.
  auto connect = args.whole("connectTimeout", 1, 600000);
  if (!connect) return std::unexpected(connect.error());
  if (*connect) r.connect_timeout_ms = **connect;
  // At most 86400000 ms, one day. When absent, `timeout_ms` stays empty and the transport sets no
  // overall deadline.
  auto timeout = args.whole("timeout", 1, 86400000);
  if (!timeout) return std::unexpected(timeout.error());
  r.timeout_ms = *timeout;
  return r;
}

// Returns what follows the second space, inner spaces included: `HTTP/1.1 404 Not Found` gives
// `Not Found`. A line without a reason, such as `HTTP/2 200`, has lost its trailing blank to
// `trim`, finds no second space and gives an empty string.
std::string status_text(std::string_view line) {
  std::string l = trim(line);
  // "HTTP/x.y SSS reason"
  size_t first = l.find(' ');
  if (first == std::string::npos) return "";
  size_t second = l.find(' ', first + 1);
  if (second == std::string::npos) return "";
  return trim(std::string_view(l).substr(second + 1));
}

void add_header_line(Headers& headers, std::string_view line) {
  // A line that starts with a blank continues the previous header: its trimmed text is joined to
  // that value with one space. With no header before it, it is dropped.
  if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    if (!headers.empty()) {
      std::string more = trim(line);
      if (!more.empty()) headers.back().second += " " + more;
    }
    return;
  }
  size_t colon = line.find(':');
  // Lines without a colon, or with nothing before it, are skipped without an error.
  if (colon == std::string_view::npos || colon == 0) return;
  headers.emplace_back(std::string(line.substr(0, colon)), trim(line.substr(colon + 1)));
}

// Returns the first match when a name repeats. An empty optional means absent, which differs from
// a header present with an empty value.
std::optional<std::string> header_value(const Headers& headers, std::string_view name) {
  for (const auto& [n, v] : headers) {
    if (same_name(n, name)) return v;
  }
  return std::nullopt;
}

// Other 3xx codes, such as 304, count as final answers.
bool is_redirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string origin_of(std::string_view url) {
  size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return "";
  // The search starts after the `://`, whose slashes would otherwise end the origin at once. A
  // port stays part of the result; with no path, query or fragment, `end` is npos and the whole
  // text is taken.
  size_t end = url.find_first_of("/?#", scheme_end + 3);
  std::string out(url.substr(0, end));
  for (char& c : out) c = lower(c);
  return out;
}

FetchRequest redirected(const FetchRequest& from, int status, const std::string& next_url) {
  FetchRequest next = from;
  next.url = next_url;
  // A POST answered with 302 becomes a GET, while a PUT keeps its method and body. 303 turns
  // everything but HEAD into a GET; 307 and 308 change nothing.
  bool to_get = (status == 303 && from.method != "HEAD") || ((status == 301 || status == 302) && from.method == "POST");
  if (to_get) {
    next.method = "GET";
    next.body = Body{};
    std::erase_if(next.headers, [](const auto& h) {
      return std::any_of(kBodyHeaders.begin(), kBodyHeaders.end(), [&](std::string_view n) { return same_name(h.first, n); });
    });
  }
  // Credentials meant for one origin must not reach another. The comparison is with the previous
  // hop, and since each hop copies the last, a dropped header does not come back if a later
  // redirect returns to the first origin.
  if (origin_of(next_url) != origin_of(from.url)) {
    std::erase_if(next.headers, [](const auto& h) { return same_name(h.first, "authorization"); });
  }
  return next;
}

std::string base64_encode(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Each byte goes through `uint8_t` first, or a negative `char` would spread its sign bits over
    // the rest of the group.
    uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  size_t rest = bytes.size() - i;
  // One or two bytes are left over. `Ma` is 0x4D 0x61, which splits into 19, 22 and 4, giving
  // `TWE=`; a single byte gives two characters and `==`.
  if (rest > 0) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Strict decoding: line breaks, blanks and missing padding are refused. Empty text decodes to an
// empty string, which is distinct from the empty optional of a failure.
std::optional<std::string> base64_decode(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding counts only in the last two places of the last group. Anywhere else `=` falls
      // through to the lookup, which refuses it.
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad > 0) return std::nullopt;  // data after padding
      v[k] = value(c);
      if (v[k] < 0) return std::nullopt;
    }
    // Bits below the last whole byte must be zero: one text for each byte string.
    if ((pad == 1 && (v[2] & 3) != 0) || (pad == 2 && (v[1] & 15) != 0)) return std::nullopt;
    uint32_t n = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    out += static_cast<char>((n >> 16) & 0xff);
    // Each padding character takes away one output byte, so a group yields three, two or one.
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xff);
    if (pad < 1) out += static_cast<char>(n & 0xff);
  }
  return out;
}

}  // namespace vek_platform::http
