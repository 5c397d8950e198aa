/*
 * Drives device_setting_set and device_setting_get through a test app and compares their replies
 * with the text in the meta table, kept under "device:" plus the key. Values are stored as JSON
 * text, and one for the printer key must also be readable as a printer setting. Tests that store
 * or read a value sign in first; some reach past the commands to the database to plant bad rows or
 * break the table.
 */
#include <gtest/gtest.h>

#include "support/fake_app_handle.h"
#include "vek_core/db.h"

using vek_test::TestApp;

namespace {

// Reads the row without the get command, which answers null for unreadable text as well as for an
// unset key. The outer result tells whether the read worked, and a failure there fails the test;
// the inner one is empty when the key has no text.
std::optional<std::string> stored(TestApp& app, const std::string& key) {
  auto conn = app.db()->lock();
  auto v = vek_core::db::get_meta(*conn, key);
  EXPECT_TRUE(v.has_value());
  return v ? *v : std::nullopt;
}

}  // namespace

TEST(DeviceSettings, SetSortsMembersAndGetReadsThemBack) {
  TestApp app;
  app.sign_in("u1", "");  // no business needed
  auto sent = nlohmann::json::parse(
      R"({"target":{"kind":"network","port":9100,"host":"10.0.0.9"},"paper":"mm80","header":"Hi"})");
  // A successful set replies with JSON null.
  ASSERT_EQ(app.call("device_setting_set", {{"key", "printer"}, {"value", sent}}).value(), nullptr);
  // Members are sorted by name at both levels: target was sent as kind, port, host and is stored
  // as host, kind, port.
  const std::string sorted = R"({"header":"Hi","paper":"mm80","target":{"host":"10.0.0.9","kind":"network","port":9100}})";
  EXPECT_EQ(stored(app, "device:printer"), sorted);
  auto back = app.call("device_setting_get", {{"key", "printer"}});
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->dump(), sorted);

  // Writing again replaces; the key is used unchanged, the empty one included.
  ASSERT_TRUE(app.call("device_setting_set", {{"key", "printer"}, {"value", {{"target", nullptr}}}}).has_value());
  EXPECT_EQ(app.call("device_setting_get", {{"key", "printer"}}).value().dump(), R"({"target":null})");
  // This key takes a bare number, which the printer key refuses.
  ASSERT_TRUE(app.call("device_setting_set", {{"key", "kiosk"}, {"value", 7}}).has_value());
  EXPECT_EQ(app.call("device_setting_get", {{"key", "kiosk"}}).value(), 7);
  ASSERT_TRUE(app.call("device_setting_set", {{"key", ""}, {"value", "x"}}).has_value());
  // The stored text is JSON, so a string keeps its quotes.
  EXPECT_EQ(stored(app, "device:"), R"("x")");
  ASSERT_TRUE(app.call("device_setting_set", {{"key", " a "}, {"value", true}}).has_value());
  EXPECT_EQ(stored(app, "device: a "), "true");
}

TEST(DeviceSettings, APrinterSettingPrintingCouldNotReadIsRefusedAndTheOldOneKept) {
  // Printing drops an unreadable setting whole (heading, footer, drawer kick)
  // and opens the print window instead, so it must never be stored.
  TestApp app;
  app.sign_in("u1", "");
  // Written with its members already in sorted order, so it can be compared with the stored text
  // as it stands.
  const std::string kept = R"({"header":"Hi","target":{"host":"10.0.0.9","kind":"network","port":9100}})";
  ASSERT_TRUE(app.call("device_setting_set", {{"key", "printer"}, {"value", nlohmann::json::parse(kept)}}).has_value());
  // Each pair is a value and a piece of the error it must give. The port has to be an integer from
  // 0 to 65535, so 70000 and -1 fail by range, "9100" and 9100.5 by type. The largest unsigned
  // 64-bit number must be quoted in full, not wrapped round to -1.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"target":{"kind":"network","host":"10.0.0.9","port":70000}})", "invalid value: integer `70000`, expected u16"},
      {R"({"target":{"kind":"network","host":"10.0.0.9","port":-1}})", "invalid value: integer `-1`, expected u16"},
      {R"({"target":{"kind":"network","host":"10.0.0.9","port":18446744073709551615}})",
       "invalid value: integer `18446744073709551615`, expected u16"},
      {R"({"target":{"kind":"network","host":"10.0.0.9","port":"9100"}})", "invalid type: a string"},
      {R"({"target":{"kind":"network","host":"10.0.0.9","port":9100.5}})", "expected u16"},
      {R"({"target":{"kind":"tcp","port":9100}})", "unknown variant `tcp`"},
      {R"({"paper":"a4"})", "a4"},
      {"7", "invalid type"},
  };
  for (const auto& [value, why] : cases) {
    auto got = app.call("device_setting_set", {{"key", "printer"}, {"value", nlohmann::json::parse(value)}});
    ASSERT_FALSE(got.has_value()) << value;
    EXPECT_TRUE(got.error().starts_with("The printer setting wasn't saved: ")) << got.error();
    EXPECT_NE(got.error().find(why), std::string::npos) << got.error();
    // The check comes before the write: after each refusal the row still holds the first setting.
    EXPECT_EQ(stored(app, "device:printer"), kept) << value;
  }
  // The edges of the port range are fine.
  for (int port : {0, 65535}) {
    nlohmann::json v = {{"target", {{"kind", "network"}, {"host", "10.0.0.9"}, {"port", port}}}};
    EXPECT_TRUE(app.call("device_setting_set", {{"key", "printer"}, {"value", v}}).has_value()) << port;
  }
}

TEST(DeviceSettings, UnsetNullAndUnreadableValuesReadAsNull) {
  TestApp app;
  app.sign_in();
  {
    // The set command writes valid JSON, so broken text has to be put in directly. The block ends
    // the lock before the commands below use the same database.
    auto conn = app.db()->lock();
    ASSERT_TRUE(vek_core::db::set_meta(*conn, "device:broken", std::string("{not json")).has_value());
    ASSERT_TRUE(vek_core::db::set_meta(*conn, "device:nulled", std::nullopt).has_value());
  }
  ASSERT_TRUE(app.call("device_setting_set", {{"key", "json_null"}, {"value", nullptr}}).has_value());
  // Four ways to have no value: a key never set, text that isn't JSON, an empty database value,
  // and a stored JSON null. None of them is an error to the reader.
  for (const char* key : {"never", "broken", "nulled", "json_null"}) {
    auto got = app.call("device_setting_get", {{"key", key}});
    ASSERT_TRUE(got.has_value()) << key;
    EXPECT_TRUE(got->is_null()) << key;
  }
  EXPECT_EQ(stored(app, "device:broken"), "{not json");  // the bad text stays
}

TEST(DeviceSettings, IntegersPastTheSignedRangeReadBack) {
  // A page's 1e19 arrives as the digits; it is valid JSON, so it must not come back as null.
  TestApp app;
  app.sign_in();
  // Both numbers lie above the signed 64-bit maximum of 9223372036854775807 but fit the unsigned
  // range. They must stay integers throughout, since a detour through floating point would change
  // the digits.
  auto sent = nlohmann::json::parse(R"({"big":10000000000000000000,"list":[18446744073709551615]})");
  ASSERT_TRUE(app.call("device_setting_set", {{"key", "big"}, {"value", sent}}).has_value());
  EXPECT_EQ(stored(app, "device:big"), R"({"big":10000000000000000000,"list":[18446744073709551615]})");
  auto back = app.call("device_setting_get", {{"key", "big"}});
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->dump(), R"({"big":10000000000000000000,"list":[18446744073709551615]})");
}

TEST(DeviceSettings, ArgumentsAreCheckedBeforeTheSession) {
  TestApp app;
  // Nobody has signed in, yet the reply names the argument and not the missing session, which
  // shows the order of the two checks.
  EXPECT_EQ(app.call("device_setting_set", {{"key", "printer"}}).error(),
            "invalid args `value` for command `device_setting_set`: command device_setting_set missing required key "
            "value");
  EXPECT_EQ(app.call("device_setting_get", {{"key", 3}}).error(),
            "invalid args `key` for command `device_setting_get`: invalid type: an integer, expected a string");
}

TEST(DeviceSettings, ADatabaseFailureIsItsText) {
  TestApp app;
  app.sign_in();
  {
    auto conn = app.db()->lock();
    // Without the table both the read and the write fail in SQLite, whose message must reach the
    // caller behind the "local database: " prefix.
    ASSERT_TRUE(conn->exec("DROP TABLE meta").has_value());
  }
  auto got = app.call("device_setting_get", {{"key", "printer"}});
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error(), "local database: no such table: meta");
  EXPECT_EQ(app.call("device_setting_set", {{"key", "kiosk"}, {"value", 1}}).error(),
            "local database: no such table: meta");
  // Neither failed command may leave an event behind.
  EXPECT_TRUE(app.handle().events().empty());
}
