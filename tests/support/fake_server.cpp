#include "fake_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <stdexcept>

#include <httplib.h>

namespace vek_test {
namespace {

// Folds only ASCII letters, so the result does not depend on the locale.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

int port_of(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  return -1;
}

// httplib does not hand handlers their socket; find it by its two ports.
int find_connection_fd(int local_port, int remote_port) {
  // With the error code overload, a directory that cannot be opened gives an empty range and the
  // function returns -1 instead of throwing.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (...) {
      continue;
    }
    sockaddr_storage local{}, peer{};
    socklen_t len = sizeof local;
    // Files and pipes fail here, and listening sockets fail at getpeername, so only connected
    // sockets reach the port comparison.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) continue;
    len = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
    // The order of the ports matters when the client lives in this same process: with server port
    // 8080 and client port 50000, the server's end is 8080 to 50000 and the client's end is 50000
    // to 8080, so only the former matches.
    if (port_of(local) == local_port && port_of(peer) == remote_port) return fd;
  }
  return -1;
}

// Runs a program with an argv (no shell), output discarded; true on exit status 0.
bool run_quietly(const std::vector<std::string>& argv) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only if execvp failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and 127 makes the parent return false.
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait; retrying avoids leaving the child unreaped.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The port stays 0, so the kernel picks a free one. A negative backlog skips listen and leaves the
// socket bound only. The caller owns the returned descriptor.
int bind_loopback(int backlog) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      (backlog >= 0 && listen(fd, backlog) != 0)) {
    close(fd);
    throw std::runtime_error("bind on 127.0.0.1 failed");
  }
  return fd;
}

int bound_port(int fd) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return port_of(a);
}

}  // namespace

// Names compare without regard to case, and the first match wins when a header is repeated.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    if (iequals(k, name)) return v;
  }
  return std::nullopt;
}

// A body that does not parse, an empty one included, comes back as JSON null instead of throwing.
nlohmann::json RecordedRequest::json() const {
  auto parsed = nlohmann::json::parse(body, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json(nullptr) : parsed;
}

Reply Reply::json(int status, const nlohmann::json& body) {
  Reply r;
  r.status = status;
  r.body = body.dump();
  return r;
}

Reply Reply::text(int status, std::string body, std::string content_type) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  r.content_type = std::move(content_type);
  return r;
}

Reply Reply::detail(int status, std::string message) {
  return json(status, {{"detail", std::move(message)}});
}

// Each message becomes one object in the detail array; an empty list still yields an empty array.
Reply Reply::detail_list(int status, const std::vector<std::string>& msgs) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& m : msgs) list.push_back({{"loc", {"body"}}, {"msg", m}, {"type", "value_error"}});
  return json(status, {{"detail", list}});
}

Reply Reply::detail_value(int status, const nlohmann::json& detail) {
  return json(status, {{"detail", detail}});
}

// Stands for a request that never took effect: choose() does not keep it for replay, so a retry
// with the same key gets a fresh answer.
Reply Reply::dropped() {
  Reply r;
  r.status = 0;
  r.drop = Drop::Unprocessed;
  return r;
}

// Keeps the status and body of the answer, since choose() stores them and a retry with the same
// Idempotency-Key then receives what the first attempt missed.
Reply Reply::lost(Reply answer) {
  answer.drop = Drop::Lost;
  return answer;
}

Reply Reply::cut_mid_body(int status, std::string body) {
  Reply r = text(status, std::move(body));
  r.drop = Drop::MidBody;
  return r;
}

Reply Reply::after(std::chrono::milliseconds wait) const {
  Reply r = *this;
  r.delay = wait;
  return r;
}

// The steps depend on each other: the CA comes first, then the server key and its signing request,
// then the certificate signed by that CA. A missing openssl program or a failed step gives
// nullopt. The directory must already exist.
std::optional<TestTls> make_test_tls(const std::filesystem::path& dir) {
  TestTls tls{dir / "ca.pem", dir / "server.pem", dir / "server.key"};
  auto ca_key = (dir / "ca.key").string();
  auto csr = (dir / "server.csr").string();
  auto ext = (dir / "server.ext").string();
  {
    std::ofstream out(ext);
    out << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
           "basicConstraints=CA:FALSE\n"
           "keyUsage=digitalSignature,keyEncipherment\n"
           "extendedKeyUsage=serverAuth\n";
  }
  const std::vector<std::vector<std::string>> steps = {
      {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
       "-keyout", ca_key, "-out", tls.ca_cert.string(), "-days", "2", "-subj", "/CN=VEK Test CA", "-addext",
       "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
      {"openssl", "req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
       "-keyout", tls.server_key.string(), "-out", csr, "-subj", "/CN=127.0.0.1"},
      {"openssl", "x509", "-req", "-in", csr, "-CA", tls.ca_cert.string(), "-CAkey", ca_key,
       "-CAcreateserial", "-out", tls.server_cert.string(), "-days", "2", "-extfile", ext},
  };
  for (const auto& argv : steps) {
    if (!run_quietly(argv)) return std::nullopt;
  }
  return tls;
}

FakeServer::FakeServer() {
  server_ = std::make_unique<httplib::Server>();
  start();
}

FakeServer::FakeServer(const TestTls& tls) : tls_(true) {
  auto ssl = std::make_unique<httplib::SSLServer>(tls.server_cert.c_str(), tls.server_key.c_str());
  if (!ssl->is_valid()) throw std::runtime_error("test TLS server could not load its certificate");
  server_ = std::move(ssl);
  start();
}

FakeServer::~FakeServer() {
  {
    std::lock_guard lock(mu_);
    // Set under the lock so that a handler in wait_or_stop() cannot miss the change between
    // testing the flag and going to sleep.
    stopping_ = true;
  }
  stop_cv_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void FakeServer::start() {
  // A write to a connection the client has already closed must not end the test.
  std::signal(SIGPIPE, SIG_IGN);
  server_->set_keep_alive_timeout(1);
  // Headers and body go out as separate writes; without this each answer waits
  // for the client's delayed ACK.
  server_->set_tcp_nodelay(true);
  // Keeps the server from closing a reused connection after a set number of requests, which a test
  // would see as an unscripted disconnect.
  server_->set_keep_alive_max_count(1000000);
  auto handler = [this](const httplib::Request& hreq, httplib::Response& res) {
    RecordedRequest req;
    req.method = hreq.method;
    req.path = hreq.path;
    req.target = hreq.target;
    req.body = hreq.body;
    req.remote_port = hreq.remote_port;
    for (const auto& [k, v] : hreq.headers) req.headers.emplace_back(k, v);

    // The request is logged before the delay starts, so a test can see it while the client is
    // still waiting.
    Reply reply = choose(req);
    if (reply.delay.count() > 0 && !wait_or_stop(reply.delay)) reply.drop = Reply::Drop::Unprocessed;

    switch (reply.drop) {
      case Reply::Drop::None:
        res.status = reply.status;
        res.set_content(reply.body, reply.content_type.c_str());
        return;
      case Reply::Drop::Unprocessed:
      case Reply::Drop::Lost: {
        int fd = find_connection_fd(hreq.local_port, hreq.remote_port);
        // shutdown breaks the connection but leaves the descriptor open, because httplib still
        // owns it and will close it.
        if (fd >= 0) shutdown(fd, SHUT_RDWR);
        res.status = 500;
        return;
      }
      case Reply::Drop::MidBody: {
        res.status = reply.status;
        std::string half = reply.body.substr(0, reply.body.size() / 2);
        // The full length is announced but only half is sent: a 10-byte body promises 10 and
        // delivers 5. Returning false then makes httplib give up on the response.
        res.set_content_provider(reply.body.size(), reply.content_type,
                                 [half](size_t, size_t, httplib::DataSink& sink) {
                                   sink.write(half.data(), half.size());
                                   return false;
                                 });
        return;
      }
    }
  };
  const std::string any = ".*";
  server_->Get(any, handler);
  server_->Post(any, handler);
  server_->Put(any, handler);
  server_->Patch(any, handler);
  server_->Delete(any, handler);
  server_->Options(any, handler);

  // Binding happens before the thread starts, so port_ is settled when the constructor returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake server could not bind 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is a no-op until the accept loop runs, so wait for it.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string FakeServer::base_url() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void FakeServer::on(const std::string& method, const std::string& route, Reply reply) {
  on(method, route, [reply](const RecordedRequest&) { return reply; });
}

// Replaces the route's earlier steady responder but leaves queued replies in place; those are
// still served first.
void FakeServer::on(const std::string& method, const std::string& route, Responder responder) {
  std::lock_guard lock(mu_);
  routes_[method + " " + route].steady = std::move(responder);
}

// Queued replies are used once each, in the order pushed.
void FakeServer::push(const std::string& method, const std::string& route, Reply reply) {
  std::lock_guard lock(mu_);
  routes_[method + " " + route].queued.push_back(std::move(reply));
}

FakeServer::Route* FakeServer::find_route(const std::string& method, const std::string& path) {
  if (auto it = routes_.find(method + " " + path); it != routes_.end()) return &it->second;
  Route* best = nullptr;
  size_t best_len = 0;
  const std::string head = method + " ";
  for (auto& [key, route] : routes_) {
    if (!key.starts_with(head) || !key.ends_with("*")) continue;
    std::string prefix = key.substr(head.size(), key.size() - head.size() - 1);
    if (path.starts_with(prefix) && (best == nullptr || prefix.size() > best_len)) {
      best = &route;
      best_len = prefix.size();
    }
  }
  return best;
}

Reply FakeServer::choose(const RecordedRequest& incoming) {
  RecordedRequest req = incoming;
  auto key = req.header("Idempotency-Key");
  Responder responder;
  std::optional<Reply> reply;
  {
    std::lock_guard lock(mu_);
    // Replay goes by the key alone, whatever the method or path, and leaves the route's queue
    // untouched.
    if (key) {
      if (auto seen = replay_.find(*key); seen != replay_.end()) {
        req.replayed = true;
        reply = seen->second;
      }
    }
    if (!reply) {
      Route* route = find_route(req.method, req.path);
      if (route != nullptr && !route->queued.empty()) {
        reply = std::move(route->queued.front());
        route->queued.pop_front();
      } else if (route != nullptr && route->steady) {
        // Copied so it can run after the lock is released; a responder may then call on() or
        // requests() without deadlock.
        responder = route->steady;
      }
    }
    requests_.push_back(req);
  }
  if (!reply) reply = responder ? responder(req) : Reply::detail(404, "Not Found");
  // Server errors and unprocessed requests are not kept, so a retry is handled anew. The drop test
  // is needed because dropped() has status 0, which is below 500. A lost 201 is kept as a plain
  // 201 without delay, while a 404 is kept too.
  if (key && !req.replayed && reply->drop != Reply::Drop::Unprocessed && reply->status < 500) {
    Reply kept = *reply;
    kept.drop = Reply::Drop::None;
    kept.delay = std::chrono::milliseconds(0);
    std::lock_guard lock(mu_);
    // If two requests with the same key overlap, emplace keeps the first stored answer.
    replay_.emplace(*key, kept);
  }
  return *reply;
}

// Returns true if the whole delay passed and false if the server began stopping; the wait releases
// mu_, so other requests proceed.
bool FakeServer::wait_or_stop(std::chrono::milliseconds delay) {
  std::unique_lock lock(mu_);
  return !stop_cv_.wait_for(lock, delay, [this] { return stopping_; });
}

std::vector<RecordedRequest> FakeServer::requests() const {
  std::lock_guard lock(mu_);
  return requests_;
}

size_t FakeServer::request_count() const {
  std::lock_guard lock(mu_);
  return requests_.size();
}

std::vector<RecordedRequest> FakeServer::requests_to(const std::string& path) const {
  std::lock_guard lock(mu_);
  std::vector<RecordedRequest> out;
  for (const auto& r : requests_) {
    if (r.path == path) out.push_back(r);
  }
  return out;
}

void FakeServer::clear_requests() {
  std::lock_guard lock(mu_);
  requests_.clear();
}

BlackholePort::BlackholePort() {
  listen_fd_ = bind_loopback(0);
  port_ = bound_port(listen_fd_);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port_));
  // Fill the accept queue; later SYNs are dropped by the kernel and the
  // connecting side keeps waiting.
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, so connect returns at once even when the queue is already full; its result is
    // ignored for that reason. The descriptors stay open to keep their places.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    fillers_.push_back(fd);
  }
  // Give the handshakes of the fillers a moment to land in the queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

BlackholePort::~BlackholePort() {
  for (int fd : fillers_) close(fd);
  if (listen_fd_ >= 0) close(listen_fd_);
}

std::string BlackholePort::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Binding reserves a port the kernel considers free, and closing it leaves no listener there, so
// connections are refused until something else binds it.
int closed_port() {
  int fd = bind_loopback(-1);
  int port = bound_port(fd);
  close(fd);
  return port;
}

}  // namespace vek_test
