#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/api_records.h"
#include "vek_core/json.h"
#include "vek_core/thread_annotations.h"

// The native side's one road to the server API: a blocking client with fixed
// time-outs and identity headers, whose every failure is one text to show.
namespace vek_core::api {

// The error of every API call. `text()` is what the user reads.
struct ApiError {
  enum class Kind {
    Transport,   // not sent, or the answer could not be read; `message` is the short reason
    Status,      // a status outside 200..299; `message` comes from `detail_of`
    Unexpected,  // a 2xx answer that is not the JSON the caller expects; the reader's message
  };

  Kind kind = Kind::Transport;
  uint16_t status = 0;  // only for Status
  std::string message;

  static ApiError transport(std::string reason);
  static ApiError refused(uint16_t status, std::string message);
  static ApiError unexpected(std::string message);

  // True for a Status error with this code.
  bool is_status(uint16_t code) const { return kind == Kind::Status && status == code; }
  // "can't reach the server: {}", the server's message alone, or
  // "the server sent something unexpected: {}".
  std::string text() const;
};

// This installation as every request names it; set once per process.
struct ClientIdentity {
  std::string version;
  std::string install_id;
};

// Fills the process-wide identity unless it is already filled (then nothing
// changes). Call before any thread sends requests.
void set_client_identity(std::string version, std::string install_id);
// The identity, or none before `set_client_identity`.
std::optional<ClientIdentity> client_identity();

// The id in "install-id" of `data_dir` when it is valid (at least 8 of
// [A-Za-z0-9-] after trimming); else a new UUID, written back with no line end.
// Never fails: write failures are ignored and the new id is still returned.
std::string load_or_create_install_id(const std::filesystem::path& data_dir);

// The "X-VEK-Platform" value: "{os}-{arch}" of the build target, lower case.
std::string platform();

// The message of a refused request (status outside 2xx): the "detail" text, the
// joined "msg" texts of a "detail" list, a short plain body, or
// "The server said no (HTTP {}).".
std::string detail_of(std::string_view body, uint16_t status);

// The reason of a transport failure from libcurl's result code (a CURLcode) and
// its description: "it took too long to answer", "no connection", or the description.
std::string short_reason(int curl_code, std::string_view description);

// True when `url` may be used as the server base URL: it begins with "https://",
// or it is plain http on exactly the host "localhost" or "127.0.0.1".
bool server_address_allowed(std::string_view url);

// The public root certificate authorities every https request is checked
// against, embedded at build time from Mozilla's set: PEM texts one after
// another, alive for the whole program. The machine's own store is never read.
std::string_view builtin_root_certificates();
// How many roots that text holds.
size_t builtin_root_count();

// Settings of the HTTP client. The defaults are the product's; tests shorten
// the time-outs and trust their own certificate authority.
struct ApiOptions {
  std::chrono::milliseconds connect_timeout{8000};
  std::chrono::milliseconds request_timeout{30000};  // the whole exchange, body included
  // Tests only: a PEM file of roots trusted instead of the built-in public set
  // (a loopback TLS server's own authority). No setting of the program fills it.
  std::optional<std::filesystem::path> ca_file;
};

// A client for one operation (a command's work, one sync run). Holds one
// connection pool, reused by every request it sends; use it from one thread.
class Api {
 public:
  // `base_url` loses every trailing "/"; nothing else is checked here. Plain
  // http is used only for the addresses `server_address_allowed` admits; any
  // other http address fails each request as a transport error. TLS is always
  // verified. Stops the program when the HTTP client cannot be built.
  Api(std::string_view base_url, std::optional<std::string> token, ApiOptions options = {});
  ~Api();
  Api(Api&& other) noexcept;
  Api& operator=(Api&& other) noexcept;
  Api(const Api&) = delete;
  Api& operator=(const Api&) = delete;

  const std::string& base() const { return base_; }
  const std::optional<std::string>& token() const { return token_; }

  // Sends `method` to base + `path` (path begins with "/") with the identity
  // headers, the optional idempotency key, the bearer token and the optional
  // JSON body. A 2xx answer decodes as any JSON value (blank = null): large
  // integers are kept and a repeated key keeps its last value. The account
  // endpoints below read their records strictly instead.
  std::expected<json::Json, ApiError> send_keyed(std::string_view method, std::string_view path,
                                                 const std::optional<json::Json>& body,
                                                 const std::optional<std::string>& idempotency_key)
      VEK_EXCLUDES(db::database_lock);

  // As `send_keyed`, but the answer must be a JSON list.
  std::expected<std::vector<json::Json>, ApiError> send_keyed_list(
      std::string_view method, std::string_view path, const std::optional<json::Json>& body,
      const std::optional<std::string>& idempotency_key) VEK_EXCLUDES(db::database_lock);

  // POST "/auth/login-email" {"device_name","email" (trimmed),"password"} -> LoginOut.
  std::expected<LoginOut, ApiError> login_email(std::string_view email, std::string_view password)
      VEK_EXCLUDES(db::database_lock);
  // GET "/auth/me" -> Session.
  std::expected<Session, ApiError> me() VEK_EXCLUDES(db::database_lock);
  // GET "/businesses" -> the page's items in the server's order.
  std::expected<std::vector<BusinessSummary>, ApiError> businesses() VEK_EXCLUDES(db::database_lock);
  // POST "/businesses/active" {"business_id"} -> the answer (callers ignore it).
  std::expected<json::Json, ApiError> switch_business(std::string_view business_id)
      VEK_EXCLUDES(db::database_lock);

 private:
  struct Answer {
    long status = 0;
    std::string body;
  };
  // How a 2xx body is read: as any JSON value, or by the record reader's rules
  // (a repeated key or an integer above the signed range refused).
  enum class Decode { AnyValue, Record };

  // One exchange: the answer with its status, or a transport failure.
  std::expected<Answer, ApiError> exchange(std::string_view method, std::string_view path,
                                           const std::optional<json::Json>& body,
                                           const std::optional<std::string>& idempotency_key);
  // The decoded 2xx body (blank = null), or the error for the answer.
  std::expected<json::Json, ApiError> answer_json(std::string_view method, std::string_view path,
                                                  const std::optional<json::Json>& body,
                                                  const std::optional<std::string>& idempotency_key,
                                                  Decode decode);
  // As `send_keyed` without a key, decoded for a typed record.
  std::expected<json::Json, ApiError> send_for_record(std::string_view method, std::string_view path,
                                                      const std::optional<json::Json>& body);

  std::string base_;
  std::optional<std::string> token_;
  ApiOptions options_;
  std::string user_agent_;
  bool plain_http_ok_ = false;
  void* curl_ = nullptr;  // CURL*, owned
};

}  // namespace vek_core::api
