#pragma once

// The fixture of the command suites: the real dispatcher over a fake window
// layer, and counters of the wake-ups the commands send to the background threads.
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shop_server.h"
#include "support/fake_app_handle.h"
#include "vek_desktop_lib/channel.h"

namespace vek_test {

class CommandTest : public ::testing::Test {
 protected:
  // Installs the sync and backup wake-up channels into the state.
  CommandTest();

  // The command's answer; a refusal fails the test (and answers null).
  nlohmann::json ok(const std::string& command, nlohmann::json args = nlohmann::json::object());
  // The refusal's text; an answer fails the test (and gives "").
  std::string refused(const std::string& command, nlohmann::json args = nlohmann::json::object());

  // "session" events so far.
  size_t session_events();
  // Wake-ups since the last look: {sync, backup}.
  std::pair<size_t, size_t> wakes();

  TestApp app;
  vek_desktop_lib::channel::WakeReceiver sync_rx;
  vek_desktop_lib::channel::WakeReceiver backup_rx;
};

// The same against the scripted loopback shop server.
class ShopCommandTest : public CommandTest {
 protected:
  // Signs in through the command against the shop server.
  void sign_in();

  ShopServer shop;
};

}  // namespace vek_test
