// The backup thread and the backup, export and import commands, through the
// dispatcher on a signed-in desktop with a real store.
#include "vek_desktop_lib/backup.h"

#include <thread>

#include <gtest/gtest.h>

#include "support/backup_env.h"

namespace {

namespace fs = std::filesystem;
using vek_test::BackupEnv;

// The ids are pasted into the SQL, so they must not contain quotes. A failed ASSERT here leaves
// this helper only; the calling test goes on.
void add_product(const vek_core::db::SharedDb& db, const std::string& id, const std::string& business) {
  auto c = db->lock();
  ASSERT_TRUE(c->exec("INSERT INTO products (id, business_id, name, currency) VALUES ('" + id + "', '" + business +
                      "', 'Tea', 'UGX')"));
}

// Runs the backup thread's loop over `wakes` wake-ups that are waiting when it
// starts, without a pause, until the channel closes: once joined, everything
// the wake-ups caused has happened.
void run_backup_loop_over(BackupEnv& env, int wakes) {
  auto [tx, rx] = vek_desktop_lib::channel::wake_channel();
  // Queued before the thread exists, so the loop meets them as one burst rather than one by one.
  for (int i = 0; i < wakes; ++i) tx.send();
  std::thread loop([&env, rx = std::move(rx)]() mutable {
    vek_desktop_lib::backup::run_backup_loop(env.app, std::move(rx), std::chrono::milliseconds(0));
  });
  tx = vek_desktop_lib::channel::WakeSender();  // the last sender gone ends the thread
  loop.join();
}

TEST(BackupThread, ABurstOfWakeUpsGivesOneBackupAndSignedOutGivesNone) {
  BackupEnv env;
  run_backup_loop_over(env, 5);  // signed out: taken and dropped
  EXPECT_EQ(env.events("vek:sql-backup"), 0u);

  // The second run has its own channel, so none of the first five wake-ups can add to the count of
  // 1.
  env.sign_in("u1", "b1");
  run_backup_loop_over(env, 5);
  EXPECT_EQ(env.events("vek:sql-backup"), 1u);
  EXPECT_TRUE(fs::exists(env.dir / "data" / "sql_backups" / "vek-shop-b1-live.sql"));
}

// The number of backup events shows which calls wrote a backup: 1 after the first status, still 1
// after the second, 2 after the explicit run.
TEST(BackupCommands, RunNowAndStatus) {
  BackupEnv env;
  // The two commands word the signed-out case differently, and both texts are pinned.
  EXPECT_EQ(env.call("backup_run_now").error(), "Sign in first to create a local SQL backup.");
  EXPECT_EQ(env.call("backup_status").error(), "You're signed out.");

  auto db = env.sign_in("u1", "b1");
  add_product(db, "p1", "b1");
  // No live file yet: the status writes one first.
  auto st = env.call("backup_status");
  ASSERT_TRUE(st) << st.error();
  EXPECT_EQ(env.events("vek:sql-backup"), 1u);
  EXPECT_EQ((*st)["counts"]["products"], 1);
  EXPECT_GT((*st)["live_bytes"].get<uint64_t>(), 0u);
  EXPECT_EQ((*st)["live_path"], (env.dir / "data" / "sql_backups" / "vek-shop-b1-live.sql").string());

  // With a live file the status only reads.
  st = env.call("backup_status");
  ASSERT_TRUE(st);
  EXPECT_EQ(env.events("vek:sql-backup"), 1u);
  EXPECT_TRUE((*st)["mirror_path"].is_null());

  auto now = env.call("backup_run_now");
  ASSERT_TRUE(now) << now.error();
  EXPECT_EQ(env.events("vek:sql-backup"), 2u);
  // The event carries the same data as the command's reply.
  EXPECT_EQ(env.app.events_named("vek:sql-backup").back().payload, *now);
  EXPECT_EQ(env.backups() + env.syncs(), 0u);  // these commands wake nothing
}

// With auto-save on, a backup also leaves a copy in the filing tree, and a later status reports
// the same path. The test above signs in without asking for auto-save and expects null there.
TEST(BackupCommands, MirrorCopyInTheFilingTree) {
  BackupEnv env;
  env.sign_in("u1", "b1", /*auto_save=*/true);
  auto now = env.call("backup_run_now");
  ASSERT_TRUE(now) << now.error();
  const fs::path mirror = env.dir / "Filed" / "Shop b1" / "SQL Backups" / "vek-shop-b1-live.sql";
  EXPECT_EQ((*now)["mirror_path"], mirror.string());
  EXPECT_TRUE(fs::exists(mirror));
  auto st = env.call("backup_status");
  ASSERT_TRUE(st);
  EXPECT_EQ((*st)["mirror_path"], mirror.string());
}

TEST(BackupCommands, ExportWritesTheChosenFile) {
  BackupEnv env;
  // Still signed out, yet the blank path is what gets reported: the path is checked before the
  // session. A real path then gives the signed-out message.
  EXPECT_EQ(env.call("backup_export_sql", {{"path", "   "}}).error(), "Choose where to save the SQL export first.");
  EXPECT_EQ(env.call("backup_export_sql", {{"path", "/tmp/x.sql"}}).error(), "You're signed out.");
  // A call without the path argument must fail, but its wording is left open.
  EXPECT_FALSE(env.call("backup_export_sql", nlohmann::json::object()).has_value());

  auto db = env.sign_in("u1", "b1");
  add_product(db, "p1", "b1");
  // Neither folder exists yet, so the export has to create both.
  const fs::path target = env.dir / "exports" / "new folder" / "shop.sql";
  // The outer spaces must be trimmed while the one inside "new folder" stays.
  auto saved = env.call("backup_export_sql", {{"path", "  " + target.string() + " "}});
  ASSERT_TRUE(saved) << saved.error();
  const std::string text = vek_test::read_file(target);
  // Compared as text so that the order of the keys is checked too. `bytes` must match the file
  // really written; `saved_at` is taken from the reply itself, so its value is not tested.
  EXPECT_EQ(saved->dump(), nlohmann::ordered_json({{"path", target.string()},
                                                   {"folder", target.parent_path().string()},
                                                   {"filename", "shop.sql"},
                                                   {"activity", "documents"},
                                                   {"activity_folder", "SQL Backups"},
                                                   {"bytes", text.size()},
                                                   {"saved_at", (*saved)["saved_at"]}})
                               .dump());
  EXPECT_NE(text.find("INSERT OR REPLACE INTO products"), std::string::npos);
  ASSERT_EQ(env.events("vek:file-saved"), 1u);
  EXPECT_EQ(env.app.events_named("vek:file-saved")[0].payload, *saved);
  // The save must also appear in the list kept in the database's meta table.
  EXPECT_NE(vek_test::scalar(db, "SELECT value FROM meta WHERE key = 'device:recent_saves'").find(target.string()),
            std::string::npos);
  EXPECT_FALSE(fs::exists(env.dir / "data" / "sql_backups"));  // the export touches no backup file

  // A plain file stands where the target's folder should be, so making the folder has to fail.
  vek_test::write_file(env.dir / "blocker", "x");
  EXPECT_EQ(env.call("backup_export_sql", {{"path", (env.dir / "blocker" / "x.sql").string()}}).error(),
            "Couldn't create folder: Not a directory");
}

// Runs two failures, one late and one early in the script, against a target that exists and one
// whose folders don't. The bad rows add up: the first is still there when the second case runs.
TEST(BackupCommands, AFailedExportLeavesTheUsersFileAndFoldersAsTheyWere) {
  BackupEnv env;
  auto db = env.sign_in("u1", "b1", /*auto_save=*/true);
  const fs::path folder = env.dir / "exports";
  const fs::path mine = folder / "shop.sql";
  fs::create_directories(folder);
  vek_test::write_file(mine, "the user's own file");
  {
    // Enough rows that pieces of the script are written before the unreadable row is met.
    auto c = db->lock();
    // Makes ids p00001 to p03000, all for the same business.
    ASSERT_TRUE(c->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO products (id, business_id, name, currency) "
                        "SELECT printf('p%05d', i), 'b1', 'A product with a long enough name', 'UGX' FROM n"));
  }
  // Each bad row puts text in a numeric field, 'many' for attempts and 'ten' for price_minor.
  // SQLite can store such text, so the insert succeeds and the export is what fails. The id "0bad"
  // sorts before "p00001", which lets it come up ahead of the good products.
  struct Case {
    const char* name;
    const char* bad_row;
  } cases[] = {
      {"fails after pieces were written",
       "INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, attempts, created_at) "
       "VALUES ('r1', 'b1', 'pos_sale', 'POST', '/pos/sales', '{}', 'many', 't')"},
      {"fails before anything was written",
       "INSERT INTO products (id, business_id, name, price_minor, currency) VALUES ('0bad', 'b1', 'x', 'ten', 'UGX')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The inner block gives the connection back before the export needs it.
      auto conn = db->lock();
      ASSERT_TRUE(conn->exec(c.bad_row));
    }
    for (const fs::path& target : {mine, env.dir / "fresh" / "deeper" / "x.sql"}) {
      auto reply = env.call("backup_export_sql", {{"path", target.string()}});
      ASSERT_FALSE(reply) << target;
      // Searching backwards from position 0 can match only at the start, so this tests for the
      // prefix.
      EXPECT_EQ(reply.error().rfind("local database: ", 0), 0u) << reply.error();
    }
    EXPECT_EQ(vek_test::read_file(mine), "the user's own file");
    // Listing the whole folder would also reveal a leftover temporary file, which checking
    // shop.sql alone would miss.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"shop.sql"});
    EXPECT_FALSE(fs::exists(env.dir / "fresh"));
  }
  EXPECT_EQ(env.events("vek:file-saved"), 0u);
  // The live backup failed the same way and made no folder in the filing tree.
  EXPECT_FALSE(env.call("backup_run_now").has_value());
  // Auto-save is on, so a successful backup would have made this folder; its absence therefore
  // means something.
  EXPECT_FALSE(fs::exists(env.dir / "Filed"));
}

// Exports as u1 and imports as u2 in the same business, so the product found in the second
// database must have come from the file.
TEST(BackupCommands, ImportRestoresAnExportAndWakesBothThreads) {
  BackupEnv env;
  auto db = env.sign_in("u1", "b1");
  add_product(db, "p1", "b1");
  {
    auto c = db->lock();
    ASSERT_TRUE(c->exec("INSERT INTO api_snapshots VALUES ('b1', '/settings', '{\"a\":1}', 't')"));
  }
  const fs::path file = env.dir / "shop.sql";
  ASSERT_TRUE(env.call("backup_export_sql", {{"path", file.string()}}));

  EXPECT_EQ(env.call("backup_import_sql", {{"path", (env.dir / "missing.sql").string()}}).error(),
            "Couldn't read " + (env.dir / "missing.sql").string() + ": No such file or directory");
  // An empty path is not turned away up front as it is for exports; it reaches the file read, and
  // the message shows an empty name.
  EXPECT_EQ(env.call("backup_import_sql", {{"path", ""}}).error(), "Couldn't read : No such file or directory");

  auto other = env.sign_in("u2", "b1");
  env.app.clear_records();
  // These results are dropped, so the counts of 1 further down belong to the import and not to the
  // setup.
  env.backups();
  env.syncs();
  auto result = env.call("backup_import_sql", {{"path", " " + file.string() + " "}});
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ((*result)["report"]["business_id"], "b1");
  EXPECT_EQ((*result)["report"]["counts"]["products"], 1);
  // Snapshots come back as pairs of path and content, with the stored text turned into real JSON
  // rather than a quoted string.
  EXPECT_EQ((*result)["snapshots"].dump(), R"([["/settings",{"a":1}]])");
  EXPECT_EQ(vek_test::scalar(other, "SELECT name FROM products WHERE id = 'p1'"), "Tea");
  EXPECT_EQ(env.backups(), 1u);
  EXPECT_EQ(env.syncs(), 1u);
  EXPECT_EQ(env.events("session"), 1u);

  env.app.clear_records();
  // The first statement is an ordinary insert, so the refusal has to come from looking past it to
  // the second.
  vek_test::write_file(env.dir / "evil.sql", "INSERT INTO meta (key, value) VALUES ('a', 'b'); DROP TABLE sales;");
  EXPECT_EQ(env.call("backup_import_sql", {{"path", (env.dir / "evil.sql").string()}}).error(),
            "Refused unsafe SQL statement in backup file: DROP TABLE sales");
  // A sum of 0 means each count is 0: a refused import wakes neither thread and announces nothing.
  EXPECT_EQ(env.backups() + env.syncs() + env.events("session"), 0u);
}

}  // namespace
