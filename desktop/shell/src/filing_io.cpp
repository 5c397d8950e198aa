/*
 * Moves whole files between memory and disk: reading goes through a stream, and writing through
 * POSIX calls whose errno becomes the caller's error text. write_file works in place, so a failure
 * can leave the file empty or part-written, while replace_file leaves the swap to atomic_file.
 * Nothing is kept between calls.
 */
#include "filing_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "vek_core/atomic_file.h"

namespace vek_desktop_lib::filing::io {
namespace {

std::string os_error(int err) { return std::error_code(err, std::generic_category()).message(); }

// Writes all of `bytes` to `fd`; 0 or the errno of the failure.
int write_all(int fd, std::string_view bytes) {
  // One write may take fewer bytes than asked, so each pass goes on from `done`: if 4 of 10 bytes
  // went out, the next call offers the last 6. Empty input makes no call and returns 0.
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

std::expected<void, std::string> write_file(const std::filesystem::path& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(os_error(errno));
  int err = write_all(fd, bytes);
  // The descriptor is closed even after a failed write, but a close error counts only when the
  // write succeeded, so the first errno is the one reported.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) return std::unexpected(os_error(err));
  return {};
}

std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view bytes) {
  // Settings and summaries of this user: nobody else needs to read them.
  auto replaced = vek_core::atomic_file::replace(path, bytes, 0600);
  if (!replaced) return std::unexpected(os_error(replaced.error().err));
  return {};
}

}  // namespace vek_desktop_lib::filing::io
