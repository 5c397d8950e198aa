#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

// A scripted HTTP(S) server on 127.0.0.1 with an ephemeral port, for tests that
// talk to the server API through the real client.
//
// Contract:
//  - Every request is recorded (method, path, target with query, headers, body,
//    client port) before it is answered, whatever the answer.
//  - Answers are scripted per route: "METHOD /path" exactly, or a route pattern
//    ending in "*" that matches every path with that prefix. The exact route
//    wins over a prefix route; among prefix routes the longest prefix wins.
//    The query string is not part of the match.
//  - `push` queues one-shot answers, used in order; when a route's queue is
//    empty its steady answer (`on`) is used; a route with neither answers
//    404 {"detail":"Not Found"}.
//  - Idempotent replay: a request whose "Idempotency-Key" was seen before gets
//    the first answer given for that key again, without using a scripted
//    answer. An answer is kept for replay when the server "processed" it: any
//    answer with a status below 500, also when its connection was then dropped
//    (`Reply::lost`); 5xx answers and `Reply::drop` are not kept.
//  - The destructor stops the server promptly, cutting short scripted delays.
//  - A client that reuses a kept-alive connection may resend a request once when
//    the server closes it without answering (libcurl does); tests of dropped
//    connections count recorded requests with that in mind.
namespace vek_test {

struct RecordedRequest {
  std::string method;
  std::string path;    // without the query
  std::string target;  // as sent, with the query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int remote_port = 0;  // tells connections apart
  bool replayed = false;  // answered from the idempotency store

  // The value of a header (names compare case-insensitively), or none.
  std::optional<std::string> header(std::string_view name) const;
  // The body parsed as JSON; null when it does not parse.
  nlohmann::json json() const;
};

// One scripted answer.
struct Reply {
  enum class Drop {
    None,
    Unprocessed,  // close the connection without answering; nothing kept for replay
    Lost,         // keep the answer for replay, then close without sending it
    MidBody,      // send the status line, headers and half the body, then close
  };

  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::chrono::milliseconds delay{0};  // wait this long before answering
  Drop drop = Drop::None;

  // A JSON answer.
  static Reply json(int status, const nlohmann::json& body);
  // A body sent as it is, with the given content type.
  static Reply text(int status, std::string body, std::string content_type = "text/plain");
  // Refusals in each shape the server uses for "detail".
  static Reply detail(int status, std::string message);                   // {"detail":"..."}
  static Reply detail_list(int status, const std::vector<std::string>& msgs);  // [{"msg":...},...]
  static Reply detail_value(int status, const nlohmann::json& detail);    // any other detail
  // Closes the connection without any answer.
  static Reply dropped();
  // The server did the work but the answer never arrives; a resend with the
  // same Idempotency-Key gets `answer`.
  static Reply lost(Reply answer);
  // Sends the start of the answer, then closes the connection.
  static Reply cut_mid_body(int status, std::string body);

  // This reply after a wait.
  Reply after(std::chrono::milliseconds wait) const;
};

// A handler that makes the reply from the request, for answers that depend on it.
using Responder = std::function<Reply(const RecordedRequest&)>;

// Files of a test certificate authority and a server certificate it signed for
// 127.0.0.1 and localhost, made with the openssl tool.
struct TestTls {
  std::filesystem::path ca_cert;
  std::filesystem::path server_cert;
  std::filesystem::path server_key;
};

// Makes a fresh CA and server certificate in `dir`; none when openssl fails.
std::optional<TestTls> make_test_tls(const std::filesystem::path& dir);

class FakeServer {
 public:
  // Plain HTTP on 127.0.0.1, listening when the constructor returns.
  FakeServer();
  // HTTPS with the server certificate of `tls`.
  explicit FakeServer(const TestTls& tls);
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  // "http://127.0.0.1:PORT" (or https), no trailing slash.
  std::string base_url() const;
  int port() const { return port_; }

  // Sets the steady answer of a route ("POST", "/pos/sales" or "/products/*").
  void on(const std::string& method, const std::string& route, Reply reply);
  void on(const std::string& method, const std::string& route, Responder responder);
  // Queues a one-shot answer for a route, used before its steady answer.
  void push(const std::string& method, const std::string& route, Reply reply);

  // Copies of the requests so far, in arrival order.
  std::vector<RecordedRequest> requests() const;
  size_t request_count() const;
  // Requests to one path (any method), in arrival order.
  std::vector<RecordedRequest> requests_to(const std::string& path) const;
  void clear_requests();

 private:
  struct Route {
    std::deque<Reply> queued;
    Responder steady;
  };

  void start();
  Reply choose(const RecordedRequest& req);
  Route* find_route(const std::string& method, const std::string& path);
  bool wait_or_stop(std::chrono::milliseconds delay);

  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  int port_ = 0;
  std::thread thread_;

  mutable std::mutex mu_;
  std::condition_variable stop_cv_;
  bool stopping_ = false;
  std::map<std::string, Route> routes_;  // key "METHOD route"
  std::vector<RecordedRequest> requests_;
  std::map<std::string, Reply> replay_;  // Idempotency-Key -> first processed answer
};

// A port on 127.0.0.1 that accepts no more connections: its listening socket has a
// full backlog and never accepts, so a connect attempt hangs until it times out.
class BlackholePort {
 public:
  BlackholePort();
  ~BlackholePort();
  BlackholePort(const BlackholePort&) = delete;
  BlackholePort& operator=(const BlackholePort&) = delete;

  int port() const { return port_; }
  std::string base_url() const;

 private:
  int listen_fd_ = -1;
  std::vector<int> fillers_;
  int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (bound once, then released).
int closed_port();

}  // namespace vek_test
