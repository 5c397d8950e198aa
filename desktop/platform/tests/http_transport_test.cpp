/*
 * Runs HttpTransport against real servers on the loopback address. A request is opened with
 * `http:fetch`, which answers with a rid; `http:fetch_send` then gives the status and headers, and
 * repeated `http:fetch_read_body` calls give the body until a piece says it is done. Harness makes
 * these calls on the test's thread and runs the loop until the answer comes, while the server's
 * handlers run on threads of their own. Many tests end by looking at open_count, because a request
 * must be gone once it is read out, failed, cancelled or stopped.
 */
#include "vek_platform/http_transport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "fake_server.h"

namespace vek_platform {
namespace {

using nlohmann::json;
using OJson = nlohmann::ordered_json;

// A loopback server with handlers of the test's own, counting what reached it.
class Server {
 public:
  Server() {
    // An idle kept-alive connection holds its server thread for up to this many seconds, and the
    // destructor has to wait for it.
    srv_.set_keep_alive_timeout(1);
    // Counted before the answer goes out, so a client that has its answer sees the count.
    srv_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++hits;
      // Unhandled passes the request on to the handler registered for its path; the hook only
      // counts.
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // The port is bound before the thread starts, so url() gives a usable address as soon as the
    // constructor returns.
    port_ = srv_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { srv_.listen_after_bind(); });
  }
  ~Server() {
    // stop makes listen_after_bind return. The join must follow before srv_ is destroyed, as the
    // thread is still using it until then.
    srv_.stop();
    thread_.join();
  }
  httplib::Server& operator*() { return srv_; }
  std::string url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", port_, path); }
  // Atomic because the server's threads raise it while the test's thread reads it.
  std::atomic<int> hits{0};

 private:
  httplib::Server srv_;
  int port_ = 0;
  std::thread thread_;
};

// Headers as the pages send them: a list of [name, value] pairs.
json pairs(std::initializer_list<std::pair<const char*, const char*>> list) {
  // Built as arrays by hand because nested braces would not do: the JSON library reads {{"X-A",
  // "1"}} as the object {"X-A":"1"}, and `http:fetch` refuses headers given as an object.
  json out = json::array();
  for (const auto& [name, value] : list) out.push_back(json::array({name, value}));
  return out;
}

std::string all_bytes(size_t n) {
  std::string out;
  // The factor 7 is odd, so any 256 bytes in a row hold every byte value once. The sequence starts
  // 3, 10, 17 and includes zero bytes, line ends and bytes that are not valid UTF-8.
  for (size_t i = 0; i < n; ++i) out += static_cast<char>((i * 7 + 3) & 0xff);
  return out;
}

// The transport on a loop of the test's own; calls are made and answered on this thread.
struct Harness {
  // The order of these three members matters: the runtime holds on to the loop and the transport
  // to the runtime, and they are destroyed in reverse, transport first.
  QueueLoop loop;
  Runtime runtime{loop};
  HttpTransport transport{runtime};
  // Addresses a page may reach: those starting with one of these.
  std::vector<std::string> allowed;

  // Makes one call and blocks until it is answered, by running the loop that delivers the reply. A
  // test that needs a call to stay pending has to use the transport directly.
  Reply call(std::string_view op, json args, const std::string& window = "main") {
    std::optional<Reply> got;
    Invoke invoke(std::string(op), std::move(args), window, loop, [&](Reply r) { got = std::move(r); });
    if (op == "http:fetch") {
      // The check takes its own copy of the prefixes, because it is used again for redirects
      // during a later `http:fetch_send`, after this call has returned.
      transport.fetch(std::move(invoke), [prefixes = allowed](std::string_view url) {
        for (const auto& p : prefixes) {
          if (url.starts_with(p)) return true;
        }
        return false;
      });
    } else if (op == "http:fetch_send") {
      transport.send(std::move(invoke));
    } else if (op == "http:fetch_read_body") {
      transport.read_body(std::move(invoke));
    } else if (op == "http:fetch_cancel") {
      transport.cancel(std::move(invoke));
    } else {
      // Any other op ends up here, so a misspelled name runs cancel_body.
      transport.cancel_body(std::move(invoke));
    }
    loop.run_until([&] { return got.has_value(); }, std::chrono::seconds(20));
    EXPECT_TRUE(got.has_value()) << op << " was not answered";
    // A fatal assertion cannot be used in a function that returns a value, so a missing answer is
    // recorded above and then handed on as an error.
    return got.value_or(std::unexpected("no answer"));
  }

  uint64_t open(json args) {
    Reply r = call("http:fetch", std::move(args));
    EXPECT_TRUE(r.has_value()) << r.error();
    // Zero stands for a failed open. Valid ids start at 1, so later calls with it fail with an
    // error.
    return r ? (*r)["rid"].get<uint64_t>() : 0;
  }

  // The whole body, read piece by piece.
  std::string body(uint64_t rid) {
    std::string out;
    for (int i = 0; i < 100000; ++i) {
      Reply piece = call("http:fetch_read_body", {{"rid", rid}});
      EXPECT_TRUE(piece.has_value()) << piece.error();
      if (!piece) break;
      // The data is added before `done` is looked at, so bytes that come with the last piece are
      // kept.
      out += *http::base64_decode((*piece)["data"].get<std::string>());
      if ((*piece)["done"].get<bool>()) break;
    }
    return out;
  }
};

TEST(HttpTransport, StatusHeadersAndBinaryBodyArriveIntact) {
  Server s;
  // 3,145,745 bytes. The odd 17 keeps the length from being a round multiple of a buffer size, so
  // a last short piece is covered as well.
  std::string payload = all_bytes(3 * 1024 * 1024 + 17);  // several pieces
  (*s).Get("/report.pdf", [&](const httplib::Request&, httplib::Response& res) {
    res.status = 201;
    res.set_header("Content-Disposition", "attachment; filename=\"report.pdf\"");
    res.set_header("X-Twice", "1");
    res.set_content(payload, "application/pdf");
  });
  Harness h;
  h.allowed = {s.url("/")};
  uint64_t rid = h.open({{"url", s.url("/report.pdf")}});
  // Answered when the head has arrived; the body is still to be read, and the request stays open
  // for that.
  Reply head = h.call("http:fetch_send", {{"rid", rid}});
  ASSERT_TRUE(head.has_value()) << head.error();
  EXPECT_EQ((*head)["status"], 201);
  EXPECT_EQ((*head)["statusText"], "Created");
  EXPECT_EQ((*head)["url"], s.url("/report.pdf"));
  EXPECT_EQ((*head)["redirected"], false);
  bool disposition = false;
  for (const auto& pair : (*head)["headers"]) {
    if (pair[0] == "Content-Disposition") disposition = pair[1] == "attachment; filename=\"report.pdf\"";
  }
  EXPECT_TRUE(disposition) << head->dump();
  std::string got = h.body(rid);
  EXPECT_EQ(got.size(), payload.size());
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of binary data.
  EXPECT_TRUE(got == payload);
  EXPECT_EQ(h.transport.open_count(), 0u);
  // The request is closed once its body is read.
  EXPECT_EQ(h.call("http:fetch_read_body", {{"rid", rid}}).error(), fmt::format("no open request {} in this window", rid));
}

TEST(HttpTransport, MethodsHeadersAndBodiesReachTheServer) {
  Server s;
  // What the last request looked like on the server's side. It is written on a server thread
  // before the answer goes out and read only after the client has the whole answer, which is why
  // it needs no lock.
  struct Seen {
    std::string method, type, body, header, file_name, file_type, file_bytes, field;
  } seen;
  auto record = [&](const httplib::Request& req, httplib::Response& res) {
    // Cleared first, so a field left over from the run before cannot make a check pass.
    seen = {};
    seen.method = req.method;
    seen.type = req.get_header_value("Content-Type");
    seen.body = req.body;
    seen.header = req.get_header_value("X-Till");
    if (req.has_file("photo")) {
      auto f = req.get_file_value("photo");
      seen.file_name = f.filename;
      seen.file_type = f.content_type;
      seen.file_bytes = f.content;
    }
    if (req.has_file("note")) seen.field = req.get_file_value("note").content;
    res.set_content("ok", "text/plain");
  };
  (*s).Post("/echo", record);
  (*s).Put("/echo", record);
  (*s).Patch("/echo", record);
  (*s).Delete("/echo", record);
  Harness h;
  h.allowed = {s.url("/")};
  // Takes one request through open, send and body. ASSERT_TRUE returns from this lambda only, so
  // after a failure the checks that follow a run are still made.
  auto run = [&](json args) {
    args["url"] = s.url("/echo");
    uint64_t rid = h.open(args);
    Reply head = h.call("http:fetch_send", {{"rid", rid}});
    ASSERT_TRUE(head.has_value()) << head.error();
    EXPECT_EQ(h.body(rid), "ok");
  };

  run({{"method", "POST"}, {"headers", pairs({{"X-Till", "7"}})}, {"body", {{"type", "text"}, {"text", "héllo"}}}});
  EXPECT_EQ(seen.method, "POST");
  // A text body gets this type when the page names none. The PUT below names its own and keeps it.
  EXPECT_EQ(seen.type, "text/plain;charset=UTF-8");
  EXPECT_EQ(seen.body, "héllo");
  EXPECT_EQ(seen.header, "7");

  run({{"method", "PUT"},
       {"headers", pairs({{"Content-Type", "application/json"}})},
       {"body", {{"type", "text"}, {"text", "{\"a\":1}"}}}});
  EXPECT_EQ(seen.method, "PUT");
  EXPECT_EQ(seen.type, "application/json");
  EXPECT_EQ(seen.body, "{\"a\":1}");

  std::string bytes = all_bytes(4096);
  run({{"method", "PATCH"}, {"body", {{"type", "bytes"}, {"base64", http::base64_encode(bytes)}}}});
  EXPECT_EQ(seen.method, "PATCH");
  EXPECT_EQ(seen.type, "");  // nothing the page did not ask for
  EXPECT_TRUE(seen.body == bytes);

  std::string png = all_bytes(1000);
  run({{"method", "POST"},
       {"headers", pairs({{"Content-Type", "text/plain"}})},  // a form's type is the transport's own
       {"body",
        {{"type", "form"},
         {"parts",
          {{{"name", "note"}, {"value", "front"}},
           {{"name", "photo"}, {"file", {{"name", "shelf.png"}, {"type", "image/png"}, {"base64", http::base64_encode(png)}}}}}}}}});
  // The server needs the boundary in this header to split the parts, and only the transport knows
  // it; the page's text/plain would leave the form unreadable.
  EXPECT_TRUE(seen.type.starts_with("multipart/form-data; boundary=")) << seen.type;
  EXPECT_EQ(seen.field, "front");
  EXPECT_EQ(seen.file_name, "shelf.png");
  EXPECT_EQ(seen.file_type, "image/png");
  EXPECT_TRUE(seen.file_bytes == png);

  run({{"method", "DELETE"}});
  EXPECT_EQ(seen.method, "DELETE");
  EXPECT_EQ(seen.body, "");
}

TEST(HttpTransport, EveryRedirectHopIsCheckedBeforeItIsAsked) {
  Server inside;
  Server other_allowed;
  Server outside;
  (*outside).Get("/.*", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  (*inside).Get("/away", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(outside.url("/x")); });
  (*inside).Get("/hop", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hop2", 302); });
  (*inside).Get("/hop2", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(other_allowed.url("/end"), 307); });
  (*inside).Get("/loop", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  (*inside).Post("/form", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/done", 303); });
  (*inside).Get("/done", [&](const httplib::Request& req, httplib::Response& res) { res.set_content(req.method, "text/plain"); });
  // The start value tells two cases apart: `unset` means the handler did not run, an empty string
  // means it ran and saw no Authorization header.
  std::string auth_at_end = "unset";
  (*other_allowed).Get("/end", [&](const httplib::Request& req, httplib::Response& res) {
    auth_at_end = req.get_header_value("Authorization");
    res.set_content("end", "text/plain");
  });
  Harness h;
  h.allowed = {inside.url("/"), other_allowed.url("/")};

  uint64_t rid = h.open({{"url", inside.url("/away")}});
  Reply refused = h.call("http:fetch_send", {{"rid", rid}});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), fmt::format("redirect refused: {} is outside the allowed addresses", outside.url("/x")));
  // Zero hits show that the address was checked before a connection was made, not after the answer
  // came back. The refusal also closes the request.
  EXPECT_EQ(outside.hits, 0);
  EXPECT_EQ(h.transport.open_count(), 0u);

  rid = h.open({{"url", inside.url("/hop")}, {"headers", pairs({{"Authorization", "Bearer secret"}})}});
  Reply head = h.call("http:fetch_send", {{"rid", rid}});
  ASSERT_TRUE(head.has_value()) << head.error();
  EXPECT_EQ((*head)["status"], 200);
  EXPECT_EQ((*head)["redirected"], true);
  EXPECT_EQ((*head)["url"], other_allowed.url("/end"));
  EXPECT_EQ(h.body(rid), "end");
  EXPECT_EQ(auth_at_end, "");  // not carried to another origin

  // The handler at /done answers with the method it was asked with, so a body of GET proves that
  // the 303 turned the POST into a GET.
  rid = h.open({{"url", inside.url("/form")}, {"method", "POST"}, {"body", {{"type", "text"}, {"text", "x"}}}});
  ASSERT_TRUE(h.call("http:fetch_send", {{"rid", rid}}).has_value());
  EXPECT_EQ(h.body(rid), "GET");

  // Each hop here is an allowed address, so only a limit on the number of hops can end it.
  rid = h.open({{"url", inside.url("/loop")}});
  EXPECT_EQ(h.call("http:fetch_send", {{"rid", rid}}).error(), "too many redirects");

  // The first address passes the same check.
  EXPECT_EQ(h.call("http:fetch", {{"url", outside.url("/x")}}).error(),
            fmt::format("url not allowed on the configured scope: {}", outside.url("/x")));
  EXPECT_EQ(h.call("http:fetch", {{"url", "http://user@" + inside.url("/").substr(7)}}).error(),
            "url not allowed on the configured scope: http://user@" + inside.url("/").substr(7));
  EXPECT_EQ(outside.hits, 0);
}

TEST(HttpTransport, AFollowUpFindsOnlyItsOwnWindowsRequest) {
  Server s;
  (*s).Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  Harness h;
  h.allowed = {s.url("/")};
  // Opened by the window `main`, the default of Harness::call.
  uint64_t rid = h.open({{"url", s.url("/x")}});
  for (const char* op : {"http:fetch_send", "http:fetch_read_body", "http:fetch_cancel", "http:fetch_cancel_body"}) {
    // Another window gets the same text as for an id that does not exist, so it learns nothing
    // about the request. The two cancels in this list must also leave it alone, or the send
    // further down would fail.
    EXPECT_EQ(h.call(op, {{"rid", rid}}, "print").error(), fmt::format("no open request {} in this window", rid)) << op;
    EXPECT_EQ(h.call(op, {{"rid", 999}}).error(), "no open request 999 in this window") << op;
    // Refused as an argument, before any lookup. The upper limit is 2 to the power of 53, up to
    // which a JSON number held as a double is exact for every whole number.
    EXPECT_EQ(h.call(op, {{"rid", 1e300}}).error(),
              fmt::format("invalid args `rid` for command `{}`: invalid value: 1e+300, expected a whole number from 1 to "
                          "9007199254740992",
                          op))
        << op;
    EXPECT_EQ(h.call(op, json::object()).error(),
              fmt::format("invalid args `rid` for command `{}`: command {} missing required key rid", op, op))
        << op;
  }
  // Opening a request does not contact the server; that waits for the send.
  EXPECT_EQ(s.hits, 0);
  EXPECT_EQ(h.call("http:fetch_read_body", {{"rid", rid}}).error(),
            fmt::format("the answer to request {} has not arrived yet", rid));
  ASSERT_TRUE(h.call("http:fetch_send", {{"rid", rid}}).has_value());
  // A second send is refused but does no harm: the body of the first is still there to be read.
  EXPECT_EQ(h.call("http:fetch_send", {{"rid", rid}}).error(), fmt::format("request {} was already sent", rid));
  EXPECT_EQ(h.body(rid), "x");
}

TEST(HttpTransport, CancelOfARequestAndOfABodyRead) {
  Server s;
  (*s).Get("/slow-head", [](const httplib::Request&, httplib::Response& res) {
    // Far longer than the waits below, so the answer the send gets cannot be the server's.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    res.set_content("late", "text/plain");
  });
  std::atomic<bool> stop_stream{false};
  (*s).Get("/stream", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
      // Returning false ends the stream; until then it has no end and adds three bytes about every
      // 50 ms.
      if (stop_stream) return false;
      sink.write("abc", 3);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return true;
    });
  });
  Harness h;
  h.allowed = {s.url("/")};

  // Cancel while the send waits for the head: the send hears it at once.
  uint64_t rid = h.open({{"url", s.url("/slow-head")}});
  std::optional<Reply> sent;
  // Sent without Harness::call, which would block until the answer and leave no chance to cancel.
  h.transport.send(Invoke("http:fetch_send", {{"rid", rid}}, "main", h.loop, [&](Reply r) { sent = std::move(r); }));
  // The condition is never true, so the loop runs for the full 200 ms and the request has time to
  // reach the server.
  h.loop.run_until([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(h.call("http:fetch_cancel", {{"rid", rid}}), Reply(nullptr));
  h.loop.run_until([&] { return sent.has_value(); }, std::chrono::seconds(1));
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->error(), "request cancelled");
  EXPECT_EQ(h.transport.open_count(), 0u);

  // Cancel of the body while a read waits: the read ends, the transfer stops.
  rid = h.open({{"url", s.url("/stream")}});
  ASSERT_TRUE(h.call("http:fetch_send", {{"rid", rid}}).has_value());
  Reply first = h.call("http:fetch_read_body", {{"rid", rid}});
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ((*first)["done"], false);
  std::optional<Reply> waiting;
  // Drain what is buffered until a read has to wait.
  for (int i = 0; i < 200 && !waiting; ++i) {
    std::optional<Reply> r;
    h.transport.read_body(Invoke("http:fetch_read_body", {{"rid", rid}}, "main", h.loop, [&](Reply x) { r = std::move(x); }));
    // A read that finds buffered data is answered within this call. If `r` is still empty
    // afterwards, the read is waiting for the server, which is the state the test is after.
    h.loop.run_pending();
    if (!r) {
      h.transport.cancel_body(Invoke("http:fetch_cancel_body", {{"rid", rid}}, "main", h.loop, [](Reply) {}));
      h.loop.run_until([&] { return r.has_value(); }, std::chrono::seconds(1));
      // Set only when a read had to wait, which also ends the loop.
      waiting = r;
    }
  }
  ASSERT_TRUE(waiting.has_value());
  // The waiting read is not failed: it gets an empty last piece, so to the page the body simply
  // ends. The request is closed after that.
  EXPECT_EQ(*waiting, Reply(OJson{{"data", ""}, {"done", true}}));
  EXPECT_EQ(h.call("http:fetch_read_body", {{"rid", rid}}).error(), fmt::format("no open request {} in this window", rid));
  stop_stream = true;
}

TEST(HttpTransport, ConnectAndRequestTimeouts) {
  vek_test::BlackholePort blackhole;
  Server s;
  (*s).Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    res.set_content("late", "text/plain");
  });
  Harness h;
  // Ends at the colon on purpose, so that both ports are allowed.
  h.allowed = {"http://127.0.0.1:"};

  // The two limits have different error texts, and this one must come from the connect phase. Only
  // the start of the text is compared.
  uint64_t rid = h.open({{"url", blackhole.base_url() + "/"}, {"connectTimeout", 300}});
  Reply r = h.call("http:fetch_send", {{"rid", rid}});
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().starts_with("connection timed out: ")) << r.error();

  // Here the connection is made at once but the answer takes 1500 ms, five times the limit, so the
  // limit on the whole request is what ends it.
  rid = h.open({{"url", s.url("/slow")}, {"timeout", 300}});
  r = h.call("http:fetch_send", {{"rid", rid}});
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().starts_with("request timed out: ")) << r.error();
  EXPECT_EQ(h.transport.open_count(), 0u);
}

TEST(HttpTransport, StopEndsWhatIsOpen) {
  Server s;
  (*s).Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(20 * 1024 * 1024, 'x'), "application/octet-stream");
  });
  Harness h;
  h.allowed = {s.url("/")};
  uint64_t rid = h.open({{"url", s.url("/big")}});
  ASSERT_TRUE(h.call("http:fetch_send", {{"rid", rid}}).has_value());
  // Opened but not sent. It counts as open as well, so stop has to deal with a request in either
  // state.
  h.open({{"url", s.url("/big")}});
  EXPECT_EQ(h.transport.open_count(), 2u);
  // The transfer is held back by the unread body; stopping must release it, or the runtime never stops.
  h.transport.stop();
  // Read straight after stop with no run of the loop in between, so the requests must be gone when
  // stop returns.
  EXPECT_EQ(h.transport.open_count(), 0u);
}

}  // namespace
}  // namespace vek_platform
