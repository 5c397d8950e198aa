/*
 * Checks the pure functions behind `http:fetch`, with no server or loop involved. JSON arguments
 * go through read_fetch_args, which gives either a filled request or an error text that names the
 * bad argument; the other tests take the same path in smaller steps, from status and header lines
 * to the rewriting of a request for a redirect and the base64 used for bodies. The tests share no
 * state, and error texts are compared in full, so a change of wording in the parser shows up here.
 */
#include "vek_platform/http_fetch.h"

#include <gtest/gtest.h>

namespace vek_platform::http {
namespace {

using nlohmann::json;

TEST(HttpFetch, ReadsARequest) {
  // Each field here has a form that parsing must settle: the method is lower case and comes out as
  // PATCH, X-A is given twice and both entries stay in order, and X-Empty keeps its empty value.
  // That makes four headers, not three or two.
  json args = json::parse(R"({
    "url": "http://127.0.0.1:8080/x", "method": "patch",
    "headers": [["Authorization", "Bearer t"], ["X-A", "1"], ["X-A", "2"], ["X-Empty", ""]],
    "body": {"type": "bytes", "base64": "AAH/"},
    "connectTimeout": 500, "timeout": 2000})");
  auto r = read_fetch_args(args, "http:fetch");
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(r->method, "PATCH");
  EXPECT_EQ(r->headers.size(), 4u);
  EXPECT_EQ(r->headers[2], (std::pair<std::string, std::string>{"X-A", "2"}));
  EXPECT_EQ(r->body.kind, Body::Kind::bytes);
  // The four characters AAH/ carry the 6-bit values 0, 0, 7 and 63, which regroup into the bytes
  // 00 01 ff. The length 3 is spelled out because a string built from the bare literal would stop
  // at its leading zero byte and be empty.
  EXPECT_EQ(r->body.data, std::string("\x00\x01\xff", 3));
  EXPECT_EQ(r->connect_timeout_ms, 500);
  EXPECT_EQ(r->timeout_ms, 2000);

  auto form = read_fetch_args(json::parse(R"({"url":"http://localhost/u","method":"POST","body":{"type":"form","parts":[
      {"name":"note","value":"hi"},{"name":"photo","file":{"name":"a.png","base64":"iVBO"}}]}})"),
                              "http:fetch");
  ASSERT_TRUE(form.has_value()) << form.error();
  ASSERT_EQ(form->body.parts.size(), 2u);
  // A part given by `value` has no file name, which is how a plain field is told from a file. The
  // second part is a file that names no type, so it falls back to application/octet-stream.
  EXPECT_FALSE(form->body.parts[0].file_name.has_value());
  EXPECT_EQ(*form->body.parts[1].file_name, "a.png");
  EXPECT_EQ(form->body.parts[1].type, "application/octet-stream");
  // iVBO decodes to 89 50 4e. The hex escape ends at P, which is not a hex digit, so the literal
  // is those three bytes.
  EXPECT_EQ(form->body.parts[1].value, "\x89PN");
}

TEST(HttpFetch, RefusesWhatCannotGoOnTheWire) {
  // Every entry but the first has a valid url and breaks one rule, so the error can only come from
  // the argument it names. Header names are matched without regard to case: `host` in lower case
  // is refused like `Content-Length`. A body without a method is refused too, because the method
  // defaults to GET. The timeout of 1e300 fits no integer type, so its range has to be checked
  // while it is still a floating-point number.
  struct Case {
    const char* args;
    const char* error;
  } cases[] = {
      {R"({})", "invalid args `url` for command `http:fetch`: command http:fetch missing required key url"},
      {R"({"url":"http://localhost/","method":"GET X"})",
       "invalid args `method` for command `http:fetch`: invalid value: \"GET X\", expected an HTTP method"},
      {R"({"url":"http://localhost/","headers":[["X-A","1\r\nX-Injected: 1"]]})",
       "invalid args `headers` for command `http:fetch`: invalid value: \"X-A\", expected an HTTP header"},
      {R"({"url":"http://localhost/","headers":[["Bad Name","1"]]})",
       "invalid args `headers` for command `http:fetch`: invalid value: \"Bad Name\", expected an HTTP header"},
      {R"({"url":"http://localhost/","headers":[["host","evil.test"]]})",
       "invalid args `headers` for command `http:fetch`: invalid value: \"host\", expected a header the page may set"},
      {R"({"url":"http://localhost/","headers":[["Content-Length","1"]]})",
       "invalid args `headers` for command `http:fetch`: invalid value: \"Content-Length\", expected a header the page may set"},
      {R"({"url":"http://localhost/","headers":{"X-A":"1"}})",
       "invalid args `headers` for command `http:fetch`: invalid type: an object, expected a list of [name, value] pairs"},
      {R"({"url":"http://localhost/","body":{"type":"text","text":"x"}})",
       "invalid args `body` for command `http:fetch`: a GET or HEAD request has no body"},
      {R"({"url":"http://localhost/","method":"HEAD","body":{"type":"text","text":"x"}})",
       "invalid args `body` for command `http:fetch`: a GET or HEAD request has no body"},
      {R"({"url":"http://localhost/","method":"POST","body":{"type":"bytes","base64":"A$=="}})",
       "invalid args `body` for command `http:fetch`: invalid value: expected base64 text"},
      {R"({"url":"http://localhost/","method":"POST","body":{"type":"blob"}})",
       "invalid args `body` for command `http:fetch`: invalid type: an object, expected a body of type \"text\", \"bytes\" or \"form\""},
      {R"({"url":"http://localhost/","connectTimeout":0})",
       "invalid args `connectTimeout` for command `http:fetch`: invalid value: 0, expected a whole number from 1 to 600000"},
      {R"({"url":"http://localhost/","timeout":1e300})",
       "invalid args `timeout` for command `http:fetch`: invalid value: 1e+300, expected a whole number from 1 to 86400000"},
  };
  for (const auto& c : cases) {
    auto r = read_fetch_args(json::parse(c.args), "http:fetch");
    // Stops the test here on an unexpected success, since reading error() from a result that holds
    // a value is undefined.
    ASSERT_FALSE(r.has_value()) << c.args;
    EXPECT_EQ(r.error(), c.error) << c.args;
  }
}

TEST(HttpFetch, StatusLinesAndHeaderLines) {
  EXPECT_EQ(status_text("HTTP/1.1 200 OK\r\n"), "OK");
  EXPECT_EQ(status_text("HTTP/1.1 404 Not Found\r\n"), "Not Found");
  // An HTTP/2 status line has no reason phrase. With or without the trailing space the text is
  // empty, and the line end is not taken for part of it.
  EXPECT_EQ(status_text("HTTP/2 200 \r\n"), "");
  EXPECT_EQ(status_text("HTTP/2 204\r\n"), "");

  // Five lines leave three headers. The line that starts with spaces continues the one before it,
  // so `a` and `b` join with a single space; the line without a colon is dropped; a name with
  // nothing after the colon is kept with an empty value.
  Headers h;
  add_header_line(h, "Content-Disposition: attachment; filename=\"r.pdf\"\r\n");
  add_header_line(h, "X-Long: a\r\n");
  add_header_line(h, "  b\r\n");
  add_header_line(h, "garbage\r\n");
  add_header_line(h, "X-Empty:\r\n");
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].second, "attachment; filename=\"r.pdf\"");
  EXPECT_EQ(h[1].second, "a b");
  EXPECT_EQ(h[2], (std::pair<std::string, std::string>{"X-Empty", ""}));
  EXPECT_EQ(header_value(h, "content-disposition"), "attachment; filename=\"r.pdf\"");
  EXPECT_FALSE(header_value(h, "location").has_value());
}

TEST(HttpFetch, WhatARedirectKeeps) {
  FetchRequest post;
  post.url = "http://127.0.0.1:1/a";
  post.method = "POST";
  post.headers = {{"Authorization", "Bearer t"}, {"Content-Type", "application/json"}, {"X-A", "1"}};
  post.body.kind = Body::Kind::text;
  post.body.data = "{}";
  struct Case {
    int status;
    const char* to;
    const char* method;
    // Whether the body, the Content-Type header and the Authorization header are still there after
    // the redirect. Body and type go together, as a type without its body would describe nothing.
    bool body, type, auth;
  } cases[] = {
      {307, "http://127.0.0.1:1/b", "POST", true, true, true},
      {308, "http://127.0.0.1:1/b", "POST", true, true, true},
      {303, "http://127.0.0.1:1/b", "GET", false, false, true},
      {302, "http://127.0.0.1:1/b", "GET", false, false, true},
      {301, "http://127.0.0.1:1/b", "GET", false, false, true},
      // Another origin (another port too) never gets the credentials.
      {307, "http://127.0.0.1:2/b", "POST", true, true, false},
      {307, "http://localhost:1/b", "POST", true, true, false},
  };
  for (const auto& c : cases) {
    // redirected returns a new request and leaves `post` as it was, so each case starts from the
    // same POST.
    FetchRequest next = redirected(post, c.status, c.to);
    EXPECT_EQ(next.url, c.to);
    EXPECT_EQ(next.method, c.method) << c.status;
    EXPECT_EQ(next.body.kind != Body::Kind::none, c.body) << c.status;
    EXPECT_EQ(header_value(next.headers, "content-type").has_value(), c.type) << c.status;
    EXPECT_EQ(header_value(next.headers, "authorization").has_value(), c.auth) << c.status << c.to;
    EXPECT_EQ(header_value(next.headers, "x-a"), "1");
  }
  // On a 302 only the POST turns into a GET; a PUT keeps its method. A HEAD stays a HEAD even on
  // 303, as a GET in its place would bring a body nobody asked for.
  FetchRequest put = post;
  put.method = "PUT";
  EXPECT_EQ(redirected(put, 302, "http://127.0.0.1:1/b").method, "PUT");
  FetchRequest head;
  head.url = "http://127.0.0.1:1/a";
  head.method = "HEAD";
  EXPECT_EQ(redirected(head, 303, "http://127.0.0.1:1/b").method, "HEAD");
  // Not every 3xx status is followed: 304 and 300 count as final answers.
  EXPECT_TRUE(is_redirect(302));
  EXPECT_FALSE(is_redirect(304));
  EXPECT_FALSE(is_redirect(300));
}

TEST(HttpFetch, Base64RoundTripsEveryByte) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // The lengths cover every padding form: 0, 3 and 255 divide by three and need none, 2 needs one
  // `=`, and 1, 4 and 256 need two.
  for (size_t n : {0u, 1u, 2u, 3u, 4u, 255u, 256u}) {
    std::string bytes = all.substr(0, n);
    EXPECT_EQ(base64_decode(base64_encode(bytes)), bytes) << n;
  }
  EXPECT_EQ(base64_encode("foob"), "Zm9vYg==");
  // In order: a length that is no multiple of four, three padding signs, padding before the end, a
  // line break, a space, and two texts with leftover bits set. In `Zm9vYh==` the last digit h is
  // 33, binary 100001, and its low four bits belong to no byte; the valid spelling ends in g, 32,
  // where they are zero.
  for (const char* bad : {"Zm9", "Zm9vY===", "Zm=v", "Zm9v\n", "Zm9 ", "/61=", "Zm9vYh=="}) {
    EXPECT_FALSE(base64_decode(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace vek_platform::http
