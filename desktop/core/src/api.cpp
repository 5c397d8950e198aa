/*
 * Sends HTTP requests to the server through libcurl and turns each outcome into a JSON value or an
 * ApiError. The three send methods go through answer_json, which judges the status and parses the
 * body, and that in turn calls exchange, which makes one transfer on the curl handle the Api owns.
 * The client identity is shared by the whole process behind a mutex. It should be set before the
 * first Api is built, because the user agent is fixed at construction, while the install id is
 * read again for each request.
 */
#include "vek_core/api.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include <fmt/core.h>

#include "vek_core/random.h"
#include "vek_core/unicode.h"

namespace vek_core::api {
namespace {

using json::Json;

constexpr const char* kPlainHttpRefused =
    "plain http is only used for this computer (localhost or 127.0.0.1); the server address must start with https://";

// True when the address names the plain "http" scheme, in any letter case.
bool has_http_scheme(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (url.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScheme[i]) return false;
  }
  return true;
}

// Guards client_cell, which is empty until set_client_identity runs.
std::mutex client_mu;
std::optional<ClientIdentity> client_cell;

// Ends the program when libcurl cannot be set up or cannot allocate, so code after a handle or
// list creation never meets a null pointer.
[[noreturn]] void fatal_client() {
  std::fputs("HTTP client builds with static settings\n", stderr);
  std::abort();
}

// libcurl's global set-up must come before any handle is made. The once flag lets Api objects be
// constructed on several threads without repeating it.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) fatal_client();
  });
}

bool is_token_char(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The method goes into the request line as it stands, so a space or line break must not pass.
// Letter case is neither checked nor changed: "get" is valid but does not match the "GET" branch
// in exchange.
bool valid_method(std::string_view m) {
  if (m.empty()) return false;
  for (char c : m) {
    if (!is_token_char(c)) return false;
  }
  return true;
}

// Header values may hold visible characters, spaces, tabs and bytes above 0x7F;
// a line break would let a value start a header of its own.
bool valid_header_value(std::string_view v) {
  // Read as unsigned so that bytes above 0x7F stay large. As negative chars they would compare
  // below 0x20 and accented text would be refused.
  for (unsigned char c : v) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

// libcurl's write callback, called once per received chunk, hence the append. Returning any count
// other than the one offered would make libcurl abort the transfer.
size_t collect_body(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Owns the request's header lines. libcurl keeps only the pointer to the list, so the object must
// live until the transfer has finished.
struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  void add(const std::string& line) {
    // Append copies the line, so temporaries are fine. On failure it returns null and leaves the
    // old list intact, which is why the result is tested before it replaces `list`.
    curl_slist* next = curl_slist_append(list, line.c_str());
    if (next == nullptr) fatal_client();
    list = next;
  }
};

bool is_ascii_id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// The file's bytes, or none when it cannot be opened or read. An empty file gives an empty text,
// not none.
std::optional<std::string> read_whole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

}  // namespace

ApiError ApiError::transport(std::string reason) { return {Kind::Transport, 0, std::move(reason)}; }

ApiError ApiError::refused(uint16_t status, std::string message) {
  return {Kind::Status, status, std::move(message)};
}

ApiError ApiError::unexpected(std::string message) { return {Kind::Unexpected, 0, std::move(message)}; }

// A refusal is shown in the server's own words; the other two kinds get a prefix telling where the
// request failed.
std::string ApiError::text() const {
  switch (kind) {
    case Kind::Transport: return fmt::format("can't reach the server: {}", message);
    case Kind::Status: return message;
    case Kind::Unexpected: return fmt::format("the server sent something unexpected: {}", message);
  }
  return message;
}

// The first call wins and later ones are ignored, so the identity cannot change while requests are
// running.
void set_client_identity(std::string version, std::string install_id) {
  std::lock_guard lock(client_mu);
  if (client_cell) return;
  client_cell = ClientIdentity{std::move(version), std::move(install_id)};
}

// Returns a copy, so the caller can use it after the lock is released.
std::optional<ClientIdentity> client_identity() {
  std::lock_guard lock(client_mu);
  return client_cell;
}

// Reuses the stored id when, once trimmed, it has at least 8 characters, all ASCII letters, digits
// or "-". Otherwise a fresh UUID replaces the file's content. A failed write is not reported: the
// new id serves this run, and the next start creates another.
std::string load_or_create_install_id(const std::filesystem::path& data_dir) {
  const auto file = data_dir / "install-id";
  if (auto text = read_whole(file)) {
    std::string_view id = unicode::trim(*text);
    bool valid = id.size() >= 8;
    for (char c : id) valid = valid && is_ascii_id_char(c);
    if (valid) return std::string(id);
  }
  std::string id = random::uuid_v4();
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << id;
  return id;
}

// Describes the build, not the running machine: both halves are fixed by the preprocessor, giving
// for example "linux-x86_64".
std::string platform() {
#if defined(__APPLE__)
  constexpr const char* os = "macos";
#elif defined(__linux__)
  constexpr const char* os = "linux";
#elif defined(_WIN32)
  constexpr const char* os = "windows";
#else
  constexpr const char* os = "unknown";
#endif
#if defined(__x86_64__) || defined(_M_X64)
  constexpr const char* arch = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  constexpr const char* arch = "aarch64";
#else
  constexpr const char* arch = "unknown";
#endif
  return fmt::format("{}-{}", os, arch);
}

// Finds the sentence to show for a refused request. A string "detail" is used as it is; a list has
// its "msg" texts joined, so entries "Value error, too long" and "bad" give "too long; bad". JSON
// of any other shape gives the fallback with the status number.
std::string detail_of(std::string_view body, uint16_t status) {
  const std::string fallback = fmt::format("The server said no (HTTP {}).", status);
  // The last argument turns parse exceptions off; text that is not JSON comes back as a discarded
  // value.
  Json parsed = Json::parse(body.begin(), body.end(), nullptr, false);
  if (!parsed.is_discarded()) {
    if (!parsed.is_object()) return fallback;
    auto it = parsed.find("detail");
    if (it == parsed.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    if (!it->is_array()) return fallback;
    std::string joined;
    bool any = false;
    for (const Json& entry : *it) {
      if (!entry.is_object()) continue;
      auto msg = entry.find("msg");
      // Entries without a text "msg" are skipped; if none has one, `any` stays false and the
      // fallback is used.
      if (msg == entry.end() || !msg->is_string()) continue;
      std::string_view text = msg->get_ref<const std::string&>();
      while (text.starts_with("Value error, ")) text.remove_prefix(std::string_view("Value error, ").size());
      if (any) joined += "; ";
      joined += text;
      any = true;
    }
    return any ? joined : fallback;
  }
  // A body that is not JSON is shown only when short. The 300 bytes are counted before trimming,
  // so a long HTML error page gives the fallback.
  if (body.size() <= 300) {
    std::string_view trimmed = unicode::trim(body);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return fallback;
}

std::string short_reason(int curl_code, std::string_view description) {
  switch (static_cast<CURLcode>(curl_code)) {
    case CURLE_OPERATION_TIMEDOUT: return "it took too long to answer";
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return "no connection";
    default: return std::string(description);
  }
}

// Accepts https for any host and plain http for the two local names. After such a name the text
// must end or go on with ":" or "/", so "localhost:8000" passes but a longer name that merely
// begins with "localhost" does not.
bool server_address_allowed(std::string_view url) {
  if (url.starts_with("https://")) return true;
  for (std::string_view prefix : {std::string_view("http://localhost"), std::string_view("http://127.0.0.1")}) {
    if (!url.starts_with(prefix)) continue;
    std::string_view rest = url.substr(prefix.size());
    if (rest.empty() || rest.front() == ':' || rest.front() == '/') return true;
  }
  return false;
}

Api::Api(std::string_view base_url, std::optional<std::string> token, ApiOptions options)
    : token_(std::move(token)), options_(std::move(options)) {
  global_init();
  curl_ = curl_easy_init();
  if (curl_ == nullptr) fatal_client();
  while (!base_url.empty() && base_url.back() == '/') base_url.remove_suffix(1);
  base_ = std::string(base_url);
  auto identity = client_identity();
  user_agent_ = fmt::format("VEK-Desktop/{}", identity ? identity->version : "0.0.0");
  // True only for an accepted plain-http base. An https base leaves it false, which later limits
  // the transfer and its redirects to https.
  plain_http_ok_ = !base_.starts_with("https://") && server_address_allowed(base_);
}

Api::~Api() {
  if (curl_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

Api::Api(Api&& other) noexcept
    : base_(std::move(other.base_)),
      token_(std::move(other.token_)),
      options_(std::move(other.options_)),
      user_agent_(std::move(other.user_agent_)),
      plain_http_ok_(other.plain_http_ok_),
      curl_(other.curl_) {
  // The handle has one owner; without this both destructors would free it. The moved-from Api can
  // no longer send.
  other.curl_ = nullptr;
}

Api& Api::operator=(Api&& other) noexcept {
  // On self-assignment the clean-up below would free the very handle that is then kept.
  if (this != &other) {
    if (curl_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(curl_));
    base_ = std::move(other.base_);
    token_ = std::move(other.token_);
    options_ = std::move(other.options_);
    user_agent_ = std::move(other.user_agent_);
    plain_http_ok_ = other.plain_http_ok_;
    curl_ = other.curl_;
    other.curl_ = nullptr;
  }
  return *this;
}

// Makes one transfer and returns an Answer for any HTTP status, 404 and 500 included. Errors here
// mean that the request was refused before sending or that the transfer failed. The handle is
// reused, so one Api must not run two requests at the same time.
std::expected<Api::Answer, ApiError> Api::exchange(std::string_view method, std::string_view path,
                                                   const std::optional<Json>& body,
                                                   const std::optional<std::string>& idempotency_key) {
  if (!valid_method(method)) return std::unexpected(ApiError::transport("invalid HTTP method"));
  // The token never travels in the clear to another host; say so rather than libcurl's protocol words.
  if (!plain_http_ok_ && has_http_scheme(base_)) {
    return std::unexpected(ApiError::transport(kPlainHttpRefused));
  }

  HeaderList headers;
  headers.add("X-VEK-Platform: " + platform());
  // Views of the values that come from outside, checked together before anything is sent. They
  // point into `identity`, the key and the token, which all outlive the check.
  std::vector<std::string_view> values;
  const auto identity = client_identity();
  if (identity) {
    headers.add("X-VEK-Install: " + identity->install_id);
    values.push_back(identity->install_id);
  }
  if (idempotency_key) {
    headers.add("Idempotency-Key: " + *idempotency_key);
    values.push_back(*idempotency_key);
  }
  if (token_) {
    headers.add("Authorization: Bearer " + *token_);
    values.push_back(*token_);
  }
  for (std::string_view v : values) {
    if (!valid_header_value(v)) return std::unexpected(ApiError::transport("invalid header value"));
  }
  std::string payload;
  if (body) {
    payload = json::dump_sorted(*body);
    headers.add("Content-Type: application/json");
  } else {
    headers.add("Content-Type:");  // no form type for an empty body
  }
  headers.add("Expect:");  // no 100-continue round trip before larger bodies

  CURL* h = static_cast<CURL*>(curl_);
  // Reset keeps the handle's open connections, so requests of one Api reuse them.
  curl_easy_reset(h);
  char errbuf[CURL_ERROR_SIZE] = {0};
  // Joined without adding a slash: the constructor stripped those ending the base, so `path`
  // brings its own.
  std::string url = fmt::format("{}{}", base_, path);
  std::string received;
  const char* protocols = plain_http_ok_ ? "http,https" : "https";
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for its time-outs, which is needed in a program with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connect_timeout.count()));
  // Covers the whole transfer, connecting included. libcurl takes 0 as no limit.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.request_timeout.count()));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (options_.ca_file) {
    curl_easy_setopt(h, CURLOPT_CAINFO, options_.ca_file->c_str());
  } else {
    // Only the built-in public roots: neither the system bundle nor its folder is read.
    const std::string_view roots = builtin_root_certificates();
    // NOCOPY makes libcurl read the certificates in place, so their bytes must outlive the
    // transfer. The cast is needed only because the blob's field is not const.
    curl_blob blob{const_cast<char*>(roots.data()), roots.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
  }
  // Outside the branches on purpose: with a caller's `ca_file` too, no certificate folder is
  // consulted.
  curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(h, CURLOPT_USERAGENT, user_agent_.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);

  const std::string method_text(method);
  if (method == "GET" && !body) {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD" && !body) {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else {
    // The explicit size keeps libcurl from measuring the text itself, and 0 sends an empty body.
    // libcurl does not copy the payload, so the string must stay unchanged until the transfer
    // ends.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, payload.c_str());
    // POSTFIELDS has already made this a POST; only the verb is replaced, so PUT, PATCH and DELETE
    // share this path.
    if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method_text.c_str());
  }

  CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK) {
    // The buffer was zeroed, so an empty one means libcurl left no detail and its general text for
    // the code is used.
    std::string description = errbuf[0] != '\0' ? std::string(errbuf) : curl_easy_strerror(rc);
    return std::unexpected(ApiError::transport(short_reason(rc, description)));
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // The body is read as text: invalid UTF-8 is replaced, as a text reader would.
  return Answer{status, unicode::make_valid_utf8(received)};
}

// Turns an Answer into JSON: transport errors pass through, a status outside 200 to 299 becomes a
// refusal worded by detail_of, and text the chosen parser rejects becomes an unexpected-answer
// error.
std::expected<Json, ApiError> Api::answer_json(std::string_view method, std::string_view path,
                                               const std::optional<Json>& body,
                                               const std::optional<std::string>& idempotency_key,
                                               Decode decode) {
  auto answer = exchange(method, path, body, idempotency_key);
  if (!answer) return std::unexpected(answer.error());
  if (answer->status < 200 || answer->status > 299) {
    auto status = static_cast<uint16_t>(answer->status);
    return std::unexpected(ApiError::refused(status, detail_of(answer->body, status)));
  }
  std::string_view text = answer->body;
  // A success without content, such as a 204, is parsed as JSON null instead of failing as empty
  // text.
  if (unicode::trim(text).empty()) text = "null";
  auto parsed = decode == Decode::Record ? json::parse_strict(text) : json::parse_value(text);
  if (!parsed) return std::unexpected(ApiError::unexpected(parsed.error()));
  return std::move(*parsed);
}

std::expected<Json, ApiError> Api::send_keyed(std::string_view method, std::string_view path,
                                              const std::optional<Json>& body,
                                              const std::optional<std::string>& idempotency_key) {
  return answer_json(method, path, body, idempotency_key, Decode::AnyValue);
}

// Takes no idempotency key, so the server gets no such header to recognise a repeated request by.
std::expected<Json, ApiError> Api::send_for_record(std::string_view method, std::string_view path,
                                                   const std::optional<Json>& body) {
  return answer_json(method, path, body, std::nullopt, Decode::Record);
}

std::expected<std::vector<Json>, ApiError> Api::send_keyed_list(std::string_view method, std::string_view path,
                                                                const std::optional<Json>& body,
                                                                const std::optional<std::string>& idempotency_key) {
  auto value = answer_json(method, path, body, idempotency_key, Decode::AnyValue);
  if (!value) return std::unexpected(value.error());
  // A success with an empty body arrives here as null, so it is an error for a list call although
  // send_keyed would return it.
  if (!value->is_array()) {
    return std::unexpected(
        ApiError::unexpected(fmt::format("invalid type: {}, expected a list", json::type_name(*value))));
  }
  std::vector<Json> items;
  items.reserve(value->size());
  // The parsed array is dropped on return, so its elements are moved out instead of copied.
  for (Json& item : *value) items.push_back(std::move(item));
  return items;
}

}  // namespace vek_core::api
