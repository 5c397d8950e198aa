/*
 * Runs a program to its end while feeding it bytes and collecting what it prints. run_child makes
 * the pipes, spawns the child, serves the open streams from one poll loop and then waits for the
 * exit status. Fd closes the pipe ends on every return path, and SigpipeGuard covers the writes.
 * Once the spawn has succeeded, the child is waited for whether the loop ends normally, a write
 * fails or poll fails.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

extern char** environ;

namespace vek_core::print::detail {
namespace {

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& o) noexcept : fd_(o.release()) {}
  Fd& operator=(Fd&& o) noexcept {
    // Without this test a self-assignment would close the descriptor and then keep nothing.
    if (this != &o) {
      reset();
      fd_ = o.release();
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

bool make_pipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  // O_CLOEXEC keeps the parent's pipe ends out of the child, while the copies dup2 makes on 0, 1
  // and 2 don't carry the flag. A child that inherited in_w would hold its own input open and
  // never see it end.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  read_end = Fd(fds[0]);
  write_end = Fd(fds[1]);
  return true;
}

// Waits for the child, retrying on EINTR. Returns the errno on failure.
int reap(pid_t pid, int& status) {
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Reads what is available; false at end of stream or on error.
bool drain(int fd, std::string& into) {
  char buf[4096];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) {
    into.append(buf, static_cast<size_t>(n));
    return true;
  }
  // An interrupted or empty read isn't the end of the stream, so the caller keeps the descriptor
  // and polls again.
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  return false;
}

}  // namespace

SigpipeGuard::SigpipeGuard() {
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGPIPE);
  restore_ = ::pthread_sigmask(SIG_BLOCK, &block, &old_) == 0;
}

SigpipeGuard::~SigpipeGuard() {
  if (!restore_) return;
  sigset_t pending;
  sigemptyset(&pending);
  // A pending SIGPIPE would be delivered the moment the old mask returns, so it is taken off
  // first. If the caller had already blocked the signal, it may date from before this guard and is
  // left pending.
  if (::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1 && sigismember(&old_, SIGPIPE) == 0) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGPIPE);
    timespec zero{0, 0};
    // The zero timeout makes this a check, not a wait, so it returns even if the signal is already
    // gone.
    while (::sigtimedwait(&only, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

std::string system_error_text(int error) {
  char buf[256];
  // GNU strerror_r returns the text, which may or may not be in `buf`.
  return std::string(::strerror_r(error, buf, sizeof buf));
}

std::expected<ChildOutput, ChildError> run_child(const std::vector<std::string>& argv,
                                                 const std::span<const uint8_t>* input, bool capture_out) {
  using Stage = ChildError::Stage;
  Fd in_r, in_w, out_r, out_w, err_r, err_w;
  if ((input != nullptr && !make_pipe(in_r, in_w)) || (capture_out && !make_pipe(out_r, out_w)) ||
      !make_pipe(err_r, err_w)) {
    return std::unexpected(ChildError{Stage::Spawn, errno});
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input != nullptr) {
    posix_spawn_file_actions_adddup2(&actions, in_r.get(), 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (capture_out) {
    posix_spawn_file_actions_adddup2(&actions, out_w.get(), 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, err_w.get(), 2);

  // The child starts with default SIGPIPE handling and an empty signal mask,
  // whatever this process or thread has set for itself.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, pipe_only;
  sigemptyset(&none);
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &pipe_only);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the spawn. argv must hold at least the program
  // name, since args[0] is what gets started.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  int rc = ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // posix_spawnp returns its error number directly, so rc is reported here and not errno.
  if (rc != 0) return std::unexpected(ChildError{Stage::Spawn, rc});
  // The parent must drop its copies of the child's ends. With out_w or err_w still open here, the
  // reads would never reach end of stream and the loop would not finish.
  in_r.reset();
  out_w.reset();
  err_w.reset();

  SigpipeGuard guard;
  ChildOutput result;
  size_t written = 0;
  const size_t total = input != nullptr ? input->size() : 0;
  // With O_NONBLOCK a write takes only what fits in the pipe and returns to poll, so the output
  // streams keep being read. Empty input is closed at once, which gives the child an immediate end
  // of input.
  if (input != nullptr) {
    ::fcntl(in_w.get(), F_SETFL, ::fcntl(in_w.get(), F_GETFL) | O_NONBLOCK);
    if (total == 0) in_w.reset();
  }

  // Feed standard input while reading the output streams, so a child that
  // writes much before it reads can never deadlock with us.
  while (in_w.get() >= 0 || out_r.get() >= 0 || err_r.get() >= 0) {
    pollfd fds[3];
    nfds_t n = 0;
    int in_i = -1, out_i = -1, err_i = -1;
    if (in_w.get() >= 0) {
      in_i = static_cast<int>(n);
      fds[n++] = pollfd{in_w.get(), POLLOUT, 0};
    }
    if (out_r.get() >= 0) {
      out_i = static_cast<int>(n);
      fds[n++] = pollfd{out_r.get(), POLLIN, 0};
    }
    if (err_r.get() >= 0) {
      err_i = static_cast<int>(n);
      fds[n++] = pollfd{err_r.get(), POLLIN, 0};
    }
    if (::poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Any event counts, not just POLLOUT: when the child has closed its input, poll reports an
    // error state and the write then yields the errno to return.
    if (in_i >= 0 && fds[in_i].revents != 0) {
      ssize_t w = ::write(in_w.get(), input->data() + written, total - written);
      if (w > 0) {
        written += static_cast<size_t>(w);
        if (written == total) in_w.reset();
      } else if (w < 0 && errno != EINTR && errno != EAGAIN) {
        int error = errno;
        // All pipes are closed before the wait. A child blocked on a full output pipe then gets an
        // error instead of waiting for a reader, which would keep waitpid from returning.
        in_w.reset();
        out_r.reset();
        err_r.reset();
        int status = 0;
        reap(pid, status);
        return std::unexpected(ChildError{Stage::Write, error});
      }
    }
    // A hang-up can arrive with data still in the pipe, so the stream is closed only when drain
    // reports its end.
    if (out_i >= 0 && fds[out_i].revents != 0 && !drain(out_r.get(), result.out)) out_r.reset();
    if (err_i >= 0 && fds[err_i].revents != 0 && !drain(err_r.get(), result.err)) err_r.reset();
  }
  in_w.reset();
  out_r.reset();
  err_r.reset();
  if (int error = reap(pid, result.wait_status); error != 0) return std::unexpected(ChildError{Stage::Wait, error});
  return result;
}

}  // namespace vek_core::print::detail
