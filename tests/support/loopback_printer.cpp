/*
 * Binds a loopback port the kernel picks and hands its listening socket to an async task, which
 * takes one connection and passes the bytes back through a future.
 */
#include "loopback_printer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vek_test {

LoopbackPrinter::LoopbackPrinter() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(fd_, 1);
  socklen_t len = sizeof addr;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  // The zeroed address asked bind for port 0, so the real port is known only from getsockname, in
  // network byte order.
  port_ = ntohs(addr.sin_port);
  received_ = std::async(std::launch::async, [fd = fd_] {
    Bytes got;
    int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return got;
    uint8_t buf[65536];
    ssize_t n;
    while ((n = ::read(c, buf, sizeof buf)) > 0) got.insert(got.end(), buf, buf + n);
    ::close(c);
    return got;
  });
}

// The std::async future waits for its task when destroyed, after this body, so an idle accept must
// be ended here.
LoopbackPrinter::~LoopbackPrinter() {
  // Ends a wait for a connection that never came.
  ::shutdown(fd_, SHUT_RDWR);
  ::close(fd_);
}

nlohmann::json LoopbackPrinter::target() const {
  return {{"kind", "network"}, {"host", "127.0.0.1"}, {"port", port_}};
}

LoopbackPrinter::Bytes LoopbackPrinter::received() { return received_.get(); }

}  // namespace vek_test
