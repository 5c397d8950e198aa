// The one atomic file writer: a failure at any step (a full disk, a failed
// fsync, close or rename) leaves the target as it was and no temporary file.
#include "vek_core/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/backup_fixture.h"
#include "temp_dir.h"
#include "vek_core/backup.h"

namespace {

namespace fs = std::filesystem;
using vek_core::atomic_file::FileSystem;
using vek_core::atomic_file::WriteError;

// The real file system with one call made to fail.
struct FailingFileSystem : FileSystem {
  // None is the default, so a fresh object passes each call through to the real file system until
  // a test picks one to fail.
  enum class Call { None, Write, Fsync, Close, Rename };
  Call fail = Call::None;
  // The overrides hand this number back as the result itself, with no -1 and no use of the global
  // errno. Only write wraps it, in std::unexpected, because its success value is a byte count.
  int err = EIO;

  std::expected<size_t, int> write(int fd, std::string_view bytes) override {
    // No byte reaches the descriptor, so the temporary file exists but stays empty when the writer
    // has to clean it up.
    if (fail == Call::Write) return std::unexpected(err);
    return FileSystem::write(fd, bytes);
  }
  int fsync(int fd) override { return fail == Call::Fsync ? err : FileSystem::fsync(fd); }
  int close(int fd) override {
    const int closed = FileSystem::close(fd);  // the descriptor goes whatever is answered
    return fail == Call::Close ? err : closed;
  }
  int rename(const fs::path& from, const fs::path& to) override {
    // The real rename is not tried, so both paths stay as they were and removing the temporary
    // file is left to the writer.
    return fail == Call::Rename ? err : FileSystem::rename(from, to);
  }
};

// Installs `fs` as the writers' file system for the scope.
class UseFileSystem {
 public:
  // Only the address is kept, so the object passed in must outlive this one. Declare it first in
  // the same scope: locals are destroyed in reverse order, and the pointer is reset before the
  // object goes. Scopes do not nest, as the inner one resets to null and not to the outer file
  // system.
  explicit UseFileSystem(FileSystem& fs) { vek_core::atomic_file::use_file_system(&fs); }
  ~UseFileSystem() { vek_core::atomic_file::use_file_system(nullptr); }
};

// Sorted because directory_iterator promises no order, which lets tests compare whole listings.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(AtomicFile, AFailureAtAnyStepLeavesTheTargetAndNoTemporaryFile) {
  using Call = FailingFileSystem::Call;
  struct Case {
    const char* name;
    Call fail;
    int err;
    // Fsync and close failures are expected under Step::Write too; only a failed rename has a step
    // of its own.
    WriteError::Step step;
  } cases[] = {
      {"disk full", Call::Write, ENOSPC, WriteError::Step::Write},
      {"fsync", Call::Fsync, EIO, WriteError::Step::Write},
      {"close", Call::Close, EIO, WriteError::Step::Write},
      {"rename", Call::Rename, EXDEV, WriteError::Step::Rename},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vek_test::TempDir dir;
    const fs::path target = dir / "filing.json";
    vek_test::write_file(target, "old");
    FailingFileSystem fs;
    fs.fail = c.fail;
    fs.err = c.err;
    UseFileSystem use(fs);

    auto replaced = vek_core::atomic_file::replace(target, "new content");
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error().err, c.err);
    EXPECT_EQ(replaced.error().step, c.step);
    EXPECT_EQ(vek_test::read_file(target), "old");
    // The whole listing is compared, so a leftover temporary file fails the test whatever its
    // name.
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"filing.json"});
  }
}

TEST(AtomicFile, ReplacesWholeAndAnUncommittedFileLeavesNothing) {
  vek_test::TempDir dir;
  const fs::path target = dir / "summary.json";
  ASSERT_TRUE(vek_core::atomic_file::replace(target, "first"));
  ASSERT_TRUE(vek_core::atomic_file::replace(target, "second"));
  EXPECT_EQ(vek_test::read_file(target), "second");
  {
    auto file = vek_core::atomic_file::AtomicFile::create(target);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->write("never committed"));
    // Shows the temporary file did exist, so the listing after the scope proves that the
    // destructor removed it.
    EXPECT_TRUE(fs::exists(file->temp_path()));
  }
  EXPECT_EQ(vek_test::read_file(target), "second");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"summary.json"});
}

TEST(AtomicFile, ALiveBackupWhoseFsyncFailsKeepsThePreviousFile) {
  vek_test::TestStore store;
  vek_test::seed_sample(store);
  const fs::path dir = store.dir() / "sql_backups";
  vek_core::backup::BackupMeta meta;
  meta.business_id = "b1";
  meta.business_name = "Mama's Shop";
  ASSERT_TRUE(vek_core::backup::write_live_backup(store.conn(), dir, std::nullopt, meta));
  const auto before_names = names_in(dir);
  const fs::path live = dir / "vek-mama-s-shop-live.sql";
  const std::string before = vek_test::read_file(live);

  FailingFileSystem fs;
  // err keeps its default EIO, which is where "Input/output error" in the expected message comes
  // from.
  fs.fail = FailingFileSystem::Call::Fsync;
  UseFileSystem use(fs);
  auto st = vek_core::backup::write_live_backup(store.conn(), dir, std::nullopt, meta);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error(), "Couldn't write " + (dir / "vek-mama-s-shop-live.sql.tmp").string() + ": Input/output error");
  EXPECT_EQ(vek_test::read_file(live), before);
  EXPECT_EQ(names_in(dir), before_names);
}

}  // namespace
