/*
 * Tests the HTTP client from end to end: what each request carries, how each kind of failure is
 * worded, which certificates and addresses it accepts, and how the install id is kept. Most tests
 * script a FakeServer, send through Api and then look at the result and at the requests the server
 * recorded. A failure falls into one of three kinds: Transport when no complete answer arrived or
 * nothing was sent, Status when the server refused, Unexpected when a successful answer could not
 * be read.
 */
#include "vek_core/api.h"

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "fake_server.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;
using vek_core::api::Api;
using vek_core::api::ApiError;
using vek_core::api::ApiOptions;
using vek_core::json::Json;
using vek_test::FakeServer;
using vek_test::Reply;

class ApiTest : public testing::Test {
 protected:
  // Must run before a test builds its Api, because the user agent is fixed when the client is
  // constructed.
  void SetUp() override { vek_core::api::set_client_identity("2.0.6", "inst-0001-test"); }
};

TEST_F(ApiTest, EveryRequestCarriesTheIdentityAndOnlyTheHeadersItWasGiven) {
  FakeServer server;
  server.on("POST", "/v1/pos/sales", Reply::json(200, {{"receipt_number", "R-1"}}));
  server.on("GET", "/v1/auth/me", Reply::json(200, {{"ok", true}}));
  server.on("GET", "/auth/me", Reply::json(200, {{"ok", true}}));

  // All slashes at the end are removed, so joining "/pos/sales" gives /v1/pos/sales with a single
  // slash.
  Api keyed(server.base_url() + "/v1///", "tok-1");
  EXPECT_EQ(keyed.base(), server.base_url() + "/v1");
  // Keys are given out of order at both levels, so the body check below can show that nested
  // objects are sorted too.
  Json body = {{"zeta", 1}, {"alpha", {{"b", 2}, {"a", 1}}}};
  auto sent = keyed.send_keyed("POST", "/pos/sales", body, "dsk-key-1");
  ASSERT_TRUE(sent) << sent.error().text();
  EXPECT_EQ((*sent)["receipt_number"], "R-1");
  auto again = keyed.send_keyed("GET", "/auth/me", std::nullopt, std::nullopt);
  ASSERT_TRUE(again) << again.error().text();

  Api bare(server.base_url(), std::nullopt);
  ASSERT_TRUE(bare.send_keyed("GET", "/auth/me", std::nullopt, std::nullopt));

  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 3u);
  // The loop covers the client with no token as well: identity headers do not depend on being
  // signed in.
  for (const auto& r : reqs) {
    EXPECT_EQ(r.header("X-VEK-Platform"), vek_core::api::platform());
    EXPECT_EQ(r.header("X-VEK-Install"), "inst-0001-test");
    EXPECT_EQ(r.header("User-Agent"), "VEK-Desktop/2.0.6");
  }
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(reqs[0].path, "/v1/pos/sales");
  EXPECT_EQ(reqs[0].header("Idempotency-Key"), "dsk-key-1");
  EXPECT_EQ(reqs[0].header("Authorization"), "Bearer tok-1");
  EXPECT_EQ(reqs[0].header("Content-Type"), "application/json");
  EXPECT_EQ(reqs[0].body, R"({"alpha":{"a":1,"b":2},"zeta":1})");

  EXPECT_EQ(reqs[1].path, "/v1/auth/me");
  EXPECT_EQ(reqs[1].header("Idempotency-Key"), std::nullopt);
  EXPECT_EQ(reqs[1].header("Authorization"), "Bearer tok-1");
  // A request without a body must not announce a content type.
  EXPECT_EQ(reqs[1].header("Content-Type"), std::nullopt);
  EXPECT_EQ(reqs[1].header("Expect"), std::nullopt);
  // One client keeps its connection for the next request.
  EXPECT_EQ(reqs[1].remote_port, reqs[0].remote_port);

  EXPECT_EQ(reqs[2].header("Authorization"), std::nullopt);
  EXPECT_EQ(reqs[2].header("Idempotency-Key"), std::nullopt);
}

TEST_F(ApiTest, PlatformNamesTheBuildTarget) {
#if defined(__linux__) && defined(__x86_64__)
  // The exact name is checked on this one target only; other builds skip the line.
  EXPECT_EQ(vek_core::api::platform(), "linux-x86_64");
#endif
  // A base made of nothing but slashes shrinks to empty, the same as no base at all.
  EXPECT_EQ(Api("/", std::nullopt).base(), "");
  EXPECT_EQ(Api("", std::nullopt).base(), "");
}

// What the user reads for each way a request can go wrong.
TEST_F(ApiTest, ServerBehavioursGiveTheirExactTexts) {
  const std::string kPlainHttp =
      "can't reach the server: plain http is only used for this computer (localhost or 127.0.0.1); the server "
      "address must start with https://";
  FakeServer server;
  vek_test::BlackholePort blackhole;
  const std::string port_closed = "http://127.0.0.1:" + std::to_string(vek_test::closed_port());
  // 2 spaces, 32 letters and spaces of text, 264 spaces and 2 line breaks make 300 bytes. The
  // limit for showing a plain body is measured before trimming, so this one just fits, while the
  // 301-byte case falls back to the general sentence.
  const std::string text_300 = "  Upstream is down for maintenance" + std::string(264, ' ') + "\n\n";
  ASSERT_EQ(text_300.size(), 300u);

  // One row per failure. A null script means that the server needs no reply, as the request goes
  // to another address or is refused before it is sent. Status stays 0 for transport failures,
  // where no answer counts.
  struct Case {
    const char* name;
    std::function<void(FakeServer&)> script;
    std::string base;  // empty: the fake server
    ApiError::Kind kind;
    uint16_t status;
    std::string text;
  };
  using K = ApiError::Kind;
  const std::vector<Case> cases = {
      {"closed port", nullptr, port_closed, K::Transport, 0, "can't reach the server: no connection"},
      {"connect time-out", nullptr, blackhole.base_url(), K::Transport, 0,
       "can't reach the server: it took too long to answer"},
      {"request time-out", [](FakeServer& s) { s.on("GET", "/t", Reply::json(200, {}).after(3s)); }, "",
       K::Transport, 0, "can't reach the server: it took too long to answer"},
      {"401 with a text detail", [](FakeServer& s) { s.on("GET", "/t", Reply::detail(401, "Token expired.")); },
       "", K::Status, 401, "Token expired."},
      {"a text detail keeps its prefix",
       [](FakeServer& s) { s.on("GET", "/t", Reply::detail(400, "Value error, kept")); }, "", K::Status, 400,
       "Value error, kept"},
      {"404 with {}", [](FakeServer& s) { s.on("GET", "/t", Reply::json(404, Json::object())); }, "", K::Status,
       404, "The server said no (HTTP 404)."},
      {"422 with a detail list",
       [](FakeServer& s) {
         // The entry without "msg" is skipped and the others are joined with "; ". Each "Value
         // error, " at the front is removed, even when doubled, but the one in the middle of the
         // last message stays. A detail that is plain text, as in the 400 row, keeps its prefix.
         s.on("GET", "/t",
              Reply::json(422, {{"detail",
                                 {{{"msg", "Value error, Price must be positive"}},
                                  {{"loc", {"body"}}},
                                  {{"msg", "Value error, Value error, Qty is missing, Value error, x"}}}}}));
       },
       "", K::Status, 422, "Price must be positive; Qty is missing, Value error, x"},
      {"422 with an empty list", [](FakeServer& s) { s.on("GET", "/t", Reply::detail_list(422, {})); }, "",
       K::Status, 422, "The server said no (HTTP 422)."},
      {"400 with an object detail",
       [](FakeServer& s) { s.on("GET", "/t", Reply::detail_value(400, {{"code", "x"}})); }, "", K::Status, 400,
       "The server said no (HTTP 400)."},
      {"502 with plain text", [](FakeServer& s) { s.on("GET", "/t", Reply::text(502, "Bad gateway\n")); }, "",
       K::Status, 502, "Bad gateway"},
      {"502 with 301 bytes",
       [](FakeServer& s) { s.on("GET", "/t", Reply::text(502, "Bad gateway" + std::string(290, '.'), "text/html")); },
       "", K::Status, 502, "The server said no (HTTP 502)."},
      {"502 with exactly 300 bytes", [text_300](FakeServer& s) { s.on("GET", "/t", Reply::text(502, text_300)); },
       "", K::Status, 502, "Upstream is down for maintenance"},
      {"503 with only white space", [](FakeServer& s) { s.on("GET", "/t", Reply::text(503, " \r\n\t ")); }, "",
       K::Status, 503, "The server said no (HTTP 503)."},
      {"a JSON string body", [](FakeServer& s) { s.on("GET", "/t", Reply::text(500, R"("oops")")); }, "",
       K::Status, 500, "The server said no (HTTP 500)."},
      {"plain http to another host", nullptr, "http://127.0.0.10:9", K::Transport, 0, kPlainHttp},
      {"plain http in capitals", nullptr, "HTTP://192.168.1.5/v1", K::Transport, 0, kPlainHttp},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Scripted rows share one server and the route /t, so each new reply has to take the place of
    // the one before.
    if (c.script) c.script(server);
    ApiOptions options;
    // Kept short so that the time-out rows end quickly. The delayed reply waits 3 s, well past the
    // 600 ms allowed for a request.
    options.connect_timeout = 300ms;
    options.request_timeout = 600ms;
    Api api(c.base.empty() ? server.base_url() : c.base, std::nullopt, options);
    auto got = api.send_keyed("GET", "/t", std::nullopt, std::nullopt);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, c.kind);
    EXPECT_EQ(got.error().status, c.status);
    if (!c.text.empty()) {
      EXPECT_EQ(got.error().text(), c.text);
    } else {
      EXPECT_TRUE(got.error().text().starts_with("can't reach the server: ")) << got.error().text();
      EXPECT_NE(got.error().message, "no connection");
    }
  }
}

TEST_F(ApiTest, BrokenConnectionsAreTransportFailuresWhateverTheStatus) {
  FakeServer server;
  server.push("GET", "/t", Reply::dropped());
  // The 500 has been sent, but its body stops early. Half an answer is treated as a broken
  // connection, so the caller must not see a Status error.
  server.push("GET", "/t", Reply::cut_mid_body(500, std::string(200, 'x')));
  // Two rounds use up the two pushed replies, the dropped connection first.
  for (int i = 0; i < 2; ++i) {
    Api api(server.base_url(), std::nullopt);  // a fresh connection each time
    auto got = api.send_keyed("GET", "/t", std::nullopt, std::nullopt);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, ApiError::Kind::Transport) << got.error().text();
    EXPECT_TRUE(got.error().text().starts_with("can't reach the server: ")) << got.error().text();
  }
}

TEST_F(ApiTest, AnswersThatDoNotReadAreUnexpectedNeverACrash) {
  FakeServer server;
  server.on("GET", "/word", Reply::text(200, "hello"));
  // A complete JSON value followed by other text is refused, not read up to the point where it
  // stops making sense.
  server.on("GET", "/trailing", Reply::text(200, R"({"a":1} x)"));
  server.on("GET", "/cut", Reply::text(200, R"({"items":[{"id":)"));
  server.on("GET", "/empty", Reply::text(204, ""));
  server.on("GET", "/blank", Reply::text(200, " \n "));
  server.on("GET", "/list", Reply::json(200, {1, "two"}));
  Api api(server.base_url(), std::nullopt);

  for (const char* path : {"/word", "/trailing", "/cut"}) {
    auto got = api.send_keyed("GET", path, std::nullopt, std::nullopt);
    ASSERT_FALSE(got) << path;
    EXPECT_EQ(got.error().kind, ApiError::Kind::Unexpected) << path;
    EXPECT_TRUE(got.error().text().starts_with("the server sent something unexpected: ")) << got.error().text();
  }
  // The same blank answer is null for a caller who takes any value and an error for one who needs
  // a list.
  for (const char* path : {"/empty", "/blank"}) {
    auto any = api.send_keyed("GET", path, std::nullopt, std::nullopt);
    ASSERT_TRUE(any) << path << ": " << any.error().text();
    EXPECT_TRUE(any->is_null());
    auto list = api.send_keyed_list("GET", path, std::nullopt, std::nullopt);
    ASSERT_FALSE(list);
    EXPECT_EQ(list.error().text(), "the server sent something unexpected: invalid type: null, expected a list");
  }
  auto list = api.send_keyed_list("GET", "/list", std::nullopt, std::nullopt);
  ASSERT_TRUE(list) << list.error().text();
  EXPECT_EQ(list->size(), 2u);
}

TEST_F(ApiTest, AnyValueAnswersKeepWhatRecordsRefuse) {
  // Integers past the signed range and repeated keys are valid JSON: a caller taking
  // any value gets them; only the account records refuse them.
  FakeServer server;
  // 9300000000000000000 is above the signed 64-bit limit of about 9.22e18 but fits unsigned, so it
  // must come back without loss and be written with the same digits.
  server.on("POST", "/pos/sales", Reply::text(200, R"({"fiscal":{"seq":9300000000000000000},"receipt_number":"R-1"})"));
  server.on("GET", "/dup", Reply::text(200, R"({"a":1,"a":2})"));
  // This is 2^64, one more than the largest unsigned 64-bit integer. No exact value can be asked
  // for, so the test only checks that it is still a number.
  server.on("GET", "/huge", Reply::text(200, R"({"n":18446744073709551616})"));
  server.on("GET", "/list", Reply::text(200, R"([{"qty":18446744073709551615}])"));
  server.on("GET", "/auth/me", Reply::text(200, R"({"user":{"id":"u1"},"user":{"id":"u2"}})"));
  server.on("GET", "/businesses", Reply::text(200, R"({"items":[],"n":9300000000000000000,"items":[]})"));
  Api api(server.base_url(), std::nullopt);

  auto sale = api.send_keyed("POST", "/pos/sales", Json::object(), "k-1");
  ASSERT_TRUE(sale) << sale.error().text();
  EXPECT_EQ((*sale)["fiscal"]["seq"].get<uint64_t>(), 9300000000000000000u);
  EXPECT_EQ(vek_core::json::dump_sorted(*sale), R"({"fiscal":{"seq":9300000000000000000},"receipt_number":"R-1"})");
  auto dup = api.send_keyed("GET", "/dup", std::nullopt, std::nullopt);
  ASSERT_TRUE(dup) << dup.error().text();
  // With a repeated key the later value wins.
  EXPECT_EQ((*dup)["a"], 2);
  auto huge = api.send_keyed("GET", "/huge", std::nullopt, std::nullopt);
  ASSERT_TRUE(huge) << huge.error().text();
  EXPECT_TRUE((*huge)["n"].is_number());
  auto list = api.send_keyed_list("GET", "/list", std::nullopt, std::nullopt);
  ASSERT_TRUE(list) << list.error().text();
  EXPECT_EQ((*list)[0]["qty"].get<uint64_t>(), UINT64_MAX);

  // The record calls go through the stricter reading, so the repeated "user" that send_keyed would
  // accept fails here.
  auto me = api.me();
  ASSERT_FALSE(me);
  EXPECT_EQ(me.error().kind, ApiError::Kind::Unexpected);
  auto page = api.businesses();
  ASSERT_FALSE(page);
  EXPECT_EQ(page.error().kind, ApiError::Kind::Unexpected);
}

TEST_F(ApiTest, RefusesASelfSignedServerUnlessItsAuthorityIsGiven) {
  vek_test::TempDir dir;
  auto tls = vek_test::make_test_tls(dir.path());
  // Making the certificate depends on the openssl tool, so a machine without it skips the test and
  // does not fail.
  if (!tls) GTEST_SKIP() << "openssl could not make a test certificate";
  FakeServer server(*tls);
  server.on("GET", "/auth/me", Reply::json(200, {{"ok", true}}));

  Api plain(server.base_url(), std::nullopt);
  auto refused = plain.send_keyed("GET", "/auth/me", std::nullopt, std::nullopt);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, ApiError::Kind::Transport);
  EXPECT_NE(refused.error().text().find("certificate"), std::string::npos) << refused.error().text();
  // The handshake failed first, so no HTTP request, and no header with it, reached the server.
  EXPECT_EQ(server.request_count(), 0u);

  ApiOptions trusted;
  // Giving the authority's file is what makes the same server acceptable; nothing else differs
  // between the two clients.
  trusted.ca_file = tls->ca_cert;
  Api api(server.base_url(), std::nullopt, trusted);
  auto got = api.send_keyed("GET", "/auth/me", std::nullopt, std::nullopt);
  ASSERT_TRUE(got) << got.error().text();
  EXPECT_EQ((*got)["ok"], true);
}

// The base64 body of a PEM certificate, without line breaks.
std::string pem_body(const std::string& pem) {
  std::string out;
  std::istringstream lines(pem);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.starts_with("-----")) continue;
    out += line;
  }
  return out;
}

TEST_F(ApiTest, TheBuiltInRootsAreMozillasSetAndNothingAddedToTheMachine) {
  const std::filesystem::path mozilla = "/usr/share/ca-certificates/mozilla";
  if (!std::filesystem::is_directory(mozilla)) GTEST_SKIP() << "no Mozilla root set on this machine";
  size_t files = 0;
  // The comparison adds 1 for a .crt file and 0 for anything else.
  for (const auto& e : std::filesystem::directory_iterator(mozilla)) files += e.path().extension() == ".crt";
  const std::string roots(vek_core::api::builtin_root_certificates());
  size_t blocks = 0;
  // Counts the start markers in the text itself, so the number reported by builtin_root_count is
  // checked against the real contents.
  for (size_t at = roots.find("-----BEGIN CERTIFICATE-----"); at != std::string::npos;
       at = roots.find("-----BEGIN CERTIFICATE-----", at + 1)) {
    ++blocks;
  }
  // Guards the equalities below: with an empty folder, 0 would equal 0 and prove nothing.
  EXPECT_GT(files, 100u);
  EXPECT_EQ(vek_core::api::builtin_root_count(), files);
  EXPECT_EQ(blocks, files);
  // Roots added locally (update-ca-certificates' own folder) are not among them.
  const std::string joined = pem_body(roots);
  // With an error code, a missing folder gives an iterator already at its end, so the loop does
  // nothing and does not throw.
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator("/usr/local/share/ca-certificates", ec)) {
    if (e.path().extension() != ".crt") continue;
    std::string body = pem_body(vek_test::read_file(e.path()));
    // An empty string is found in every string, so a file without a certificate body would fail
    // the check for no reason.
    if (body.empty()) continue;
    EXPECT_EQ(joined.find(body), std::string::npos) << e.path();
  }
}

TEST_F(ApiTest, ARootInstalledOnTheMachineIsNotTrusted) {
  vek_test::TempDir dir;
  auto tls = vek_test::make_test_tls(dir.path());
  if (!tls) GTEST_SKIP() << "openssl could not make a test certificate";
  FakeServer server(*tls);
  server.on("GET", "/auth/me", Reply::json(200, {{"ok", true}}));
  // Every way a machine or a user points TLS clients at extra roots.
  const std::filesystem::path hashed = dir / "certs";
  std::filesystem::create_directories(hashed);
  std::filesystem::copy_file(tls->ca_cert, hashed / "test-ca.pem");
  // OpenSSL looks up a certificate folder by hash-named links. Without them SSL_CERT_DIR would
  // offer nothing to find, and the refusal below would say nothing about that variable.
  int rehashed = std::system(("openssl rehash '" + hashed.string() + "' >/dev/null 2>&1").c_str());
  EXPECT_EQ(rehashed, 0);
  const std::pair<const char*, std::string> env[] = {{"SSL_CERT_FILE", tls->ca_cert.string()},
                                                     {"SSL_CERT_DIR", hashed.string()},
                                                     {"CURL_CA_BUNDLE", tls->ca_cert.string()}};
  // Set before the client is built, so they are in place whether they are read at construction or
  // at the first request.
  for (const auto& [name, value] : env) ::setenv(name, value.c_str(), 1);
  Api api(server.base_url(), "secret-token");
  auto refused = api.send_keyed("GET", "/auth/me", std::nullopt, std::nullopt);
  // Cleared before the assertions, because a failing ASSERT leaves the test at once and the
  // variables would stay for later tests in the process.
  for (const auto& [name, value] : env) ::unsetenv(name);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, ApiError::Kind::Transport);
  EXPECT_EQ(server.request_count(), 0u);  // the token never left
}

TEST_F(ApiTest, HeaderValuesWithLineBreaksAreNeverSent) {
  FakeServer server;
  // A line break inside a header value would start a second header, so the call must fail and not
  // send a split one.
  Api api(server.base_url(), "tok\r\nX-Evil: 1");
  auto got = api.send_keyed("GET", "/auth/me", std::nullopt, std::nullopt);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().kind, ApiError::Kind::Transport);
  Api keyed(server.base_url(), std::nullopt);
  EXPECT_FALSE(keyed.send_keyed("POST", "/pos/sales", Json::object(), "dsk-1\nX-Evil: 1"));
  // A method with a space would break the request line in the same way and is refused too.
  EXPECT_FALSE(keyed.send_keyed("PO ST", "/pos/sales", Json::object(), std::nullopt));
  EXPECT_EQ(server.request_count(), 0u);
}

TEST(ServerAddress, OnlyHttpsOrPlainHttpOnTheLocalHost) {
  using vek_core::api::server_address_allowed;
  // Only the beginning is judged: any https address passes, even one with no host after it.
  for (const char* ok : {"https://api.example.com/v1", "http://localhost", "http://localhost:8080/v1",
                         "http://127.0.0.1", "http://127.0.0.1/v1", "https://"}) {
    EXPECT_TRUE(server_address_allowed(ok)) << ok;
  }
  for (const char* no : {"HTTPS://x", "http://localhost.evil", "http://127.0.0.10", "http://192.168.1.5",
                         "http://localhostx:1", "ftp://localhost", ""}) {
    EXPECT_FALSE(server_address_allowed(no)) << no;
  }
}

TEST(InstallId, KeepsAValidIdAndReplacesAnythingElse) {
  vek_test::TempDir dir;
  const auto file = dir / "install-id";

  vek_test::write_file(file, "  abcd-1234-EF\n");
  // Spaces and the line break around the id are ignored on reading, and a valid id leaves the file
  // as it was.
  EXPECT_EQ(vek_core::api::load_or_create_install_id(dir.path()), "abcd-1234-EF");
  EXPECT_EQ(vek_test::read_file(file), "  abcd-1234-EF\n");  // not rewritten

  // The last non-empty text is split in two because a hex escape takes every hex digit after it:
  // joined, the 1234 would become part of \xA9. The bytes C3 A9 form a letter outside ASCII, which
  // an id may not contain.
  for (const char* bad : {"abc-123", "abcd_1234", "abcd\xC3\xA9" "1234", ""}) {
    vek_test::write_file(file, bad);
    std::string id = vek_core::api::load_or_create_install_id(dir.path());
    EXPECT_EQ(id.size(), 36u) << bad;
    EXPECT_EQ(vek_test::read_file(file), id) << bad;
    // A second load must find the id just written; otherwise the installation would look new at
    // every start.
    EXPECT_EQ(vek_core::api::load_or_create_install_id(dir.path()), id);
  }

  // Neither folder exists yet, so the call has to create both before it can save the id.
  const auto fresh = dir / "a" / "b";
  std::string made = vek_core::api::load_or_create_install_id(fresh);
  EXPECT_EQ(vek_test::read_file(fresh / "install-id"), made);
}

TEST(InstallId, AnUnwritableFolderGivesANewIdEachStart) {
  vek_test::TempDir dir;
  vek_test::write_file(dir / "plain-file", "x");
  // A path below a regular file can never become a folder, so this fails even for a user who may
  // write anywhere, where removing permissions would not.
  const auto impossible = dir / "plain-file" / "data";
  std::string first = vek_core::api::load_or_create_install_id(impossible);
  std::string second = vek_core::api::load_or_create_install_id(impossible);
  EXPECT_EQ(first.size(), 36u);
  // Nothing could be saved, so the second call has no id to find. The caller still gets a usable
  // one each time, not an error.
  EXPECT_NE(first, second);
}

}  // namespace
