/*
 * Replaces a file by writing the new bytes to a temporary file and renaming it over the target.
 * System calls go through a swappable FileSystem whose methods hand back errno values. An
 * AtomicFile is created, written to as often as needed and committed once; if it is destroyed
 * before that, its temporary file is closed and unlinked.
 */
#include "vek_core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <utility>

#include <fmt/core.h>

#include "vek_core/random.h"

namespace vek_core::atomic_file {
namespace fs = std::filesystem;

namespace {

FileSystem real_file_system;
std::atomic<FileSystem*> current{&real_file_system};

}  // namespace

std::expected<int, int> FileSystem::open(const fs::path& path, int flags, mode_t mode) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) return std::unexpected(errno);
  return fd;
}

std::expected<size_t, int> FileSystem::write(int fd, std::string_view bytes) {
  for (;;) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) return static_cast<size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    // A zero return becomes EIO, as reporting no progress would make AtomicFile::write loop
    // forever.
    return std::unexpected(n < 0 ? errno : EIO);
  }
}

int FileSystem::fsync(int fd) { return ::fsync(fd) != 0 ? errno : 0; }

int FileSystem::close(int fd) { return ::close(fd) != 0 ? errno : 0; }

int FileSystem::rename(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
}

void FileSystem::unlink(const fs::path& path) { ::unlink(path.c_str()); }

// The pointer is not owned. Each AtomicFile keeps the one it was created with, so that object must
// outlive it.
void use_file_system(FileSystem* fs) { current.store(fs != nullptr ? fs : &real_file_system); }

std::expected<AtomicFile, WriteError> AtomicFile::create(const fs::path& target, mode_t mode) {
  FileSystem& fs = *current.load();
  const std::string name = target.has_filename() ? target.filename().native() : std::string("file");
  fs::path temp;
  // Starts as EEXIST so the loop is entered; only a name collision earns another of the 8 tries.
  int err = EEXIST;
  for (int attempt = 0; attempt < 8 && err == EEXIST; ++attempt) {
    // A sibling of the target, so the rename stays within one directory.
    temp = target.parent_path() / fmt::format(".{}.{}.tmp", name, random::to_hex(random::bytes(6)));
    auto fd = fs.open(temp, O_WRONLY | O_CREAT | O_EXCL, mode);
    if (fd) return AtomicFile(fs, target, temp, *fd);
    err = fd.error();
  }
  return std::unexpected(WriteError{WriteError::Step::Write, temp, err});
}

std::expected<AtomicFile, WriteError> AtomicFile::create_at(const fs::path& target, const fs::path& temp,
                                                            mode_t mode) {
  FileSystem& fs = *current.load();
  // O_TRUNC reuses a leftover file at the fixed path, where create() insists on a new one.
  auto fd = fs.open(temp, O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (!fd) return std::unexpected(WriteError{WriteError::Step::Write, temp, fd.error()});
  return AtomicFile(fs, target, temp, *fd);
}

AtomicFile::AtomicFile(FileSystem& fs, fs::path target, fs::path temp, int fd)
    : fs_(&fs), target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}

// The source is left with no descriptor and no path, so its destructor cannot close or unlink what
// now belongs here.
AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fs_(other.fs_),
      target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, {})),
      fd_(std::exchange(other.fd_, -1)) {}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
  // The member is reset before the call, which makes a second discard() harmless.
  if (fd_ >= 0) fs_->close(std::exchange(fd_, -1));
  if (!temp_.empty()) fs_->unlink(std::exchange(temp_, {}));
}

std::expected<void, WriteError> AtomicFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    auto n = fs_->write(fd_, bytes);
    if (!n) return std::unexpected(WriteError{WriteError::Step::Write, temp_, n.error()});
    // Capped because remove_prefix past the end is undefined, should a FileSystem report too many
    // bytes.
    bytes.remove_prefix(std::min(*n, bytes.size()));
  }
  return {};
}

std::expected<void, WriteError> AtomicFile::commit() {
  // Flushed before the rename, so a crash never leaves a renamed but empty file.
  int err = fs_->fsync(fd_);
  const int closed = fs_->close(std::exchange(fd_, -1));
  if (err == 0) err = closed;
  if (err != 0) {
    // Built before discard(), which empties temp_.
    WriteError failure{WriteError::Step::Write, temp_, err};
    discard();
    return std::unexpected(std::move(failure));
  }
  if (int renamed = fs_->rename(temp_, target_); renamed != 0) {
    discard();
    return std::unexpected(WriteError{WriteError::Step::Rename, target_, renamed});
  }
  // The temporary name is gone after the rename; clearing it keeps the destructor from unlinking
  // that path.
  temp_.clear();
  return {};
}

std::expected<void, WriteError> replace(const fs::path& target, std::string_view bytes, mode_t mode) {
  auto file = AtomicFile::create(target, mode);
  if (!file) return std::unexpected(file.error());
  if (auto written = file->write(bytes); !written) return written;
  return file->commit();
}

}  // namespace vek_core::atomic_file
