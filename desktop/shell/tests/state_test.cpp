// The application state: config.json, sign-in persistence, the session copy
// rules, wake-ups and opening the user's database with its keyring key.
#include "vek_desktop_lib/state.h"

#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/memory_secret_store.h"
#include "temp_dir.h"

namespace vek_desktop_lib::state {
namespace {

namespace db = vek_core::db;
using vek_test::MemorySecretStore;

// The folder is declared first, so it is made before the state that uses it and removed after that
// state is gone. The tests share the secret store with the state, which lets them inspect entries
// and inject failures.
struct Fixture {
  vek_test::TempDir dir;
  std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
  AppState state{dir.path(), secrets};

  std::string config_file() const { return vek_test::read_file(dir / "config.json"); }
};

// Builds a session in memory only, touching neither config.json nor the keyring. Without a
// connection it suits the tests that need no store.
Live session_for(const std::string& user_id, db::SharedDb conn = nullptr) {
  Live live;
  live.server_url = "https://shop.example/v1";
  live.token = "tok";
  live.user.id = user_id;
  live.db = std::move(conn);
  return live;
}

TEST(Config, WrittenBytesAreExact) {
  // Fixes the whole text: server_url first, two-space indentation, null for an absent value and no
  // newline at the end.
  EXPECT_EQ(config_text({"https://a.example/v1", "u-1"}),
            "{\n  \"server_url\": \"https://a.example/v1\",\n  \"user_id\": \"u-1\"\n}");
  EXPECT_EQ(config_text({std::nullopt, std::nullopt}), "{\n  \"server_url\": null,\n  \"user_id\": null\n}");
  EXPECT_EQ(config_text({"x", std::nullopt}), "{\n  \"server_url\": \"x\",\n  \"user_id\": null\n}");
}

TEST(Config, ReadLenientlyAnythingOddMeansBothAbsent) {
  // A missing or null field is absent on its own, and unknown keys are ignored. A wrong type, a
  // repeated key, trailing text or a non-object discards both fields: with user_id 5, the valid
  // server_url "s" is lost as well.
  struct Case {
    const char* text;
    Config want;
  } cases[] = {
      {R"({"server_url":"s","user_id":"u"})", {"s", "u"}},
      {R"({"user_id":"u"})", {std::nullopt, "u"}},
      {R"({"server_url":null,"user_id":"u","theme":[1,2]})", {std::nullopt, "u"}},
      {"{}", {}},
      {"", {}},
      {"not json", {}},
      {R"({"server_url":"s","user_id":"u"} trailing)", {}},
      {R"({"server_url":"s","user_id":"u","user_id":"v"})", {}},
      {R"({"server_url":"s","user_id":5})", {}},
      {R"({"server_url":true,"user_id":"u"})", {}},
      {R"(["s","u"])", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_config(c.text), c.want);
  }
}

TEST(AppState, ServerUrlFollowsSessionThenConfigThenDefault) {
  Fixture f;
  EXPECT_EQ(f.state.server_url(), VEK_DEFAULT_SERVER_URL);
  // An unreadable file counts the same as no file at all.
  vek_test::write_file(f.dir / "config.json", "garbage");
  EXPECT_EQ(f.state.server_url(), VEK_DEFAULT_SERVER_URL);

  // Writes the token to the keyring and the address and user id to config.json. With no live
  // session yet, server_url() answers from the file.
  ASSERT_TRUE(f.state.persist_sign_in("http://127.0.0.1:9/v1", "u1", "secret-token"));
  EXPECT_EQ(f.state.read_config(), (Config{"http://127.0.0.1:9/v1", "u1"}));
  EXPECT_EQ(f.config_file(), "{\n  \"server_url\": \"http://127.0.0.1:9/v1\",\n  \"user_id\": \"u1\"\n}");
  EXPECT_EQ(f.secrets->peek(VEK_BUNDLE_ID, "token:u1"), std::optional<std::string>("secret-token"));
  EXPECT_EQ(f.state.server_url(), "http://127.0.0.1:9/v1");

  // The session's address differs from the configured one, so this shows which of them wins.
  f.state.set_live(session_for("u1"));
  EXPECT_EQ(f.state.server_url(), "https://shop.example/v1");

  // Signing out keeps the server last used.
  ASSERT_TRUE(f.state.forget_sign_in());
  EXPECT_FALSE(f.state.live());
  EXPECT_EQ(f.state.server_url(), "http://127.0.0.1:9/v1");
  // Only the user id is cleared from the file; the token's keyring entry goes with it.
  EXPECT_EQ(f.state.read_config(), (Config{"http://127.0.0.1:9/v1", std::nullopt}));
  EXPECT_EQ(f.secrets->peek(VEK_BUNDLE_ID, "token:u1"), std::nullopt);
}

TEST(AppState, PersistSignInKeyringFailureLeavesConfigUntouched) {
  Fixture f;
  // This compact spacing isn't what config_text() writes, so even a rewrite with the same value
  // would show.
  vek_test::write_file(f.dir / "config.json", "{\"server_url\":\"keep\"}");
  f.secrets->fail_set(vek_test::keyring_locked());
  auto done = f.state.persist_sign_in("https://x/v1", "u1", "t");
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "the system keyring isn't available: the default keyring is locked");
  // The file must still hold the old bytes: a user id saved without its token would name a sign-in
  // that can't be resumed.
  EXPECT_EQ(f.config_file(), "{\"server_url\":\"keep\"}");

  // A failed write is reported with a different text from a keyring that is locked.
  f.secrets->fail_set(vek_test::keyring_write_error());
  done = f.state.persist_sign_in("https://x/v1", "u1", "t");
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "couldn't save to the system keyring: disk full");
}

TEST(AppState, ForgetSignInIgnoresKeyringAndKeepsSessionWhenConfigCannotBeWritten) {
  Fixture f;
  // Signed out: still rewrites config.json with user_id null.
  ASSERT_TRUE(f.state.forget_sign_in());
  EXPECT_EQ(f.config_file(), "{\n  \"server_url\": null,\n  \"user_id\": null\n}");

  f.state.set_live(session_for("u1"));
  // The token can't be removed now, yet signing out must still succeed and end the session.
  f.secrets->fail_remove(vek_test::keyring_locked());
  ASSERT_TRUE(f.state.forget_sign_in());
  EXPECT_FALSE(f.state.live());

  // A config.json that cannot be written (a folder in its place).
  f.state.set_live(session_for("u1"));
  // A folder at this path blocks the write even for a user whom file permissions don't stop. The
  // file exists here because the earlier calls wrote it.
  std::filesystem::remove(f.dir / "config.json");
  std::filesystem::create_directory(f.dir / "config.json");
  auto done = f.state.forget_sign_in();
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "couldn't save settings: Is a directory");
  // The session may end only once the file is written; otherwise the file would still name a user
  // who appears signed out.
  EXPECT_TRUE(f.state.live());
}

TEST(AppState, SessionCopiesShareTheConnectionAndOutliveReplacement) {
  Fixture f;
  auto conn = f.state.open_db("u1");
  // The streamed text is evaluated only when the check fails, so error() isn't called on a result
  // that holds a value.
  ASSERT_TRUE(conn) << conn.error();
  // A weak pointer watches the connection without keeping it open.
  std::weak_ptr<db::SharedConnection> weak = *conn;
  f.state.set_live(session_for("u1", *conn));
  // Gives up the test's own share, which leaves the session in the state as the only owner.
  conn->reset();

  std::optional<Live> copy = f.state.live();
  ASSERT_TRUE(copy);
  // Copying a session copies the pointer, so both copies work on one connection and one lock.
  EXPECT_EQ(copy->db, f.state.live()->db);
  f.state.set_live(std::nullopt);
  EXPECT_FALSE(weak.expired());  // the copy keeps it open
  {
    // The inner block releases this lock before the last owner of the connection is dropped below.
    auto guard = copy->db->lock();
    EXPECT_TRUE(db::set_meta(*guard, "k", std::string("v")));
  }
  copy.reset();
  EXPECT_TRUE(weak.expired());
}

TEST(AppState, UpdateLiveChangesInPlaceOrNothingWhenSignedOut) {
  Fixture f;
  // Counts the callback's runs: signed out, it must not run, and no empty session may appear.
  int calls = 0;
  f.state.update_live([&](Live&) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(f.state.live());

  f.state.set_live(session_for("u1"));
  f.state.update_live([](Live& l) { l.auth_expired = true; });
  EXPECT_TRUE(f.state.live()->auth_expired);
  // Fields the callback didn't touch keep their values.
  EXPECT_EQ(f.state.live()->token, std::optional<std::string>("tok"));
}

TEST(AppState, LockHoldersThatFailDoNotBlockOthers) {
  Fixture f;
  f.state.set_live(session_for("u1"));
  // The exception reaches the caller, and the lock must be released on the way. If it weren't, the
  // next update_live() would hang.
  EXPECT_THROW(f.state.update_live([](Live&) { throw std::runtime_error("holder failed"); }), std::runtime_error);
  f.state.update_live([](Live& l) { l.server_url = "after"; });
  EXPECT_EQ(f.state.live()->server_url, "after");

  auto conn = f.state.open_db("u1");
  ASSERT_TRUE(conn);
  try {
    // Declared inside the try block, so unwinding releases the lock before the handler is entered.
    auto guard = (*conn)->lock();
    throw std::runtime_error("work failed under the database lock");
  } catch (const std::runtime_error&) {
  }
  auto guard = (*conn)->lock();
  // This key was never stored. The check is that the read itself succeeds, not that it finds a
  // value.
  EXPECT_TRUE(db::get_meta(*guard, "anything"));
}

TEST(AppState, KicksNeverBlockAndCoalesce) {
  Fixture f;
  f.state.kick_sync();  // no sender yet: nothing happens
  f.state.kick_backup();

  auto [sync_tx, sync_rx] = channel::wake_channel();
  auto [backup_tx, backup_rx] = channel::wake_channel();
  f.state.set_sync_tx(sync_tx);
  f.state.set_backup_tx(backup_tx);
  for (int i = 0; i < 3; ++i) f.state.kick_sync();
  f.state.kick_backup();
  // With a zero wait this takes one of the three waiting messages, and drain() then reports the
  // other two: 1 + 2 = 3 kicks.
  EXPECT_EQ(sync_rx.recv_for(std::chrono::milliseconds(0)), channel::WakeReceiver::Got::Message);
  EXPECT_EQ(sync_rx.drain(), 2u);
  EXPECT_EQ(backup_rx.drain(), 1u);

  // A thread that has ended closed its channel: kicks are ignored.
  { auto gone = std::move(sync_rx); }
  f.state.kick_sync();
}

TEST(AppState, SyncRunLockKeepsRunsApart) {
  Fixture f;
  // The number of threads now inside the locked section; overlap counts entries that found another
  // thread already there.
  std::atomic<int> inside{0};
  std::atomic<int> overlap{0};
  std::vector<std::thread> runs;
  for (int i = 0; i < 4; ++i) {
    runs.emplace_back([&] {
      for (int j = 0; j < 50; ++j) {
        // Held to the end of the loop body, so the decrement happens before the next thread can
        // enter.
        auto lock = f.state.lock_sync_run();
        // fetch_add returns the value before the addition, so anything but 0 means another run was
        // inside.
        if (inside.fetch_add(1) != 0) overlap.fetch_add(1);
        // Yielding while the lock is held gives the other threads a chance to enter if the lock
        // didn't keep them out.
        std::this_thread::yield();
        inside.fetch_sub(1);
      }
    });
  }
  for (auto& t : runs) t.join();
  EXPECT_EQ(overlap.load(), 0);
}

TEST(OpenDb, FileNameKeepsOnlyAsciiLettersDigitsAndDash) {
  Fixture f;
  // The underscore, dot and at sign are dropped: user-42_x.y@z becomes user-42xyz.
  EXPECT_EQ(f.state.db_path("user-42_x.y@z"), f.dir / "vek-user-42xyz.db");
  // Nothing of this id is left, slash and dots included, so the name can't lead out of the folder.
  // Different ids can end up with the same name.
  EXPECT_EQ(f.state.db_path("é/..%"), f.dir / "vek-.db");
}

TEST(OpenDb, FirstSignInStoresTheKeyBeforeTheFileExists) {
  Fixture f;
  auto path = f.state.db_path("u1");
  // Starts as true so that the test also fails if the hook never sees the key being stored.
  bool file_existed_at_set = true;
  f.secrets->on_set([&](std::string_view account) {
    // The order matters: a file encrypted with a key that was never saved couldn't be opened
    // again.
    if (account == "dbkey:u1") file_existed_at_set = std::filesystem::exists(path);
  });
  auto conn = f.state.open_db("u1");
  ASSERT_TRUE(conn) << conn.error();
  EXPECT_FALSE(file_existed_at_set);
  auto key = f.secrets->peek(VEK_BUNDLE_ID, "dbkey:u1");
  ASSERT_TRUE(key);
  // 64 hex characters stand for 32 bytes.
  EXPECT_EQ(key->size(), 64u);
  EXPECT_TRUE(std::filesystem::exists(path));

  // The same key opens it again; nothing new is stored.
  conn->reset();
  auto again = f.state.open_db("u1");
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(f.secrets->peek(VEK_BUNDLE_ID, "dbkey:u1"), key);
}

TEST(OpenDb, KeyringFailureOnFirstSignInCreatesNothing) {
  Fixture f;
  f.secrets->fail_set(vek_test::keyring_write_error());
  auto conn = f.state.open_db("u1");
  ASSERT_FALSE(conn);
  EXPECT_EQ(conn.error(), "couldn't save to the system keyring: disk full");
  EXPECT_FALSE(std::filesystem::exists(f.state.db_path("u1")));

  // A failed read isn't the same as an absent key. It must be reported and must not lead to a new
  // key.
  f.secrets->fail_get(vek_test::keyring_locked());
  conn = f.state.open_db("u1");
  ASSERT_FALSE(conn);
  EXPECT_EQ(conn.error(), "the system keyring isn't available: the default keyring is locked");
  EXPECT_FALSE(std::filesystem::exists(f.state.db_path("u1")));
}

TEST(OpenDb, MissingKeyForAnExistingFileIsRefusedAndTheFileUntouched) {
  Fixture f;
  {
    auto conn = f.state.open_db("u1");
    ASSERT_TRUE(conn);
  }
  auto path = f.state.db_path("u1");
  // Content and modification time are both kept, since a rewrite with identical bytes would show
  // only in the time.
  std::string before = vek_test::read_file(path);
  struct stat st_before {};
  ::stat(path.c_str(), &st_before);

  ASSERT_TRUE(f.secrets->remove(VEK_BUNDLE_ID, "dbkey:u1"));
  auto conn = f.state.open_db("u1");
  ASSERT_FALSE(conn);
  EXPECT_EQ(conn.error(), "The local data at " + path.string() +
                              " can't be unlocked: its key is missing from this computer's keyring.");
  EXPECT_EQ(f.secrets->peek(VEK_BUNDLE_ID, "dbkey:u1"), std::nullopt);  // no new key made
  struct stat st_after {};
  ::stat(path.c_str(), &st_after);
  EXPECT_EQ(vek_test::read_file(path), before);
  EXPECT_EQ(st_after.st_mtim.tv_sec, st_before.st_mtim.tv_sec);
  // The nanoseconds are compared too, because a rewrite could fall within the same second.
  EXPECT_EQ(st_after.st_mtim.tv_nsec, st_before.st_mtim.tv_nsec);
}

TEST(OpenDb, OverlappingFirstOpensLeaveOneKeyThatOpensTheFile) {
  // A slow keyring widens the window between "no key yet" and storing a new one.
  for (int trial = 0; trial < 5; ++trial) {
    // Every trial needs a new folder and keyring, as only the first open of a user creates the key
    // and the file.
    Fixture f;
    f.secrets->on_set([](std::string_view) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    constexpr int kThreads = 6;
    // Preset to an error so that a slot no thread filled counts as a failure. Each thread writes
    // only its own slot, so no lock is needed.
    std::vector<std::expected<db::SharedDb, std::string>> results(kThreads, std::unexpected(std::string("not run")));
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      // The index is captured by value, because the loop variable changes while the threads run.
      threads.emplace_back([&, i] { results[i] = f.state.open_db("u1"); });
    }
    for (auto& t : threads) t.join();
    for (auto& r : results) EXPECT_TRUE(r) << "trial " << trial << ": " << r.error();
    // Drops these connections before the file is opened independently below.
    results.clear();

    auto key = f.secrets->peek(VEK_BUNDLE_ID, "dbkey:u1");
    ASSERT_TRUE(key);
    // Opens the file without AppState. If two threads had each made a key, the keyring could hold
    // one while the file was encrypted with the other.
    auto conn = db::open(f.state.db_path("u1"), *key);
    EXPECT_TRUE(conn) << "trial " << trial << ": " << conn.error().text();
  }
}

TEST(OpenDb, KeyTextProblemsAreReportedWithTheDatabaseTexts) {
  Fixture f;
  // Two ids that reduce to one file name share the file but not the key.
  ASSERT_TRUE(f.state.open_db("u.1"));
  // Both ids give vek-u1.db, but the keys are stored under dbkey:u.1 and dbkey:u1, and the second
  // entry doesn't exist.
  auto other = f.state.open_db("u1");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(), "The local data at " + f.state.db_path("u1").string() +
                               " can't be unlocked: its key is missing from this computer's keyring.");

  // A well-formed key that isn't the file's own gives a different error from a missing one.
  f.secrets->put(VEK_BUNDLE_ID, "dbkey:u1", db::new_key_hex());
  other = f.state.open_db("u1");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(), "the local database key doesn't open this file (wrong key or not a database)");

  // One character short; the letter a is valid hex, so only the length is wrong.
  f.secrets->put(VEK_BUNDLE_ID, "dbkey:u2", std::string(63, 'a'));
  auto bad = f.state.open_db("u2");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "the encryption key must be 64 hex characters");

  // A key in the keyring but no file: a new database with that key.
  std::string key = db::new_key_hex();
  f.secrets->put(VEK_BUNDLE_ID, "dbkey:u3", key);
  ASSERT_TRUE(f.state.open_db("u3"));
  // Opening the file directly with the same key shows that the stored key was used and not
  // replaced.
  EXPECT_TRUE(db::open(f.state.db_path("u3"), key));
}

}  // namespace
}  // namespace vek_desktop_lib::state
