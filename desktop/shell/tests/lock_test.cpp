/*
 * Exercises the PIN lock from the bottom up: the hash, the stored record, then the commands that
 * set a PIN and unlock with it. The record is a salt and a hash kept as JSON under "lock_pin" in
 * the user's database, while wrong tries are counted in a Throttle that lives outside the
 * application and outlasts a change of user. An unlock asks the throttle first, then needs a
 * session, then compares the PIN; a wrong one adds to the count and a right one clears it. Time
 * comes from a clock the tests move by hand, so waits are checked to the millisecond without
 * sleeping.
 */
#include "vek_desktop_lib/lock.h"

#include <chrono>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "support/fake_app_handle.h"
#include "vek_core/db.h"
#include "vek_desktop_lib/commands/lock_commands.h"

using namespace std::chrono_literals;
using vek_desktop_lib::CommandTable;
using vek_desktop_lib::lock::Throttle;
using vek_test::TestApp;
namespace lock = vek_desktop_lib::lock;

namespace {

// A monotonic clock the test moves by hand.
struct FakeClock {
  // Just the differences matter; the starting point is arbitrary.
  std::chrono::steady_clock::time_point now{std::chrono::hours(1000)};
  Throttle::Clock fn() {
    // The returned function points back at this object, so the clock must outlive the Throttle
    // that uses it. The tests declare the clock first for that reason.
    return [this] { return now; };
  }
};

// An application whose lock commands count in `throttle`.
std::unique_ptr<TestApp> app_with(Throttle& throttle) {
  // The commands keep counting in the caller's throttle, which therefore has to be declared before
  // the application and destroyed after it.
  CommandTable table;
  vek_desktop_lib::commands::register_lock_commands(table, throttle);
  auto app = std::make_unique<TestApp>(std::move(table));
  app->sign_in();
  return app;
}

std::optional<std::string> stored_pin(TestApp& app) {
  auto conn = app.db()->lock();
  // value() throws if the read itself fails, while an absent record comes back as nullopt. Callers
  // that dereference the result must have set a PIN before.
  return vek_core::db::get_meta(*conn, "lock_pin").value();
}

}  // namespace

TEST(LockHash, Pbkdf2OfThePinWithTheSaltTextItself) {
  // Reference values from an independent PBKDF2-HMAC-SHA-256 (120000 rounds).
  EXPECT_EQ(lock::hash("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "1234"),
            "78f0825f140deeb3b458fb6d44bb6cd97f69b2777b1605e19b1e705b878219c1");
  // The salt is 64 characters that look like hex but go into the hash as text, not as 32 decoded
  // bytes. Changing that, or the number of rounds, would make every PIN already stored stop
  // matching.
  EXPECT_EQ(lock::hash(std::string(64, 'f'), "00000000"),
            "3170dcfd8b3cf4849763dfcea30e892f34ef42ad3e48c19aee6324559f331f87");
}

TEST(LockRecord, ReadsOnlyCompleteRecords) {
  EXPECT_EQ(lock::stored_text({"s", "h"}), R"({"salt":"s","hash":"h"})");
  // Order and additional fields don't matter when reading, although writing has one fixed form.
  EXPECT_EQ(lock::parse_stored(R"({"hash":"h","salt":"s","extra":1})"), (lock::Stored{"s", "h"}));
  // Besides missing fields and wrong types, a repeated key is refused too, where a lenient parser
  // would quietly keep one of the two values.
  for (const char* bad : {"", "null", "[]", R"({"salt":"s"})", R"({"salt":"s","hash":5})", "{bad",
                          R"({"salt":"s","hash":"h","salt":"t"})"}) {
    EXPECT_EQ(lock::parse_stored(bad), std::nullopt) << bad;
  }
}

TEST(LockSetPin, FormatIsCheckedFirstEvenSignedOut) {
  TestApp app;
  // The last entry is four Arabic-Indic digits. They take two bytes each in UTF-8, so 8 bytes in
  // all would pass a check on length alone; only 0 to 9 are accepted.
  for (const char* pin : {"123", "123456789", "12a4", " 1234", "", "1234 ", "+123", "١٢٣٤"}) {
    EXPECT_EQ(app.call("lock_set_pin", {{"pin", pin}}).error(), "Use 4 to 8 digits.") << pin;
  }
  // The shortest and longest allowed PINs pass the format check and so get as far as the next one,
  // the session.
  for (const char* pin : {"0000", "00000000"}) {
    EXPECT_EQ(app.call("lock_set_pin", {{"pin", pin}}).error(), "You're signed out.") << pin;
  }
}

TEST(LockSetPin, FirstSetThenChangeNeedsTheRightCurrentPin) {
  Throttle throttle;
  auto app = app_with(throttle);
  EXPECT_EQ(app->call("lock_has_pin").value(), false);
  // No record yet: any `current` is ignored.
  ASSERT_EQ(app->call("lock_set_pin", {{"pin", "0123"}, {"current", "whatever"}}).value(), nullptr);
  EXPECT_EQ(app->call("lock_has_pin").value(), true);
  auto first = lock::parse_stored(*stored_pin(*app));
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->salt.size(), 64u);
  EXPECT_EQ(first->hash, lock::hash(first->salt, "0123"));

  // A missing, a null and a wrong current PIN all get the same answer, and the record stays as it
  // was.
  for (const nlohmann::json& args : {nlohmann::json{{"pin", "5555"}}, nlohmann::json{{"pin", "5555"}, {"current", nullptr}},
                                     nlohmann::json{{"pin", "5555"}, {"current", "0124"}}}) {
    EXPECT_EQ(app->call("lock_set_pin", args).error(), "The current PIN is wrong.") << args.dump();
  }
  EXPECT_EQ(lock::parse_stored(*stored_pin(*app)), first);
  EXPECT_EQ(throttle.fails(), 0u);  // a wrong current PIN is not an unlock attempt

  ASSERT_TRUE(app->call("lock_set_pin", {{"pin", "87654321"}, {"current", "0123"}}).has_value());
  auto second = lock::parse_stored(*stored_pin(*app));
  // Each change draws a new salt, so the old hash can't be carried over.
  EXPECT_NE(second->salt, first->salt);
  EXPECT_EQ(second->hash, lock::hash(second->salt, "87654321"));
  EXPECT_TRUE(app->call("lock_unlock", {{"pin", "87654321"}}).has_value());
}

TEST(LockRecord, ACorruptRecordIsNoPin) {
  Throttle throttle;
  auto app = app_with(throttle);
  {
    auto conn = app->db()->lock();
    // A record with a salt but no hash can't be checked against anything. It is treated as if no
    // PIN were set, which lets the user set a new one without knowing the old.
    ASSERT_TRUE(vek_core::db::set_meta(*conn, "lock_pin", std::string(R"({"salt":"x"})")).has_value());
  }
  EXPECT_EQ(app->call("lock_has_pin").value(), false);
  EXPECT_EQ(app->call("lock_unlock", {{"pin", "1234"}}).error(), "That's not the PIN.");
  EXPECT_EQ(throttle.fails(), 1u);
  EXPECT_TRUE(app->call("lock_set_pin", {{"pin", "1234"}}).has_value());  // no current PIN asked
  EXPECT_TRUE(app->call("lock_unlock", {{"pin", "1234"}}).has_value());
  // The successful unlock also cleared the failure counted above.
  EXPECT_EQ(throttle.fails(), 0u);
}

TEST(LockUnlock, NoPinSetCountsAsWrong) {
  Throttle throttle;
  auto app = app_with(throttle);
  // The answer is the same as for a wrong PIN, and the try is counted in the same way.
  EXPECT_EQ(app->call("lock_unlock", {{"pin", "1234"}}).error(), "That's not the PIN.");
  EXPECT_EQ(throttle.fails(), 1u);
}

TEST(LockUnlock, ThrottleSequence) {
  FakeClock clock;
  Throttle throttle(clock.fn());
  auto app = app_with(throttle);
  ASSERT_TRUE(app->call("lock_set_pin", {{"pin", "2468"}}).has_value());
  auto unlock = [&](const char* pin) { return app->call("lock_unlock", {{"pin", pin}}); };

  // All five are answered as ordinary wrong PINs; the fifth starts a block of 15 s, which first
  // shows on the next try.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(unlock("0000").error(), "That's not the PIN.") << i;
  // 3.2 s after the fifth: 11.8 s left → 11 whole seconds, plus one. Even the right PIN is not checked.
  clock.now += 3200ms;
  EXPECT_EQ(unlock("2468").error(), "Too many wrong tries. Wait 12 s.");
  EXPECT_EQ(unlock("0000").error(), "Too many wrong tries. Wait 12 s.");
  EXPECT_EQ(throttle.fails(), 5u);  // blocked attempts are not counted
  // 3200 + 11799 = 14999 ms have passed. The 1 ms left is 0 whole seconds, plus one, so the
  // message never says 0.
  clock.now += 11799ms;               // 1 ms left
  EXPECT_EQ(unlock("2468").error(), "Too many wrong tries. Wait 1 s.");
  clock.now += 1ms;  // 15 s after the fifth: open again
  // The block ends at exactly 15 s. This sixth wrong try is checked, and doubles the wait to 30 s.
  EXPECT_EQ(unlock("0000").error(), "That's not the PIN.");
  clock.now += 29s;
  EXPECT_EQ(unlock("2468").error(), "Too many wrong tries. Wait 2 s.");  // the sixth blocks for 30 s
  clock.now += 1s;
  EXPECT_TRUE(unlock("2468").has_value());
  EXPECT_EQ(throttle.fails(), 0u);
  EXPECT_TRUE(unlock("2468").has_value());  // right PIN cleared the block

  // Waits after each consecutive wrong PIN, up to the cap.
  const int waits[] = {0, 0, 0, 0, 15, 30, 60, 120, 240, 480, 960, 960, 960};
  // Depends on the count being back at zero after the unlock above. The first four tries cost
  // nothing, the fifth 15 s, and each further one doubles that until 960 s at the eleventh, where
  // it stays.
  for (int wait : waits) {
    EXPECT_EQ(unlock("1111").error(), "That's not the PIN.");
    if (wait == 0) {
      EXPECT_FALSE(throttle.blocked().has_value());
    } else {
      // Right after the wrong PIN the whole wait is left: `wait` seconds, plus one.
      EXPECT_EQ(throttle.blocked(), fmt::format("Too many wrong tries. Wait {} s.", wait + 1));
      // Moves on by exactly the wait, so the next try is checked again rather than turned away.
      clock.now += std::chrono::seconds(wait);
    }
  }
}

TEST(LockUnlock, TheThrottleIsSharedAcrossUsersAndErrorsLeaveItAlone) {
  FakeClock clock;
  Throttle throttle(clock.fn());
  auto app = app_with(throttle);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(app->call("lock_unlock", {{"pin", "9999"}}).has_value());
  app->sign_out();
  EXPECT_EQ(app->call("lock_unlock", {{"pin", "9999"}}).error(), "You're signed out.");
  EXPECT_EQ(throttle.fails(), 3u);
  // Another user adds two failures to the three already there. That makes five, so the block
  // starts: 15 whole seconds plus one gives the 16 in the message.
  app->sign_in("u2");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(app->call("lock_unlock", {{"pin", "9999"}}).error(), "That's not the PIN.");
  EXPECT_EQ(app->call("lock_unlock", {{"pin", "9999"}}).error(), "Too many wrong tries. Wait 16 s.");
  // Blocked: the throttle answers before the session is looked at.
  app->sign_out();
  EXPECT_EQ(app->call("lock_unlock", {{"pin", "9999"}}).error(), "Too many wrong tries. Wait 16 s.");
}

TEST(LockUnlock, ADatabaseErrorIsAnsweredAndNotCounted) {
  Throttle throttle;
  auto app = app_with(throttle);
  {
    auto conn = app->db()->lock();
    // Without its table every read of the record fails, for all three commands. The error is
    // passed on and the count stays at zero, so a broken database doesn't build up a wait.
    ASSERT_TRUE(conn->exec("DROP TABLE meta").has_value());
  }
  EXPECT_EQ(app->call("lock_unlock", {{"pin", "1234"}}).error(), "local database: no such table: meta");
  EXPECT_EQ(app->call("lock_has_pin").error(), "local database: no such table: meta");
  EXPECT_EQ(app->call("lock_set_pin", {{"pin", "1234"}}).error(), "local database: no such table: meta");
  EXPECT_EQ(throttle.fails(), 0u);
}

TEST(Lock, NeitherThePinNorItsHashOrSaltReachTheLog) {
  std::ostringstream captured;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(captured);
  auto previous = spdlog::default_logger();
  auto logger = std::make_shared<spdlog::logger>("capture", sink);
  // Trace level lets every message through, and the logger is replaced before the application is
  // built so that its start is captured as well.
  logger->set_level(spdlog::level::trace);
  spdlog::set_default_logger(logger);
  {
    FakeClock clock;
    Throttle throttle(clock.fn());
    auto app = app_with(throttle);
    ASSERT_TRUE(app->call("lock_set_pin", {{"pin", "73915"}}).has_value());
    ASSERT_TRUE(app->call("lock_set_pin", {{"pin", "824613"}, {"current", "73915"}}).has_value());
    // Five wrong tries and one that is blocked, so both kinds of refusal run with the log
    // captured.
    for (int i = 0; i < 6; ++i) app->call("lock_unlock", {{"pin", "55555"}});
    // An hour is longer than any wait, as the cap is 960 s.
    clock.now += 1h;
    ASSERT_TRUE(app->call("lock_unlock", {{"pin", "824613"}}).has_value());
    // The stored record supplies the hash and salt to search for, next to both the replaced and
    // the current PIN.
    auto record = lock::parse_stored(*stored_pin(*app));
    ASSERT_TRUE(record.has_value());
    spdlog::default_logger()->flush();
    const std::string log = captured.str();
    for (const std::string& secret : {record->hash, record->salt, std::string("824613"), std::string("73915")}) {
      EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
  }
  // The capturing sink writes into a local stream, so the earlier logger has to be back before
  // that stream is gone.
  spdlog::set_default_logger(previous);
}

TEST(LockUnlock, TwoAttemptsTogetherAreBothCheckedAndCounted) {
  Throttle throttle;
  auto app = app_with(throttle);
  ASSERT_TRUE(app->call("lock_set_pin", {{"pin", "1357"}}).has_value());
  auto& h = app->handle();
  // Both are started before either is waited for. Each must get its own answer and its own count;
  // a lost update would leave the count at 1.
  auto a = h.start(app->dispatcher(), "lock_unlock", {{"pin", "0000"}});
  auto b = h.start(app->dispatcher(), "lock_unlock", {{"pin", "1111"}});
  EXPECT_EQ(h.wait(a).error(), "That's not the PIN.");
  EXPECT_EQ(h.wait(b).error(), "That's not the PIN.");
  EXPECT_EQ(throttle.fails(), 2u);
}
