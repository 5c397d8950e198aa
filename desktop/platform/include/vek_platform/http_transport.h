#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "vek_platform/app.h"
#include "vek_platform/http_fetch.h"
#include "vek_platform/invoke.h"
#include "vek_platform/runtime.h"

// The HTTP transport for pages: a page prepares a request ("http:fetch"), sends
// it and waits for the answer's head ("http:fetch_send"), reads the body in
// pieces ("http:fetch_read_body") and may cancel either ("http:fetch_cancel",
// "http:fetch_cancel_body"). Transfers run with libcurl on the runtime's blocking
// pool. Redirects are followed here, and every address the transport is about to
// request (the first and each redirect hop) must pass the window's URL check.
namespace vek_platform {

// True when a page of the request's window may reach `url`. Called from the
// blocking pool.
using UrlCheck = std::function<bool(std::string_view url)>;

class HttpTransport {
 public:
  // `runtime` must outlive the transport.
  explicit HttpTransport(Runtime& runtime);
  // Cancels what is still open (see `stop`).
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  // The five operations; each takes `call` and answers it exactly once (now or
  // later, from any thread). A request belongs to the window that opened it:
  // only calls from that window find it by its rid. `allow` checks the first
  // address and every redirect hop of the request `fetch` opens.
  void fetch(Invoke call, UrlCheck allow);
  void send(Invoke call);
  void read_body(Invoke call);
  void cancel(Invoke call);
  void cancel_body(Invoke call);

  // Cancels every open request, answering waiting calls; their transfers end soon after.
  void stop();
  // Requests open now (prepared, in flight or with unread body).
  size_t open_count() const;

  // The operations, by name ("http:fetch", ...).
  static std::span<const std::string_view> operations();

  // One request and the table of open ones (shared with running transfers).
  struct Request;
  struct Table;

 private:
  // The caller's open request named by the call's "rid"; otherwise answers the call and gives null.
  std::shared_ptr<Request> find(Invoke& call);

  Runtime& runtime_;
  std::shared_ptr<Table> table_;
};

// The transport as the application's service: calls are admitted by the
// permission check before they get here; the URL check of every redirect hop
// is the same check, for the calling window and "http:fetch".
class HttpTransportService : public Service {
 public:
  std::string_view name() const override { return "http"; }
  void start(Application& app) override;
  bool handle(Application& app, std::string_view op, Invoke& call) override;
  void stop(Application& app) override;

 private:
  std::unique_ptr<HttpTransport> transport_;
};

}  // namespace vek_platform
