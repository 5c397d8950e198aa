/*
 * Runs commands through the test app and turns an unexpected outcome into a test failure. The
 * constructor gives the sending ends of two channels to the state and keeps the receiving ends,
 * which wakes() empties as it counts.
 */
#include "support/command_test.h"

namespace vek_test {

CommandTest::CommandTest() {
  auto [stx, srx] = vek_desktop_lib::channel::wake_channel();
  auto [btx, brx] = vek_desktop_lib::channel::wake_channel();
  app.state().set_sync_tx(std::move(stx));
  app.state().set_backup_tx(std::move(btx));
  sync_rx = std::move(srx);
  backup_rx = std::move(brx);
}

nlohmann::json CommandTest::ok(const std::string& command, nlohmann::json args) {
  auto reply = app.call(command, std::move(args));
  EXPECT_TRUE(reply.has_value()) << command << ": " << (reply ? "" : reply.error());
  // Dumping and parsing yields plain json with sorted keys, so a test of key order needs the raw
  // reply.
  return reply ? nlohmann::json::parse(reply->dump()) : nlohmann::json();
}

std::string CommandTest::refused(const std::string& command, nlohmann::json args) {
  auto reply = app.call(command, std::move(args));
  EXPECT_FALSE(reply.has_value()) << command;
  return reply ? "" : reply.error();
}

size_t CommandTest::session_events() { return app.handle().events_named("session").size(); }

std::pair<size_t, size_t> CommandTest::wakes() { return {sync_rx.drain(), backup_rx.drain()}; }

void ShopCommandTest::sign_in() {
  nlohmann::json view =
      ok("sign_in", {{"email", "amina@shop.example"}, {"password", "pw"}, {"serverUrl", shop.base_url()}});
  ASSERT_EQ(view["signed_in"], true);
}

}  // namespace vek_test
