// Offering and performing the move of the older version's data: where the
// search starts, the order of the checks, and what a successful import wakes.
#include "vek_desktop_lib/commands/legacy_commands.h"

#include <sqlite3.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/backup_env.h"

namespace {

namespace fs = std::filesystem;
using vek_test::BackupEnv;

// The least an old database needs for these tests: one queued sale and an empty held_sales table,
// which is where the counts of 1 and 0 in the import report come from. It is closed again before
// any command opens or renames it.
void make_old_db(const fs::path& path) {
  fs::create_directories(path.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE pending_sales (client_ref TEXT, payload_json TEXT, created_at TEXT, status TEXT);"
                         "INSERT INTO pending_sales VALUES ('s1', '{}', 't1', 'queued');"
                         "CREATE TABLE held_sales (id TEXT, label TEXT, payload_json TEXT, created_at TEXT);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// The process environment of one test, put back afterwards.
class Env {
 public:
  // Starts each test with none of these variables set, so the search can't wander into the real
  // home folder of whoever runs it. Values are copied as strings because a later setenv may
  // invalidate what getenv returned.
  Env() {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(name);
    }
  }
  // A variable that was unset is removed again instead of being left as an empty string.
  ~Env() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }
  void set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

 private:
  // Only these names are saved and restored; a variable given to set() has to be listed here, or
  // its value would leak into later tests.
  static constexpr const char* kNames[] = {"HOME", "USERPROFILE", "APPDATA", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(LegacyCommands, WhereTheSearchStarts) {
  Env env;
  vek_test::TempDir dir;
  make_old_db(dir / "appdata" / "vek-desktop" / "vek.db");
  env.set("APPDATA", (dir / "appdata").string());
  EXPECT_FALSE(vek_desktop_lib::commands::legacy_path().has_value());  // no home folder: nothing is searched

  make_old_db(dir / "profile" / ".config" / "VEK Desktop" / "vek.db");
  env.set("USERPROFILE", (dir / "profile").string());
  // Both databases can be found now, and the one under APPDATA comes first.
  EXPECT_EQ(vek_desktop_lib::commands::legacy_path(), dir / "appdata" / "vek-desktop" / "vek.db");
  ::unsetenv("APPDATA");
  EXPECT_EQ(vek_desktop_lib::commands::legacy_path(), dir / "profile" / ".config" / "VEK Desktop" / "vek.db");

  env.set("HOME", (dir / "home").string());  // HOME wins over USERPROFILE
  // The new home folder holds nothing, and USERPROFILE isn't tried as a second choice although
  // there is a database below it.
  EXPECT_FALSE(vek_desktop_lib::commands::legacy_path().has_value());
  env.set("XDG_DATA_HOME", (dir / "profile" / ".config").string());
  EXPECT_EQ(vek_desktop_lib::commands::legacy_path(), dir / "profile" / ".config" / "VEK Desktop" / "vek.db");
}

TEST(LegacyCommands, InspectAndImportInTheirOrder) {
  // Declared before BackupEnv, so the variables are cleared before that is built and put back
  // after it is gone.
  Env vars;
  BackupEnv env;
  vars.set("HOME", (env.dir / "home").string());

  auto none = env.call("legacy_inspect");
  ASSERT_TRUE(none) << none.error();
  EXPECT_TRUE(none->is_null());
  // With nothing to move, a look answers null while an import is an error. This check comes before
  // the one for a session, as nobody is signed in yet.
  EXPECT_EQ(env.call("legacy_import").error(), "The old VEK Desktop's data isn't on this computer.");

  const fs::path old = env.dir / "home" / ".local/share" / "vek-desktop" / "vek.db";
  make_old_db(old);
  auto summary = env.call("legacy_inspect");  // signed out is fine for a look
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ((*summary)["path"], old.string());
  EXPECT_EQ((*summary)["queued_sales"], 1);
  EXPECT_EQ(env.call("legacy_import").error(), "You're signed out.");
  auto db = env.sign_in("u1", std::nullopt);
  EXPECT_EQ(env.call("legacy_import").error(), "Pick a business first.");
  EXPECT_TRUE(fs::exists(old));
  // The counts are unsigned, so a sum of zero means that each is zero: refused imports wake
  // nothing.
  EXPECT_EQ(env.backups() + env.syncs() + env.events("session"), 0u);

  db = env.sign_in("u2", "b1");
  auto report = env.call("legacy_import");
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(report->dump(), R"({"sales":1,"other_writes":0,"held":0,"printer":false,"already_here":0,"renamed_to":")" +
                                old.string() + R"(.migrated"})");
  // The sale gets a provisional number and the business of the current session.
  EXPECT_EQ(vek_test::scalar(db, "SELECT provisional_no || ' ' || business_id FROM sales"), "V037-001 b1");
  EXPECT_EQ(env.syncs(), 1u);
  EXPECT_EQ(env.backups(), 1u);
  EXPECT_EQ(env.events("session"), 1u);

  // The import renamed the old file to end in ".migrated", so a second run finds nothing and can't
  // bring the same sales in twice.
  EXPECT_EQ(env.call("legacy_import").error(), "The old VEK Desktop's data isn't on this computer.");
}

}  // namespace
