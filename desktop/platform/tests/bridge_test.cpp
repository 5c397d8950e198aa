/*
 * Checks the text that passes between the page and the native side, by calling the bridge
 * functions directly without a window. parse_message turns a call into id, command and arguments
 * or into a refusal; reply_text turns a result into JSON, which answer_script then places in a
 * script for the page, as event_script does for events. Expected texts are compared whole, so key
 * order and escaping are part of what is fixed here.
 */
#include "vek_platform/bridge.h"

#include <gtest/gtest.h>

namespace vek_platform::bridge {
namespace {

TEST(Bridge, MessagesAreReadOrRefused) {
  auto m = parse_message(R"({"id":"p-1","cmd":"app_info","args":{"a":[1,2]}})");
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->id, "p-1");
  EXPECT_EQ(m->cmd, "app_info");
  EXPECT_EQ(m->args, nlohmann::json::parse(R"({"a":[1,2]})"));

  // Missing args are read as an empty object and not as null, so a command can look up its keys in
  // the same way with or without them.
  auto no_args = parse_message(R"({"id":"p-2","cmd":"x"})");
  ASSERT_TRUE(no_args.has_value());
  EXPECT_TRUE(no_args->args.is_object());
  EXPECT_TRUE(no_args->args.empty());

  // A refusal keeps the id the page asked under, when there is one to keep.
  struct Case {
    const char* text;
    const char* id;
  } cases[] = {
      {"", ""},
      {"null", ""},
      {"[]", ""},
      {"\"app_info\"", ""},
      {"{\"cmd\":", ""},
      {R"({"args":{}})", ""},
      {R"({"id":"p-3","args":{}})", "p-3"},
      {R"({"id":"p-4","cmd":1})", "p-4"},
      {R"({"id":4})", ""},
  };
  for (const Case& c : cases) {
    auto bad = parse_message(c.text);
    ASSERT_FALSE(bad.has_value()) << c.text;
    EXPECT_EQ(bad.error().id, c.id) << c.text;
  }
  // A call without a text id is read with none; the caller cannot answer it.
  for (const char* text : {R"({"cmd":"x"})", R"({"id":4,"cmd":"x"})"}) {
    auto call = parse_message(text);
    ASSERT_TRUE(call.has_value()) << text;
    EXPECT_EQ(call->id, "") << text;
  }
}

TEST(Bridge, ARepeatedKeyRefusesTheCall) {
  // A parsed object holds one value per key, so of the amounts 5 and 9 one would vanish silently
  // if the repeat were let through. The error names the top-level argument even when the repeat
  // lies deeper, as in `l`, where it sits in the second list element. In the second row cmd
  // follows args and is still named, so the text cannot be settled before the command is known. A
  // repeat at the top level has no command in its message.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"cmd":"charge","args":{"req":{"tendered_minor":5,"tendered_minor":9}}})",
       "invalid args `req` for command `charge`: duplicate field `tendered_minor`"},
      {R"({"args":{"path":"a","path":"b"},"cmd":"backup_export_sql"})",
       "invalid args `path` for command `backup_export_sql`: duplicate field `path`"},
      {R"({"cmd":"x","args":{"l":[{"a":1},{"b":1,"b":2}]}})", "invalid args `l` for command `x`: duplicate field `b`"},
      {R"({"cmd":"x","cmd":"y","args":{}})", "duplicate field `cmd`"},
  };
  for (const Case& c : cases) {
    auto m = parse_message(c.text);
    ASSERT_FALSE(m.has_value()) << c.text;
    EXPECT_EQ(m.error().reason, c.error);
  }
  // The same key in different objects is no repeat; integers keep their value for the reader to judge.
  auto ok = parse_message(R"({"cmd":"x","args":{"a":{"id":1},"b":{"id":2},"n":18446744073709551615}})");
  ASSERT_TRUE(ok.has_value()) << ok.error().reason;
  // This is the largest unsigned 64-bit value; a signed integer cannot hold it and a double would
  // round it.
  EXPECT_EQ(ok->args["n"].get<uint64_t>(), UINT64_MAX);
}

TEST(Bridge, RepliesCarryValueOrText) {
  // ordered_json keeps the order of insertion, so "name" stays ahead of "a"; the plain json type
  // would sort them.
  nlohmann::ordered_json value;
  value["name"] = "VEK";
  value["a"] = 1;
  EXPECT_EQ(reply_text(Reply(value)), R"({"ok":true,"value":{"name":"VEK","a":1}})");
  EXPECT_EQ(reply_text(Reply(std::unexpected(std::string("Command nope not found")))),
            R"({"ok":false,"error":"Command nope not found"})");
  // Line and paragraph separators would end a script string; they travel escaped.
  EXPECT_EQ(reply_text(Reply(nlohmann::ordered_json("a\u2028b"))), R"({"ok":true,"value":"a\u2028b"})");
}

TEST(Bridge, OnlyTheAppOriginCounts) {
  // The host must match up to its end. A mere prefix check would let "localhost.evil" through, and
  // in "localhost@evil" the part before the @ is user information and the host is "evil". A port
  // makes it another origin too.
  struct Case {
    const char* uri;
    bool ok;
  } cases[] = {
      {"vek://localhost/index.html", true},
      {"vek://localhost/", true},
      {"vek://localhost", true},
      {"vek://localhost/light/products?x=1#y", true},
      {"vek://localhost.evil/", false},
      {"vek://localhost:8080/", false},
      {"vek://localhost@evil/", false},
      {"vek://other/", false},
      {"http://localhost/", false},
      {"http://127.0.0.1:1420/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_app_origin(c.uri, "vek", "localhost"), c.ok) << c.uri;
}

TEST(Bridge, ScriptsQuoteWhatTheyCarry) {
  // The quote inside the label must arrive escaped, or it would end the script's string early. The
  // last check makes sure that no placeholder is left unfilled.
  std::string s = script("__APP__", "ipc", "ma\"in</script>");
  EXPECT_NE(s.find(R"(const name = "__APP__";)"), std::string::npos);
  EXPECT_NE(s.find(R"(label: "ma\"in</script>",)"), std::string::npos);
  EXPECT_EQ(s.find("__LABEL__"), std::string::npos);

  nlohmann::ordered_json payload = {{"k", "v'\u2029"}};
  // The leading test of window["__APP__"] makes the script do nothing on a page that has not set
  // up that object, instead of throwing.
  EXPECT_EQ(event_script("__APP__", "vek:x", payload),
            R"(window["__APP__"] && window["__APP__"]._dispatch("vek:x", {"k":"v'\u2029"});)");
  EXPECT_EQ(event_script("__APP__", "e", nullptr), R"(window["__APP__"] && window["__APP__"]._dispatch("e", null);)");

  // The id comes from the page, so it is quoted like other text; the reply is already JSON and
  // goes in as it is.
  EXPECT_EQ(answer_script("__APP__", "p\"-1", reply_text(Reply(nlohmann::ordered_json("a\u2028b")))),
            R"(window["__APP__"] && window["__APP__"]._answer("p\"-1", {"ok":true,"value":"a\u2028b"});)");
  EXPECT_EQ(answer_script("__APP__", "p-2", reply_text(Reply(std::unexpected(std::string("Command nope not found"))))),
            R"(window["__APP__"] && window["__APP__"]._answer("p-2", {"ok":false,"error":"Command nope not found"});)");
}

}  // namespace
}  // namespace vek_platform::bridge
