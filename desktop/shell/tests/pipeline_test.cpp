// The command pipeline with a real state and database: the session check, the
// after-effects and their order against success and failure.
#include <gtest/gtest.h>

#include "support/fake_app_handle.h"
#include "vek_desktop_lib/channel.h"
#include "vek_desktop_lib/dispatcher.h"

using vek_desktop_lib::Args;
using vek_desktop_lib::AppHandle;
using vek_desktop_lib::CommandResult;
using vek_desktop_lib::CommandTable;
using vek_test::TestApp;
namespace channel = vek_desktop_lib::channel;

namespace {

// The receiving ends of the two wake channels, kept by the test so that it can count what a
// command sent.
struct Wakes {
  channel::WakeReceiver sync;
  channel::WakeReceiver backup;
};

// Gives the senders to the app state and the receivers to the test. Call it before the commands
// whose wakes are to be counted.
Wakes install_channels(TestApp& app) {
  auto [sync_tx, sync_rx] = channel::wake_channel();
  auto [backup_tx, backup_rx] = channel::wake_channel();
  app.state().set_sync_tx(std::move(sync_tx));
  app.state().set_backup_tx(std::move(backup_tx));
  return {std::move(sync_rx), std::move(backup_rx)};
}

// A handler that needs a session and fails or succeeds as told by its argument.
CommandResult needs_session(AppHandle& app, const Args& args) {
  // A missing or unreadable flag ends the command here, before the session is looked at.
  auto fail = args.boolean("fail");
  if (!fail) return std::unexpected(fail.error());
  // The flag is copied into the closure, so the work passed to blocking doesn't refer back to
  // args.
  return vek_desktop_lib::blocking(app, [fail = *fail](AppHandle& app) -> CommandResult {
    auto live = vek_desktop_lib::require_session(app);
    // The order decides which error wins: no session, then no business, then the failure asked
    // for. With fail set and nobody signed in, the answer is still the signed-out one.
    if (!live) return std::unexpected(live.error());
    auto business = vek_desktop_lib::require_business(*live);
    if (!business) return std::unexpected(business.error());
    if (fail) return std::unexpected(std::string("The ticket is empty."));
    return business->id;
  });
}

// Every name gets the same handler, so any difference in wakes or events between two commands
// comes from the pipeline's treatment of the name.
CommandTable table_with(std::initializer_list<const char*> names) {
  CommandTable table;
  for (const char* name : names) table.add(name, needs_session);
  return table;
}

}  // namespace

TEST(Pipeline, SessionThenBusinessChecks) {
  TestApp app(table_with({"products"}));
  EXPECT_EQ(app.call("products", {{"fail", false}}).error(), "You're signed out.");
  // An empty business id makes a session that passes the first check and stops at the second.
  app.sign_in("u1", "");
  EXPECT_EQ(app.call("products", {{"fail", false}}).error(), "Pick a business first.");
  app.sign_in("u1", "b7");
  EXPECT_EQ(app.call("products", {{"fail", false}}).value(), "b7");
}

TEST(Pipeline, AFailingCommandNeitherWakesNorAnnounces) {
  TestApp app(table_with({"charge", "sync_now", "outbox_retry", "hold_save"}));
  auto wakes = install_channels(app);
  app.sign_in();

  EXPECT_EQ(app.call("charge", {{"fail", true}}).error(), "The ticket is empty.");
  // Arguments that can't be read count as a failure too, so the checks below cover both kinds.
  EXPECT_EQ(app.call("charge", {}).error(),
            "invalid args `fail` for command `charge`: command charge missing required key fail");
  EXPECT_EQ(wakes.sync.drain(), 0u);
  EXPECT_EQ(wakes.backup.drain(), 0u);
  EXPECT_TRUE(app.handle().events_named("session").empty());

  // sync_now tells the interface whatever the outcome.
  EXPECT_FALSE(app.call("sync_now", {{"fail", true}}).has_value());
  EXPECT_EQ(app.handle().events_named("session").size(), 1u);
  // The failed sync_now was announced, yet it woke nothing.
  EXPECT_EQ(wakes.sync.drain(), 0u);
}

TEST(Pipeline, SuccessPerformsExactlyTheCommandsAfterEffects) {
  TestApp app(table_with({"charge", "outbox_retry", "hold_save", "products"}));
  auto wakes = install_channels(app);
  app.sign_in();
  // Expected counts per command: charge gives one sync wake, one backup wake and one session
  // event, while hold_save wakes only the backup.
  struct Row {
    const char* name;
    size_t sync, backup, sessions;
  };
  for (const Row& r : {Row{"charge", 1, 1, 1}, Row{"outbox_retry", 1, 0, 1}, Row{"hold_save", 0, 1, 0},
                       Row{"products", 0, 0, 0}}) {
    // Records from the previous row would add to this one's events; the wakes need no such step
    // because drain empties the channel.
    app.handle().clear_records();
    ASSERT_TRUE(app.call(r.name, {{"fail", false}}).has_value()) << r.name;
    EXPECT_EQ(wakes.sync.drain(), r.sync) << r.name;
    EXPECT_EQ(wakes.backup.drain(), r.backup) << r.name;
    auto sessions = app.handle().events_named("session");
    // Has to be an ASSERT, since sessions[0] is read below.
    ASSERT_EQ(sessions.size(), r.sessions) << r.name;
    if (r.sessions > 0) {
      EXPECT_FALSE(sessions[0].label.has_value());  // to every window
      EXPECT_EQ(sessions[0].payload["signed_in"], true);
    }
  }
}

TEST(Pipeline, SignedOutEveryOwnSessionCommandAnswersSignedOutWhateverItsArguments) {
  // No table is passed here, so the app's own commands answer instead of needs_session.
  TestApp app;
  app.sign_in();  // a PIN exists, so a wrong `current` would otherwise be refused
  ASSERT_TRUE(app.call("lock_set_pin", {{"pin", "1234"}}).has_value());
  app.sign_out();
  struct Row {
    const char* name;
    nlohmann::json args;
  };
  // The stored PIN is 1234, so both uses of 0000 are wrong. Each row must still get the signed-out
  // answer, which shows that the session is checked before the arguments are judged.
  const Row rows[] = {
      {"device_setting_get", {{"key", ""}}},
      {"device_setting_set", {{"key", "printer"}, {"value", nullptr}}},
      {"lock_has_pin", nlohmann::json::object()},
      {"lock_set_pin", {{"pin", "5678"}, {"current", "0000"}}},
      {"lock_unlock", {{"pin", "0000"}}},
  };
  for (const auto& r : rows) {
    auto reply = app.call(r.name, r.args);
    ASSERT_FALSE(reply.has_value()) << r.name;
    EXPECT_EQ(reply.error(), "You're signed out.") << r.name;
  }
  // Nothing was cleared before this, so it also covers the sign-in, the accepted lock_set_pin and
  // the sign-out.
  EXPECT_TRUE(app.handle().events().empty());
}
