/*
 * Accepts connections on a loopback port and copies bytes between each client and a fresh
 * connection to the target. One acceptor thread starts a pump thread per connection, and mu_
 * guards the sockets and pump threads they share with down(). The first listen picks the port;
 * later ones reuse it, so base_url() stays valid across down() and up().
 */
#include "support/loopback_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vek_test {

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

}  // namespace

LoopbackRelay::LoopbackRelay(int target_port) : target_port_(target_port) {
  listen_on(0);
}

LoopbackRelay::~LoopbackRelay() {
  down();
}

std::string LoopbackRelay::base_url() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

bool LoopbackRelay::listen_on(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int one = 1;
  // Lets up() bind the same port again while old connections linger in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr = loopback(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0) {
    close(fd);
    return false;
  }
  // Port 0 makes the kernel choose, so the real number is read back and kept for up().
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  std::lock_guard lock(mu_);
  listen_fd_ = fd;
  acceptor_ = std::thread([this, fd] { accept_loop(fd); });
  return true;
}

bool LoopbackRelay::up() {
  if (listen_fd_ >= 0) return true;
  return listen_on(port_);
}

void LoopbackRelay::down() {
  std::vector<std::thread> pumps;
  std::thread acceptor;
  {
    std::lock_guard lock(mu_);
    // Shutdown wakes the threads blocked in accept, poll or recv while the descriptors stay
    // reserved; closing is left until later.
    if (listen_fd_ >= 0) shutdown(listen_fd_, SHUT_RDWR);
    for (int fd : open_) shutdown(fd, SHUT_RDWR);
    acceptor = std::move(acceptor_);
  }
  // Joined without the lock, which the acceptor may need to register a connection. Once it has
  // ended, no further pump can be added to the list taken below.
  if (acceptor.joinable()) acceptor.join();
  {
    std::lock_guard lock(mu_);
    if (listen_fd_ >= 0) close(listen_fd_);
    listen_fd_ = -1;
    pumps = std::move(pumps_);
    pumps_.clear();
  }
  for (auto& t : pumps) t.join();
}

void LoopbackRelay::accept_loop(int listen_fd) {
  while (true) {
    int client = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;  // shut down
    int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = loopback(target_port_);
    // An unreachable target costs only this client its connection; the relay goes on accepting.
    if (server < 0 || connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      if (server >= 0) close(server);
      close(client);
      continue;
    }
    int one = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(mu_);
    open_.insert(client);
    open_.insert(server);
    pumps_.emplace_back([this, client, server] { pump(client, server); });
  }
}

// Copies bytes both ways until either side closes, then closes both.
void LoopbackRelay::pump(int client, int server) {
  pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
  char buf[16384];
  bool open = true;
  while (open && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2 && open; ++i) {
      if (fds[i].revents == 0) continue;
      ssize_t n = recv(fds[i].fd, buf, sizeof buf, 0);
      if (n <= 0) {
        open = false;
        break;
      }
      // With two entries, 1 - i is the other side: client 0 writes to server 1 and the reverse.
      int to = fds[1 - i].fd;
      // A send may take only part: of 16384 bytes, if 10000 go out, the next pass sends 6384 from
      // offset 10000. MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
      for (ssize_t sent = 0; sent < n;) {
        ssize_t w = send(to, buf + sent, size_t(n - sent), MSG_NOSIGNAL);
        if (w <= 0) {
          open = false;
          break;
        }
        sent += w;
      }
    }
  }
  // Erased and closed under one lock, so down() can't shut down a number already reused by another
  // socket.
  std::lock_guard lock(mu_);
  open_.erase(client);
  open_.erase(server);
  close(client);
  close(server);
}

}  // namespace vek_test
