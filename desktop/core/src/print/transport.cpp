/*
 * Delivers finished print bytes to a printer over TCP, through a device file or through the CUPS
 * lp command. read_target turns JSON into one of the three target types, and send picks the route
 * from the type it holds. Each route checks its address, path or queue name before opening or
 * starting anything, and reports failure as a PrintError whose kind tells a bad setting from an
 * unreachable printer or a refused job. list_cups_queues offers names that pass the same check the
 * CUPS route makes.
 */
#include "vek_core/print/transport.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <thread>

#include <fmt/core.h>

#include "child_process.h"
#include "vek_core/unicode.h"

namespace vek_core::print::transport {
namespace {

using detail::system_error_text;
using Kind = PrintError::Kind;

PrintError error(Kind kind, std::string text) { return PrintError{kind, std::move(text)}; }

// Closes a socket or file when it goes out of scope.
struct FdCloser {
  // -1 means there is nothing to close. A copy would close the same descriptor twice, so keep a
  // single owner.
  int fd = -1;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Connects within the time-out; returns the socket or -errno.
int connect_with_timeout(const addrinfo& ai, std::chrono::milliseconds timeout) {
  // Non-blocking from the start, so that connect returns at once and poll can enforce the
  // time-out.
  int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai.ai_protocol);
  if (fd < 0) return -errno;
  int rc = ::connect(fd, ai.ai_addr, ai.ai_addrlen);
  if (rc != 0 && errno != EINPROGRESS) {
    // Saved first because close may overwrite errno.
    int e = errno;
    ::close(fd);
    return -e;
  }
  if (rc != 0) {
    pollfd p{fd, POLLOUT, 0};
    int ready;
    do {
      ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
      int e = ready == 0 ? ETIMEDOUT : errno;
      ::close(fd);
      return -e;
    }
    // A writable socket means only that the attempt has ended; SO_ERROR tells whether it
    // succeeded.
    int so_error = 0;
    socklen_t len = sizeof so_error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &len) != 0) so_error = errno;
    if (so_error != 0) {
      ::close(fd);
      return -so_error;
    }
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The socket is back in blocking mode, which the loop in send_network relies on: it treats
  // EAGAIN as a failure instead of waiting and trying again.
  return fd;
}

std::expected<void, PrintError> send_network(const Network& target, std::span<const uint8_t> bytes,
                                             std::chrono::milliseconds timeout) {
  const std::string host(unicode::trim(target.host));
  if (host.empty()) return std::unexpected(error(Kind::EmptyAddress, "printer address is empty"));
  const std::string address = fmt::format("{}:{}", host, target.port);
  const std::string not_found = fmt::format("couldn't find the printer at {}", address);
  // getaddrinfo takes a C string and would stop at the NUL, looking up a shorter name than the one
  // given.
  if (host.find('\0') != std::string::npos) return std::unexpected(error(Kind::NotFound, not_found));

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(target.port);
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
    if (found != nullptr) ::freeaddrinfo(found);
    return std::unexpected(error(Kind::NotFound, not_found));
  }
  FdCloser sock;
  int last_error = 0;
  // Addresses are tried in turn and the first to connect wins. The time-out applies to each
  // attempt, so a host with three silent addresses can take three times as long. If none connects,
  // the error of the last one is reported.
  for (addrinfo* ai = found; ai != nullptr; ai = ai->ai_next) {
    int fd = connect_with_timeout(*ai, timeout);
    if (fd >= 0) {
      sock.fd = fd;
      break;
    }
    last_error = -fd;
  }
  ::freeaddrinfo(found);
  if (sock.fd < 0) {
    return std::unexpected(error(
        Kind::Unreachable, fmt::format("couldn't reach the printer at {}: {}", address, system_error_text(last_error))));
  }

  // Limits how long a single send may block. When it expires with nothing sent, send fails with
  // EAGAIN and the job ends as WriteFailed. A time-out of 2500 ms becomes 2 s and 500,000
  // microseconds.
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(sock.fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

  size_t done = 0;
  while (done < bytes.size()) {
    // send may accept only part of the data, so done advances by the count it returns.
    // MSG_NOSIGNAL makes a closed connection an EPIPE error instead of a signal that by default
    // ends the process.
    ssize_t n = ::send(sock.fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(error(Kind::WriteFailed, fmt::format("the printer at {} stopped accepting data: {}",
                                                                  address, system_error_text(errno))));
    }
    done += static_cast<size_t>(n);
  }
  // Some printers drop a job whose connection is reset before they have read it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ::shutdown(sock.fd, SHUT_RDWR);
  // Success means the system accepted all the bytes, not that the printer has printed them.
  return {};
}

std::expected<void, PrintError> send_device(const Device& target, std::span<const uint8_t> bytes) {
  const std::string& path = target.path;
  if (!valid_device_path(path)) return std::unexpected(error(Kind::BadPort, fmt::format("{} isn't a printer port", path)));
  FdCloser file;
  do {
    // O_NOCTTY keeps a serial port from becoming the controlling terminal of the process.
    file.fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } while (file.fd < 0 && errno == EINTR);
  if (file.fd < 0) {
    return std::unexpected(
        error(Kind::Unreachable, fmt::format("couldn't reach the printer at {}: {}", path, system_error_text(errno))));
  }
  // Has to live through the whole write loop: write has no per-call flag like the MSG_NOSIGNAL
  // used for sockets.
  detail::SigpipeGuard guard;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(error(Kind::WriteFailed, fmt::format("the printer at {} stopped accepting data: {}",
                                                                  path, system_error_text(errno))));
    }
    done += static_cast<size_t>(n);
  }
  return {};
}

std::expected<void, PrintError> send_cups(const Cups& target, std::span<const uint8_t> bytes) {
  if (!valid_queue_name(target.queue)) {
    return std::unexpected(error(Kind::BadQueue, fmt::format("{} isn't a valid printer queue name", target.queue)));
  }
  auto rejected = [](std::string why) {
    return std::unexpected(error(Kind::Rejected, fmt::format("the print system refused the job: {}", why)));
  };
  // Without a file operand lp reads the job from standard input. The raw option asks for the bytes
  // to be passed on unconverted, as they are already printer commands.
  const std::vector<std::string> argv = {"lp", "-d", target.queue, "-o", "raw", "-s", "--"};
  auto ran = detail::run_child(argv, &bytes, false);
  if (!ran) {
    const std::string reason = system_error_text(ran.error().error);
    if (ran.error().stage == detail::ChildError::Stage::Spawn) return rejected(fmt::format("couldn't start lp: {}", reason));
    return rejected(reason);
  }
  const int status = ran->wait_status;
  // A child ended by a signal counts as a refusal too; its exit code has no meaning unless
  // WIFEXITED holds.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  return rejected(std::string(unicode::trim(unicode::make_valid_utf8(ran->err))));
}

}  // namespace

// The kind key chooses the type, and the other keys are read from the same object. A device path
// or queue name isn't checked until send uses it, so a malformed one still loads.
std::expected<Target, std::string> read_target(const json::Json& value) {
  if (!value.is_object()) {
    return std::unexpected(
        fmt::format("invalid type: {}, expected internally tagged enum Target", json::type_name(value)));
  }
  auto kind = value.find("kind");
  if (kind == value.end()) return std::unexpected(std::string("missing field `kind`"));
  if (!kind->is_string()) {
    return std::unexpected(fmt::format("invalid type: {}, expected variant identifier", json::type_name(*kind)));
  }
  const std::string name = kind->get<std::string>();
  if (name == "network") {
    json::RecordReader r(value, "struct variant Target::Network");
    Network n;
    n.host = r.text("host");
    // A missing port keeps the default in Network. In parsed JSON, 70000 is refused by the
    // unsigned branch and -1 by the signed one, while 9100.0 and null are type errors.
    if (auto port = value.find("port"); r.ok() && port != value.end()) {
      if (port->is_number_unsigned() && port->get<uint64_t>() > 65535) {
        // Read as unsigned: past int64 the signed read would wrap.
        r.fail(fmt::format("invalid value: integer `{}`, expected u16", port->get<uint64_t>()));
      } else if (port->is_number_integer()) {
        int64_t p = port->get<int64_t>();
        if (p < 0 || p > 65535) {
          r.fail(fmt::format("invalid value: integer `{}`, expected u16", p));
        } else {
          n.port = static_cast<uint16_t>(p);
        }
      } else {
        r.fail(fmt::format("invalid type: {}, expected u16", json::type_name(*port)));
      }
    }
    if (auto done = r.finish(); !done) return std::unexpected(done.error());
    return n;
  }
  if (name == "device") {
    json::RecordReader r(value, "struct variant Target::Device");
    Device d{r.text("path")};
    if (auto done = r.finish(); !done) return std::unexpected(done.error());
    return d;
  }
  if (name == "cups") {
    json::RecordReader r(value, "struct variant Target::Cups");
    Cups c{r.text("queue")};
    if (auto done = r.finish(); !done) return std::unexpected(done.error());
    return c;
  }
  return std::unexpected(
      fmt::format("unknown variant `{}`, expected one of `network`, `device`, `cups`", name));
}

bool valid_queue_name(std::string_view name) {
  // A name starting with a dash could be taken for an option on the lp command line. The ASCII
  // ranges below are spelled out, so the result doesn't depend on the locale.
  if (name.empty() || name.size() > 127 || name.front() == '-') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '@' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool valid_device_path(std::string_view path) {
  static constexpr std::array<std::string_view, 7> kPrefixes = {
      "/dev/usb/lp", "/dev/lp", "/dev/ttyUSB", "/dev/ttyACM", "/dev/ttyS", "/dev/cu.", "/dev/tty."};
  bool prefixed = false;
  for (std::string_view p : kPrefixes) prefixed = prefixed || path.starts_with(p);
  // The prefix alone isn't enough: /dev/lp/../sda starts like a port but leads elsewhere, and open
  // would stop at a NUL and use a shorter path than the one checked.
  return prefixed && path.find("..") == std::string_view::npos && path.find('\0') == std::string_view::npos;
}

std::expected<void, PrintError> send(const Target& target, std::span<const uint8_t> bytes,
                                     std::chrono::milliseconds timeout) {
  // The time-out reaches only the network route. std::get throws for a target that isn't Cups, so
  // a new target type needs its own branch before the last line.
  if (const auto* n = std::get_if<Network>(&target)) return send_network(*n, bytes, timeout);
  if (const auto* d = std::get_if<Device>(&target)) return send_device(*d, bytes);
  return send_cups(std::get<Cups>(target), bytes);
}

std::vector<std::string> list_cups_queues() {
  auto ran = detail::run_child({"lpstat", "-e"}, nullptr, true);
  // Failing to run lpstat looks the same to the caller as having no queues.
  if (!ran) return {};
  const std::string text = unicode::make_valid_utf8(ran->out);
  std::vector<std::string> queues;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = unicode::trim(line);
    // Blank lines and names that send_cups would refuse are dropped, so a name from this list
    // passes its check.
    if (valid_queue_name(line)) queues.emplace_back(line);
    start = end + 1;
  }
  return queues;
}

}  // namespace vek_core::print::transport
