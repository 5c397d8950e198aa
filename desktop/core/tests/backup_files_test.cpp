// Live and dated backup files: names, pruning, status, and a writer killed
// half-way leaving the previous live file whole.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "support/backup_fixture.h"
#include "vek_core/backup.h"

namespace {

namespace fs = std::filesystem;
using namespace vek_core::backup;
using vek_test::TestStore;

BackupMeta shop_meta(std::string exported_at = "2026-03-04T05:06:07.089Z") {
  BackupMeta m;
  m.app_version = "2.0.6";
  m.exported_at = std::move(exported_at);
  m.user_id = "u-1";
  m.business_id = "b1";
  m.business_name = "Mama's Shop & Café";
  m.base_currency = "UGX";
  return m;
}

void set_mtime(const fs::path& p, time_t t) {
  struct timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(BackupSlug, NamesBecomeSafeFileNameParts) {
  struct Case {
    std::optional<std::string> name;
    std::optional<std::string> id;
    std::string want;
  } cases[] = {
      {"Mama's Shop & Café", "b1", "mama-s-shop-caf"},
      {"!!! ...", "b1", "workspace"},
      {"   ", "b-123", "b-123"},
      {std::nullopt, std::nullopt, "workspace"},
      {"CON", "b1", "con"},
      {std::string(30, 'a') + " " + std::string(30, 'b'), "b1", std::string(30, 'a') + "-" + std::string(17, 'b')},
      {std::string(47, 'a') + " bcd", "b1", std::string(47, 'a') + "-"},
      {"Duka la Mzee / Nairobi", std::nullopt, "duka-la-mzee-nairobi"},
  };
  for (const auto& c : cases) {
    BackupMeta m;
    m.business_name = c.name;
    m.business_id = c.id;
    EXPECT_EQ(business_slug(m), c.want) << c.name.value_or("(none)");
  }
}

TEST(LiveBackup, WritesLiveAndDatedFilesAndReportsThem) {
  TestStore store;
  vek_test::seed_sample(store);
  const fs::path dir = store.dir() / "data" / "sql_backups";
  const std::string expected = *export_sql_string(store.conn(), shop_meta());
  auto st = write_live_backup(store.conn(), dir, std::nullopt, shop_meta());
  ASSERT_TRUE(st) << st.error();
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"vek-mama-s-shop-caf-2026-03-04.sql", "vek-mama-s-shop-caf-live.sql"}));
  const std::string live = vek_test::read_file(dir / "vek-mama-s-shop-caf-live.sql");
  EXPECT_EQ(live, expected);
  EXPECT_EQ(vek_test::read_file(dir / "vek-mama-s-shop-caf-2026-03-04.sql"), live);
  EXPECT_EQ(store.scalar("SELECT value FROM meta WHERE key = 'last_sql_backup_at'"), "2026-03-04T05:06:07.089Z");

  EXPECT_EQ(st->live_path, (dir / "vek-mama-s-shop-caf-live.sql").string());
  EXPECT_EQ(st->live_bytes, live.size());
  EXPECT_EQ(st->last_updated_at, "2026-03-04T05:06:07.089Z");
  EXPECT_FALSE(st->mirror_path.has_value());
  ASSERT_EQ(st->files.size(), 2u);
  EXPECT_TRUE(st->files[0].is_live);
  EXPECT_EQ(st->counts.products, 1u);
  auto j = to_json(*st);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"backup_dir", "live_path", "mirror_path", "last_updated_at", "live_bytes",
                                            "counts", "files"}));
  EXPECT_EQ(j["files"][0].dump().substr(0, 12), R"({"filename":)");

  // A second run the same day replaces that day's copy instead of adding one.
  store.exec("INSERT INTO products (id, business_id, name, currency) VALUES ('p9', 'b1', 'New', 'UGX')");
  ASSERT_TRUE(write_live_backup(store.conn(), dir, std::nullopt, shop_meta("2026-03-04T23:59:59.999Z")));
  EXPECT_EQ(names_in(dir).size(), 2u);
  EXPECT_NE(vek_test::read_file(dir / "vek-mama-s-shop-caf-2026-03-04.sql").find("'p9'"), std::string::npos);
}

TEST(LiveBackup, MirrorCopyAndItsFailure) {
  TestStore store;
  const fs::path dir = store.dir() / "sql_backups";
  const fs::path mirror = store.dir() / "Documents" / "Corvessa" / "SQL Backups";
  auto st = write_live_backup(store.conn(), dir, mirror, shop_meta());
  ASSERT_TRUE(st) << st.error();
  EXPECT_EQ(st->mirror_path, (mirror / "vek-mama-s-shop-caf-live.sql").string());
  EXPECT_EQ(vek_test::read_file(mirror / "vek-mama-s-shop-caf-live.sql"),
            vek_test::read_file(dir / "vek-mama-s-shop-caf-live.sql"));

  // A mirror folder that is a file: the run still succeeds and records its time.
  const fs::path blocked = store.dir() / "blocked";
  vek_test::write_file(blocked, "not a folder");
  st = write_live_backup(store.conn(), dir, blocked / "SQL Backups", shop_meta("2026-03-05T00:00:00.000Z"));
  ASSERT_TRUE(st) << st.error();
  EXPECT_FALSE(st->mirror_path.has_value());
  EXPECT_EQ(store.scalar("SELECT value FROM meta WHERE key = 'last_sql_backup_at'"), "2026-03-05T00:00:00.000Z");
}

TEST(LiveBackup, AFailedRunMakesNothingInTheMirrorTree) {
  TestStore store;
  const fs::path dir = store.dir() / "sql_backups";
  const fs::path documents = store.dir() / "Documents";
  store.exec("INSERT INTO products (id, business_id, name, price_minor, currency) VALUES ('p', 'b1', 'x', 'ten', 'UGX')");
  auto st = write_live_backup(store.conn(), dir, documents / "Corvessa" / "SQL Backups", shop_meta());
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().rfind("local database: ", 0), 0u);
  EXPECT_FALSE(fs::exists(documents));
}

TEST(LiveBackup, AccountsWhoseBusinessesShareASlugKeepTheirOwnFiles) {
  // Two users of this computer, each with a business named "Shop", one shared folder.
  TestStore first, second;
  const fs::path dir = first.dir() / "sql_backups";
  auto meta_of = [](const char* user, const char* business, std::string exported_at) {
    BackupMeta m = shop_meta(std::move(exported_at));
    m.user_id = user;
    m.business_id = business;
    m.business_name = "Shop";
    return m;
  };
  first.exec("INSERT INTO products (id, business_id, name, currency) VALUES ('first-p', 'b-a', 'Tea', 'UGX')");
  second.exec("INSERT INTO products (id, business_id, name, currency) VALUES ('second-p', 'b-b', 'Tea', 'UGX')");
  // The first user's thirty earlier days, as earlier runs left them.
  ASSERT_TRUE(write_live_backup(first.conn(), dir, std::nullopt, meta_of("u-a", "b-a", "2026-01-01T00:00:00.000Z")));
  const std::string first_script = vek_test::read_file(dir / "vek-shop-live.sql");
  for (int day = 2; day <= 30; ++day) {
    vek_test::write_file(dir / fmt::format("vek-shop-2026-01-{:02}.sql", day), first_script);
  }
  ASSERT_EQ(names_in(dir).size(), 31u);

  // The second user's runs, on two days, one of them a day the first user also has.
  auto st = write_live_backup(second.conn(), dir, std::nullopt, meta_of("u-b", "b-b", "2026-01-30T10:00:00.000Z"));
  ASSERT_TRUE(st) << st.error();
  const std::string tag = st->live_path.substr(st->live_path.find("vek-shop-") + 9, 8);
  EXPECT_EQ(st->live_path, (dir / ("vek-shop-" + tag + "-live.sql")).string());
  EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos) << tag;
  ASSERT_TRUE(write_live_backup(second.conn(), dir, std::nullopt, meta_of("u-b", "b-b", "2026-02-01T10:00:00.000Z")));

  // Nothing of the first user's was replaced or pruned.
  EXPECT_EQ(vek_test::read_file(dir / "vek-shop-live.sql"), first_script);
  for (int day = 1; day <= 30; ++day) {
    EXPECT_EQ(vek_test::read_file(dir / fmt::format("vek-shop-2026-01-{:02}.sql", day)), first_script) << day;
  }
  const std::string second_live = vek_test::read_file(dir / ("vek-shop-" + tag + "-live.sql"));
  EXPECT_NE(second_live.find("'second-p'"), std::string::npos);
  EXPECT_EQ(second_live.find("'first-p'"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / ("vek-shop-" + tag + "-2026-01-30.sql")));
  EXPECT_TRUE(fs::exists(dir / ("vek-shop-" + tag + "-2026-02-01.sql")));
  EXPECT_EQ(names_in(dir).size(), 34u);

  // The first user goes on under the plain names, and its status names its own file.
  st = write_live_backup(first.conn(), dir, std::nullopt, meta_of("u-a", "b-a", "2026-02-02T00:00:00.000Z"));
  ASSERT_TRUE(st) << st.error();
  EXPECT_EQ(st->live_path, (dir / "vek-shop-live.sql").string());
  EXPECT_NE(vek_test::read_file(dir / "vek-shop-live.sql").find("'first-p'"), std::string::npos);
  // Its 31st dated copy pruned its own oldest day, and only that.
  EXPECT_FALSE(fs::exists(dir / "vek-shop-2026-01-01.sql"));
  EXPECT_TRUE(fs::exists(dir / ("vek-shop-" + tag + "-2026-01-30.sql")));
  EXPECT_EQ(names_in(dir).size(), 34u);
  EXPECT_EQ(backup_slug(dir, meta_of("u-b", "b-b", "x")), "shop-" + tag);
  EXPECT_EQ(backup_slug(dir, meta_of("u-a", "b-a", "x")), "shop");
  // The same user's other business with that name is kept apart too.
  EXPECT_NE(backup_slug(dir, meta_of("u-a", "b-c", "x")), "shop");
}

TEST(LiveBackup, FailuresLeaveThePreviousLiveFile) {
  TestStore store;
  const fs::path dir = store.dir() / "sql_backups";
  ASSERT_TRUE(write_live_backup(store.conn(), dir, std::nullopt, shop_meta()));
  const std::string before = vek_test::read_file(dir / "vek-mama-s-shop-caf-live.sql");

  // A row the export cannot read: nothing is written, no temporary file stays.
  store.exec("INSERT INTO products (id, business_id, name, price_minor, currency) VALUES ('p', 'b1', 'x', 'ten', 'UGX')");
  auto st = write_live_backup(store.conn(), dir, std::nullopt, shop_meta("2026-03-06T00:00:00.000Z"));
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().rfind("local database: ", 0), 0u);
  EXPECT_EQ(vek_test::read_file(dir / "vek-mama-s-shop-caf-live.sql"), before);
  EXPECT_EQ(names_in(dir).size(), 2u);
  store.exec("DELETE FROM products");

  // A backup folder that cannot be made.
  vek_test::write_file(store.dir() / "file", "x");
  st = write_live_backup(store.conn(), store.dir() / "file" / "sql_backups", std::nullopt, shop_meta());
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error(), "Couldn't create SQL backup folder: Not a directory");
}

TEST(LiveBackup, PruningKeepsThirtyDatedCopiesOfTheSlug) {
  TestStore store;
  const fs::path dir = store.dir() / "sql_backups";
  fs::create_directories(dir);
  for (int day = 1; day <= 30; ++day) {
    vek_test::write_file(dir / fmt::format("vek-mama-s-shop-caf-2026-01-{:02}.sql", day), "x");
  }
  for (const char* other : {"vek-mama-s-shop-caf-2024-2020-01-01.sql", "vek-mama-s-shop-caf-2000-01-01.SQL",
                            "vek-mama-s-shop-caf-1999-01-01.sql.tmp", "vek-mama-s-shop-caf-live.sql", "notes.txt"}) {
    vek_test::write_file(dir / other, "x");
  }
  // The run adds the 31st copy (2026-03-04); the oldest goes.
  ASSERT_TRUE(write_live_backup(store.conn(), dir, std::nullopt, shop_meta()));
  auto names = names_in(dir);
  EXPECT_EQ(std::count(names.begin(), names.end(), "vek-mama-s-shop-caf-2026-01-01.sql"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "vek-mama-s-shop-caf-2026-01-02.sql"), 1);
  EXPECT_EQ(names.size(), 30u + 1u + 4u);

  // Exactly thirty: nothing more goes.
  prune_daily_snapshots(dir, "mama-s-shop-caf");
  EXPECT_EQ(names_in(dir).size(), 35u);
  // Another business's copies whose slug starts like this one are not candidates.
  prune_daily_snapshots(dir, "mama-s-shop");
  EXPECT_EQ(names_in(dir).size(), 35u);
}

TEST(BackupStatusTest, ListsLiveFilesFirstThenNewestAndSurvivesAMissingFolder) {
  TestStore store;
  const fs::path dir = store.dir() / "sql_backups";
  auto st = status(store.conn(), dir, std::nullopt, shop_meta());
  ASSERT_TRUE(st) << st.error();
  EXPECT_EQ(st->live_bytes, 0u);
  EXPECT_TRUE(st->files.empty());
  EXPECT_FALSE(st->last_updated_at.has_value());

  fs::create_directories(dir);
  vek_test::write_file(dir / "vek-a-live.sql", "1");
  vek_test::write_file(dir / "vek-b-live.sql", "22");
  vek_test::write_file(dir / "vek-a-2026-01-01.sql", "333");
  vek_test::write_file(dir / "vek-a-2026-01-02.sql", "4444");
  vek_test::write_file(dir / "vek-a-2026-01-03.sql.tmp", "5");
  set_mtime(dir / "vek-a-live.sql", 1'700'000'000);
  set_mtime(dir / "vek-b-live.sql", 1'700'000'100);
  set_mtime(dir / "vek-a-2026-01-01.sql", 1'600'000'000);
  set_mtime(dir / "vek-a-2026-01-02.sql", 1'650'000'000);
  fs::create_symlink(dir / "missing", dir / "vek-dangling.sql");
  st = status(store.conn(), dir, std::nullopt, shop_meta());
  ASSERT_TRUE(st);
  std::vector<std::string> order;
  for (const auto& f : st->files) order.push_back(f.filename + "@" + f.modified_at);
  EXPECT_EQ(order, (std::vector<std::string>{"vek-b-live.sql@2023-11-14T22:15:00Z", "vek-a-live.sql@2023-11-14T22:13:20Z",
                                             "vek-a-2026-01-02.sql@2022-04-15T05:20:00Z",
                                             "vek-a-2026-01-01.sql@2020-09-13T12:26:40Z", "vek-dangling.sql@"}));
  EXPECT_EQ(st->live_bytes, 0u);  // this business's live file is not among them
  EXPECT_EQ(file_modified_iso(dir / "vek-a-live.sql"), "2023-11-14T22:13:20Z");
}

TEST(AtomicWrite, WritesThroughATemporaryFile) {
  vek_test::TempDir dir;
  ASSERT_TRUE(atomic_write(dir / "sub" / "x.sql", "hello"));
  EXPECT_EQ(vek_test::read_file(dir / "sub" / "x.sql"), "hello");
  EXPECT_FALSE(fs::exists(dir / "sub" / "x.sql.tmp"));
  fs::create_directories(dir / "sub" / "y.sql");  // a folder in the way of the rename
  auto failed = atomic_write(dir / "sub" / "y.sql", "x");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Couldn't finalise " + (dir / "sub" / "y.sql").string() + ": Is a directory");
  EXPECT_FALSE(fs::exists(dir / "sub" / "y.sql.tmp"));
}

// A backup process killed with SIGKILL while it writes leaves the previous live
// file whole: the new text only ever goes to the temporary file.
TEST(LiveBackup, KilledWriterLeavesThePreviousLiveFileIntact) {
  TestStore store;
  vek_test::seed_sample(store);
  const fs::path dir = store.dir() / "sql_backups";
  ASSERT_TRUE(write_live_backup(store.conn(), dir, std::nullopt, shop_meta()));
  const fs::path live = dir / "vek-mama-s-shop-caf-live.sql";
  const std::string before = vek_test::read_file(live);
  store.exec("INSERT INTO products (id, business_id, name, currency) VALUES ('p-new', 'b1', 'New', 'UGX')");
  // Far more than a pipe holds, so the writer is still inside the file when killed.
  store.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
             "INSERT INTO products (id, business_id, name, currency) SELECT 'bulk-' || i, 'b1', 'Bulk', 'UGX' FROM n");

  // The temporary file is a FIFO, so the writer blocks mid-file until we read,
  // which lets the test kill it at a known point.
  const fs::path tmp = dir / "vek-mama-s-shop-caf-live.sql.tmp";
  ASSERT_EQ(::mkfifo(tmp.c_str(), 0600), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens its own connection and never returns to the test framework.
    auto conn = vek_core::db::open(store.db_path(), store.key());
    if (!conn) ::_exit(2);
    auto st = write_live_backup(*conn, dir, std::nullopt, shop_meta("2026-03-05T00:00:00.000Z"));
    ::_exit(st ? 0 : 1);
  }
  int fd = ::open(tmp.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char buf[256];
  ssize_t got = ::read(fd, buf, sizeof buf);
  EXPECT_GT(got, 0);  // the writer is inside the file
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  ::close(fd);
  EXPECT_TRUE(WIFSIGNALED(wstatus));
  EXPECT_EQ(vek_test::read_file(live), before);

  // The next run replaces the leftover and writes the new text.
  fs::remove(tmp);
  ASSERT_TRUE(write_live_backup(store.conn(), dir, std::nullopt, shop_meta("2026-03-05T00:00:01.000Z")));
  EXPECT_NE(vek_test::read_file(live).find("'p-new'"), std::string::npos);
}

}  // namespace
