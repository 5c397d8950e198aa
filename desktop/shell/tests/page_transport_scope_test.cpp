// The pages' HTTP transport under the application's own permission table: the
// first address and every redirect hop of a "main" request pass the URL scope.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <optional>
#include <thread>

#include "vek_context/config.h"
#include "vek_context/permissions.h"
#include "vek_platform/http_transport.h"

namespace {

using nlohmann::json;
using vek_platform::Invoke;
using vek_platform::Reply;

// Counts requests for one test. The bind happens in the constructor, so the port is known before
// the thread runs, and the destructor must stop the server before joining, or the join would wait
// on a loop that never ends.
class Server {
 public:
  explicit Server(const char* host) : host_(host) {
    // In seconds; an idle kept-alive connection can hold a worker, and so the join in the
    // destructor, for this long.
    srv_.set_keep_alive_timeout(1);
    // Counted before the answer goes out, so a client that has its answer sees the count.
    srv_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++hits;
      // Unhandled passes the request on to the registered routes, so counting changes no answer.
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // A failed bind gives a negative port, which listening() reports as false.
    port_ = srv_.bind_to_any_port(host);
    thread_ = std::thread([this] { srv_.listen_after_bind(); });
  }
  ~Server() {
    srv_.stop();
    thread_.join();
  }
  bool listening() const { return port_ > 0; }
  httplib::Server& operator*() { return srv_; }
  int port() const { return port_; }
  std::atomic<int> hits{0};

 private:
  std::string host_;
  httplib::Server srv_;
  int port_ = 0;
  std::thread thread_;
};

struct Harness {
  vek_platform::QueueLoop loop;
  vek_platform::Runtime runtime{loop};
  vek_platform::HttpTransport transport{runtime};

  // Takes one request through both steps: fetch checks the address and gives a rid, send resolves
  // to the response head or an error.
  Reply run(const std::string& url, const std::string& window = "main") {
    std::optional<Reply> got;
    auto answer = [&](Reply r) { got = std::move(r); };
    // The admission the application applies: the table for this window and "http:fetch".
    auto allow = [window](std::string_view u) { return vek_context::allowed(window, "http:fetch", u); };
    transport.fetch(Invoke("http:fetch", {{"url", url}}, window, loop, answer), allow);
    // The loop hasn't run yet, so fetch must have answered before it returned.
    if (!got->has_value()) return *got;
    uint64_t rid = (**got)["rid"].get<uint64_t>();
    // Without the reset the first answer would still be there and run_until would stop at once.
    got.reset();
    transport.send(Invoke("http:fetch_send", {{"rid", rid}}, window, loop, answer));
    loop.run_until([&] { return got.has_value(); }, std::chrono::seconds(20));
    Reply head = got.value_or(std::unexpected("no answer"));
    if (head) transport.cancel(Invoke("http:fetch_cancel", {{"rid", rid}}, window, loop, [](Reply) {}));
    return head;
  }
};

TEST(PageTransportScope, EveryRedirectHopPassesTheApplicationsScope) {
  auto config = vek_context::build_config();
  ASSERT_TRUE(config.has_value());
  const std::string api = config->api_host;
  const std::string site = config->site_host;
  Server inside("127.0.0.1");
  Server outside("::1");
  ASSERT_TRUE(inside.listening());
  std::string local = fmt::format("http://127.0.0.1:{}", inside.port());
  // Where the IPv6 loopback can't be bound, a fixed port stands in; the hop must be refused before
  // any connection, so nothing has to listen there.
  std::string v6 = outside.listening() ? fmt::format("http://[::1]:{}/x", outside.port()) : "http://[::1]:9/x";
  // The lookalikes put an allowed host at the start or end of a longer name: if the site were
  // shop.test, the target would be evil-shop.test, which a plain suffix match would let through.
  struct Hop {
    const char* path;
    std::string to;
    bool followed;
  } hops[] = {
      {"/v6", v6, false},
      {"/tls", fmt::format("https://127.0.0.1:{}/x", inside.port()), false},
      {"/user", fmt::format("http://me@127.0.0.1:{}/final", inside.port()), false},
      {"/lookalike", "https://" + api + ".evil.test/v1", false},
      {"/lookalike2", "https://evil-" + site + "/v1", false},
      {"/lan", "http://192.168.1.10/", false},
      {"/localhost", fmt::format("http://localhost:{}/final", inside.port()), true},
      {"/relative", "/final", true},
  };
  // All routes must be in place before the first run below; each handler owns a copy of its
  // target.
  for (const Hop& h : hops) {
    (*inside).Get(h.path, [to = h.to](const httplib::Request&, httplib::Response& res) { res.set_redirect(to, 302); });
  }
  (*inside).Get("/final", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  (*outside).Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("no", "text/plain"); });

  Harness t;
  for (const Hop& h : hops) {
    Reply head = t.run(local + h.path);
    if (h.followed) {
      ASSERT_TRUE(head.has_value()) << h.path << ": " << head.error();
      EXPECT_EQ((*head)["status"], 200) << h.path;
      EXPECT_EQ((*head)["redirected"], true) << h.path;
    } else {
      ASSERT_FALSE(head.has_value()) << h.path;
      EXPECT_EQ(head.error(), fmt::format("redirect refused: {} is outside the allowed addresses", h.to)) << h.path;
    }
  }
  // Expected on the inside server are 8 starting requests plus 2 for /final, so 10. The /user
  // target is on that server too, and following it would make 11.
  EXPECT_EQ(outside.hits, 0);
  // Only the starting addresses and the two followed hops reached the allowed server.
  EXPECT_EQ(inside.hits, static_cast<int>(std::size(hops)) + 2);

  // Windows without the grant open nothing, whatever the address.
  for (const char* window : {"print", "display", "other"}) {
    // The same address is open to "main", so only the window name can cause this refusal, and
    // these runs come after the hit counts are checked.
    Reply refused = t.run(local + "/final", window);
    EXPECT_FALSE(refused.has_value()) << window;
  }
}

}  // namespace
