#pragma once

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <string_view>

// Whole files replaced atomically: written to a temporary file beside the
// target, flushed to disk and renamed over it, so a reader (or a crash) sees
// the old content or the new, never half of one.
namespace vek_core::atomic_file {

// The file-system calls the writer makes. The default answers with the real
// calls; tests derive from it to inject failures (a full disk, a failed fsync).
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // A descriptor, or the errno of the failure.
  virtual std::expected<int, int> open(const std::filesystem::path& path, int flags, mode_t mode);
  // How many bytes were written (at least one), or the errno of the failure.
  virtual std::expected<size_t, int> write(int fd, std::string_view bytes);
  // 0, or the errno of the failure. `close` releases the descriptor either way.
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual void unlink(const std::filesystem::path& path);
};

// The file system every writer uses from now on; null puts the real one back.
// For tests: swap before the writing starts and back after it ended.
void use_file_system(FileSystem* fs);

// What failed: `path` is the file the failure concerns (the temporary file, or
// the target when the rename failed) and `err` its errno.
struct WriteError {
  enum class Step { Write, Rename };
  Step step = Step::Write;
  std::filesystem::path path;
  int err = 0;
};

class AtomicFile {
 public:
  // Opens a new temporary file ".<name>.<random>.tmp" beside `target`, never
  // one that exists. The folder must exist.
  static std::expected<AtomicFile, WriteError> create(const std::filesystem::path& target, mode_t mode = 0644);
  // The same with the temporary file's path chosen by the caller (made or emptied).
  static std::expected<AtomicFile, WriteError> create_at(const std::filesystem::path& target,
                                                         const std::filesystem::path& temp, mode_t mode = 0644);

  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&&) = delete;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Uncommitted, the temporary file is removed.
  ~AtomicFile();

  // Appends all of `bytes`.
  std::expected<void, WriteError> write(std::string_view bytes);
  // Flushes to disk, closes and renames over the target. On any failure the
  // temporary file is removed and the target left as it was. Call once.
  std::expected<void, WriteError> commit();

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temp_path() const { return temp_; }

 private:
  AtomicFile(FileSystem& fs, std::filesystem::path target, std::filesystem::path temp, int fd);
  void discard();

  FileSystem* fs_;
  std::filesystem::path target_;
  std::filesystem::path temp_;  // empty once renamed or removed
  int fd_ = -1;
};

// Replaces `target` whole with `bytes` through `AtomicFile::create`.
std::expected<void, WriteError> replace(const std::filesystem::path& target, std::string_view bytes,
                                        mode_t mode = 0644);

}  // namespace vek_core::atomic_file
