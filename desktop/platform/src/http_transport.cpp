#include "vek_platform/http_transport.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <optional>

#include "vek_platform/page_args.h"

namespace vek_platform {

namespace {

using OJson = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr size_t kReadPiece = size_t{1} << 20;    // most bytes one read answers with
constexpr size_t kBufferLimit = size_t{4} << 20;  // a transfer waits while this much is unread
constexpr int kMaxRedirects = 20;
// A transfer whose page has not taken a byte for this long is given up: nobody is reading.
constexpr auto kStallLimit = std::chrono::minutes(5);
constexpr int64_t kMaxRid = int64_t{1} << 53;  // exact in a page's numbers

constexpr std::array<std::string_view, 5> kOperations = {"http:fetch", "http:fetch_send", "http:fetch_read_body",
                                                        "http:fetch_cancel", "http:fetch_cancel_body"};

std::string cancelled_text() { return "request cancelled"; }

void curl_once() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ready;
}

// The address as libcurl will use it, or nothing when libcurl cannot read it or
// it carries user information. Checking this form, not the page's text, leaves
// no room between what is checked and what is requested.
std::optional<std::string> canonical_url(const std::string& url) {
  CURLU* u = curl_url();
  if (u == nullptr) return std::nullopt;
  std::optional<std::string> out;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* user = nullptr;
    char* password = nullptr;
    bool has_user = curl_url_get(u, CURLUPART_USER, &user, 0) == CURLUE_OK;
    bool has_password = curl_url_get(u, CURLUPART_PASSWORD, &password, 0) == CURLUE_OK;
    curl_free(user);
    curl_free(password);
    char* full = nullptr;
    if (!has_user && !has_password && curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK) out = full;
    curl_free(full);
  }
  curl_url_cleanup(u);
  return out;
}

// Moves a waiting call out of its slot (calls cannot be assigned or swapped).
void take(std::optional<Invoke>& to, std::optional<Invoke>& from) {
  if (from) to.emplace(std::move(*from));
  from.reset();
}

OJson piece_json(std::string_view bytes, bool done) {
  return OJson{{"data", http::base64_encode(bytes)}, {"done", done}};
}

}  // namespace

struct HttpTransport::Request {
  uint64_t rid = 0;
  std::string window;
  http::FetchRequest first;
  UrlCheck allow;

  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  std::condition_variable drained;  // the page took bytes, or the request ended
  bool sent = false;
  bool head_ready = false;
  bool body_done = false;
  std::string buffer;
  std::optional<std::string> error;
  std::optional<Invoke> send_waiter;
  std::optional<Invoke> read_waiter;
};

struct HttpTransport::Table {
  mutable std::mutex mutex;
  std::map<uint64_t, std::shared_ptr<Request>> open;
  uint64_t next_rid = 1;

  void forget(uint64_t rid) {
    std::lock_guard lock(mutex);
    open.erase(rid);
  }
};

namespace {

using Request = HttpTransport::Request;

// One request on the wire: the current hop's answer as it arrives.
struct Transfer {
  Request* request = nullptr;
  CURL* curl = nullptr;
  int hops = 0;
  std::string status_line;
  http::Headers headers;
  int status = 0;
  bool following = false;  // this hop's answer is a redirect the transport follows
  bool head_sent = false;
};

// The final answer's head reaches the page's waiting send.
void deliver_head(Transfer& t) {
  if (t.head_sent) return;
  t.head_sent = true;
  char* effective = nullptr;
  curl_easy_getinfo(t.curl, CURLINFO_EFFECTIVE_URL, &effective);
  OJson headers = OJson::array();
  for (const auto& [name, value] : t.headers) headers.push_back(OJson::array({name, value}));
  OJson head{{"status", t.status},
             {"statusText", http::status_text(t.status_line)},
             {"url", effective ? effective : t.request->first.url},
             {"redirected", t.hops > 0},
             {"headers", std::move(headers)}};
  std::optional<Invoke> waiter;
  {
    std::lock_guard lock(t.request->mutex);
    if (t.request->cancelled) return;
    t.request->head_ready = true;
    take(waiter, t.request->send_waiter);
  }
  if (waiter) std::move(*waiter).resolve(std::move(head));
}

size_t on_header(char* data, size_t size, size_t count, void* self) {
  auto& t = *static_cast<Transfer*>(self);
  size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new answer (after an interim one, or the next hop): start over.
    t.status_line = std::string(line);
    t.headers.clear();
    return n;
  }
  if (line == "\r\n" || line == "\n") {
    long code = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &code);
    if (code < 200) return n;  // 100 Continue and friends: the real answer follows
    t.status = static_cast<int>(code);
    t.following = http::is_redirect(t.status) && http::header_value(t.headers, "location").has_value();
    if (!t.following) deliver_head(t);
    return n;
  }
  http::add_header_line(t.headers, line);
  return n;
}

size_t on_write(char* data, size_t size, size_t count, void* self) {
  auto& t = *static_cast<Transfer*>(self);
  size_t n = size * count;
  if (t.following) return n;  // a redirect's own body is not the page's
  Request& r = *t.request;
  std::optional<Invoke> waiter;
  std::string piece;
  {
    std::unique_lock lock(r.mutex);
    if (r.cancelled) return 0;
    r.buffer.append(data, n);
    if (r.read_waiter) {
      take(waiter, r.read_waiter);
      size_t take = std::min(r.buffer.size(), kReadPiece);
      piece = r.buffer.substr(0, take);
      r.buffer.erase(0, take);
    }
  }
  if (waiter) std::move(*waiter).resolve(piece_json(piece, false));
  std::unique_lock lock(r.mutex);
  // Wait for the page to read before taking more: memory stays bounded by what it reads.
  auto last_read = Clock::now();
  while (r.buffer.size() > kBufferLimit && !r.cancelled) {
    size_t before = r.buffer.size();
    r.drained.wait_for(lock, std::chrono::seconds(1));
    if (r.buffer.size() < before) last_read = Clock::now();
    if (Clock::now() - last_read > kStallLimit) {
      r.error = "the page stopped reading the answer";
      return 0;
    }
  }
  return r.cancelled ? 0 : n;
}

int on_progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(self)->request->cancelled ? 1 : 0;
}

// Ends the request with `text`: a waiting call hears it now, otherwise the next read does.
void fail(Request& r, HttpTransport::Table& table, std::string text) {
  std::optional<Invoke> send, read;
  {
    std::lock_guard lock(r.mutex);
    if (r.cancelled) return;
    r.error = text;
    take(send, r.send_waiter);
    take(read, r.read_waiter);
  }
  if (send || read) table.forget(r.rid);
  if (send) std::move(*send).reject(text);
  if (read) std::move(*read).reject(text);
}

void finish(Request& r, HttpTransport::Table& table) {
  std::optional<Invoke> read;
  std::string rest;
  {
    std::lock_guard lock(r.mutex);
    if (r.cancelled) return;
    r.body_done = true;
    if (!r.read_waiter || r.buffer.size() > kReadPiece) return;
    take(read, r.read_waiter);
    rest.swap(r.buffer);
  }
  table.forget(r.rid);
  std::move(*read).resolve(piece_json(rest, true));
}

std::string failure_text(CURLcode rc, const char* detail, CURL* curl) {
  std::string why = (detail != nullptr && *detail != '\0') ? detail : curl_easy_strerror(rc);
  if (rc == CURLE_OPERATION_TIMEDOUT) {
    curl_off_t connected = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
    return connected == 0 ? fmt::format("connection timed out: {}", why) : fmt::format("request timed out: {}", why);
  }
  return fmt::format("http request failed: {}", why);
}

curl_slist* request_headers(const http::FetchRequest& req) {
  curl_slist* list = nullptr;
  bool has_type = http::header_value(req.headers, "content-type").has_value();
  for (const auto& [name, value] : req.headers) {
    // A form's type carries the transport's own boundary.
    if (req.body.kind == http::Body::Kind::form && http::header_value({{name, value}}, "content-type")) continue;
    // "Name;" is how libcurl is told to send a header with an empty value.
    std::string line = value.empty() ? name + ";" : fmt::format("{}: {}", name, value);
    list = curl_slist_append(list, line.c_str());
  }
  if (req.body.kind == http::Body::Kind::text && !has_type) {
    list = curl_slist_append(list, "Content-Type: text/plain;charset=UTF-8");
  }
  if (req.body.kind == http::Body::Kind::bytes && !has_type) {
    list = curl_slist_append(list, "Content-Type:");  // no form-encoding type that the page never said
  }
  list = curl_slist_append(list, "Expect:");
  return list;
}

curl_mime* form_body(CURL* curl, const http::Body& body) {
  curl_mime* mime = curl_mime_init(curl);
  for (const http::FormPart& p : body.parts) {
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, p.name.c_str());
    curl_mime_data(part, p.value.data(), p.value.size());
    if (p.file_name) {
      curl_mime_filename(part, p.file_name->c_str());
      curl_mime_type(part, p.type.c_str());
    }
  }
  return mime;
}

// Runs the whole request on the calling (blocking) thread, hop by hop.
void run_transfer(Request& r, HttpTransport::Table& table) {
  curl_once();
  char detail[CURL_ERROR_SIZE];  // declared first: the handle points here until it is cleaned up
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return fail(r, table, "http request failed: the HTTP client could not start");
  Transfer t;
  t.request = &r;
  t.curl = curl.get();
  http::FetchRequest req = r.first;
  std::optional<Clock::time_point> deadline;
  if (req.timeout_ms) deadline = Clock::now() + std::chrono::milliseconds(*req.timeout_ms);

  for (;;) {
    CURL* c = curl.get();
    curl_easy_reset(c);
    detail[0] = '\0';
    curl_slist* headers = request_headers(req);
    curl_mime* mime = nullptr;
    curl_easy_setopt(c, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);  // a proxy's answer is not the server's
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &on_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(req.connect_timeout_ms));
    if (deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(left, 1)));
    }

    const http::Body& body = req.body;
    bool post = req.method == "POST";
    if (req.method == "HEAD") {
      curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (body.kind == http::Body::Kind::text || body.kind == http::Body::Kind::bytes) {
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.data.size()));
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data.data());
      if (!post) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, req.method.c_str());
    } else if (body.kind == http::Body::Kind::form) {
      mime = form_body(c, body);
      curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
      if (!post) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, req.method.c_str());
    } else if (post) {
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, 0L);
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
    } else if (req.method != "GET") {
      curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, req.method.c_str());
    }

    t.status = 0;
    t.following = false;
    CURLcode rc = curl_easy_perform(c);
    curl_slist_free_all(headers);
    curl_mime_free(mime);

    if (r.cancelled) return;
    {
      std::unique_lock lock(r.mutex);
      if (r.error) {  // given up from inside the transfer
        std::string text = *r.error;
        lock.unlock();
        return fail(r, table, text);
      }
    }
    if (rc != CURLE_OK) return fail(r, table, failure_text(rc, detail, c));

    if (t.following) {
      char* next = nullptr;
      curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next);
      if (next == nullptr) {  // a Location libcurl cannot follow: the redirect itself is the answer
        deliver_head(t);
        return finish(r, table);
      }
      if (++t.hops > kMaxRedirects) return fail(r, table, "too many redirects");
      std::string target = next;
      // Every hop passes the same check as the first address, before anything is asked of it.
      auto canonical = canonical_url(target);
      if (!canonical || !r.allow(*canonical)) {
        // The origin only: the rest of an address may carry a signed token.
        spdlog::warn("window {}: refused a redirect to {}", r.window, http::origin_of(target));
        return fail(r, table, fmt::format("redirect refused: {} is outside the allowed addresses", target));
      }
      req = http::redirected(req, t.status, *canonical);
      continue;
    }
    deliver_head(t);
    return finish(r, table);
  }
}

}  // namespace

HttpTransport::HttpTransport(Runtime& runtime) : runtime_(runtime), table_(std::make_shared<Table>()) { curl_once(); }

HttpTransport::~HttpTransport() { stop(); }

std::span<const std::string_view> HttpTransport::operations() { return kOperations; }

size_t HttpTransport::open_count() const {
  std::lock_guard lock(table_->mutex);
  return table_->open.size();
}

std::shared_ptr<HttpTransport::Request> HttpTransport::find(Invoke& call) {
  PageArgs args(call.args(), call.command());
  auto rid = args.whole("rid", 1, kMaxRid);
  if (!rid) {
    std::move(call).reject(rid.error());
    return nullptr;
  }
  if (!*rid) {
    std::move(call).reject(args.missing("rid"));
    return nullptr;
  }
  std::shared_ptr<Request> r;
  {
    std::lock_guard lock(table_->mutex);
    auto it = table_->open.find(static_cast<uint64_t>(**rid));
    if (it != table_->open.end()) r = it->second;
  }
  // Another window's request is as unknown as one that never was.
  if (!r || r->window != call.window()) {
    std::move(call).reject(fmt::format("no open request {} in this window", **rid));
    return nullptr;
  }
  return r;
}

void HttpTransport::fetch(Invoke call, UrlCheck allow) {
  auto request = http::read_fetch_args(call.args(), call.command());
  if (!request) return std::move(call).reject(request.error());
  auto canonical = canonical_url(request->url);
  if (!canonical || !allow || !allow(*canonical)) return std::move(call).reject(url_not_allowed_text(request->url));
  request->url = *canonical;

  auto r = std::make_shared<Request>();
  r->window = call.window();
  r->first = std::move(*request);
  r->allow = std::move(allow);
  {
    std::lock_guard lock(table_->mutex);
    r->rid = table_->next_rid++;
    table_->open.emplace(r->rid, r);
  }
  std::move(call).resolve(OJson{{"rid", r->rid}});
}

void HttpTransport::send(Invoke call) {
  auto r = find(call);
  if (!r) return;
  {
    std::lock_guard lock(r->mutex);
    if (r->sent) return std::move(call).reject(fmt::format("request {} was already sent", r->rid));
    r->sent = true;
    r->send_waiter.emplace(std::move(call));
  }
  Runtime* runtime = &runtime_;
  std::shared_ptr<Table> table = table_;
  runtime_.spawn([runtime, table, r] {
    auto ran = runtime->run_blocking([&] { run_transfer(*r, *table); });
    if (!ran) fail(*r, *table, fmt::format("http request failed: {}", ran.error()));
  });
}

void HttpTransport::read_body(Invoke call) {
  auto r = find(call);
  if (!r) return;
  std::unique_lock lock(r->mutex);
  if (!r->buffer.empty() && r->head_ready) {
    size_t take = std::min(r->buffer.size(), kReadPiece);
    std::string piece = r->buffer.substr(0, take);
    r->buffer.erase(0, take);
    bool done = r->body_done && r->buffer.empty();
    r->drained.notify_all();
    lock.unlock();
    if (done) table_->forget(r->rid);
    return std::move(call).resolve(piece_json(piece, done));
  }
  if (r->body_done) {
    lock.unlock();
    table_->forget(r->rid);
    return std::move(call).resolve(piece_json("", true));
  }
  if (r->error) {
    std::string text = *r->error;
    lock.unlock();
    table_->forget(r->rid);
    return std::move(call).reject(text);
  }
  if (!r->head_ready) return std::move(call).reject(fmt::format("the answer to request {} has not arrived yet", r->rid));
  if (r->read_waiter) return std::move(call).reject(fmt::format("a read of request {} is already waiting", r->rid));
  r->read_waiter.emplace(std::move(call));
}

namespace {

// Stops a request wherever it is; waiting calls hear of it now.
void end_request(Request& r) {
  std::optional<Invoke> send, read;
  {
    std::lock_guard lock(r.mutex);
    r.cancelled = true;
    take(send, r.send_waiter);
    take(read, r.read_waiter);
    r.buffer.clear();
    r.drained.notify_all();
  }
  if (send) std::move(*send).reject(cancelled_text());
  if (read) std::move(*read).resolve(piece_json("", true));
}

}  // namespace

void HttpTransport::cancel(Invoke call) {
  auto r = find(call);
  if (!r) return;
  table_->forget(r->rid);
  end_request(*r);
  std::move(call).resolve(nullptr);
}

void HttpTransport::cancel_body(Invoke call) {
  // The page wants no more of the body: the same as cancelling what is left of the request.
  cancel(std::move(call));
}

void HttpTransport::stop() {
  std::map<uint64_t, std::shared_ptr<Request>> open;
  {
    std::lock_guard lock(table_->mutex);
    open.swap(table_->open);
  }
  for (auto& [rid, r] : open) end_request(*r);
}

void HttpTransportService::start(Application& app) { transport_ = std::make_unique<HttpTransport>(app.runtime()); }

bool HttpTransportService::handle(Application& app, std::string_view op, Invoke& call) {
  if (!transport_) return false;
  if (op == "http:fetch") {
    // The check that admitted the first address admits every redirect hop too.
    UrlCheck allow = [check = app.context().permissions, label = call.window()](std::string_view url) {
      return check && check(label, "http:fetch", url) == Admission::allowed;
    };
    transport_->fetch(std::move(call), std::move(allow));
  } else if (op == "http:fetch_send") {
    transport_->send(std::move(call));
  } else if (op == "http:fetch_read_body") {
    transport_->read_body(std::move(call));
  } else if (op == "http:fetch_cancel") {
    transport_->cancel(std::move(call));
  } else if (op == "http:fetch_cancel_body") {
    transport_->cancel_body(std::move(call));
  } else {
    return false;
  }
  return true;
}

void HttpTransportService::stop(Application&) {
  if (transport_) transport_->stop();
}

}  // namespace vek_platform
