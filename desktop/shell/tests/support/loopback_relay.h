#pragma once

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vek_test {

// A TCP relay on 127.0.0.1 in front of a loopback server, so a test can take
// "the server" off the network and bring it back at the same address. Down,
// nothing listens on the port (connections are refused) and every relayed
// connection is cut.
class LoopbackRelay {
 public:
  // Relays an ephemeral port to 127.0.0.1:`target_port`; up when built.
  explicit LoopbackRelay(int target_port);
  ~LoopbackRelay();
  LoopbackRelay(const LoopbackRelay&) = delete;
  LoopbackRelay& operator=(const LoopbackRelay&) = delete;

  // "http://127.0.0.1:PORT".
  std::string base_url() const;
  void down();
  // Listens again on the same port; false if the port cannot be bound.
  bool up();

 private:
  bool listen_on(int port);
  void accept_loop(int listen_fd);
  void pump(int client, int server);

  int target_port_;
  int port_ = 0;
  std::mutex mu_;
  int listen_fd_ = -1;
  std::thread acceptor_;
  std::set<int> open_;
  std::vector<std::thread> pumps_;
};

}  // namespace vek_test
