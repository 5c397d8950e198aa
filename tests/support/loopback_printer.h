#pragma once

#include <cstdint>
#include <future>
#include <vector>

#include <nlohmann/json.hpp>

namespace vek_test {

// A network printer on 127.0.0.1 that takes one connection and keeps what it
// reads up to the end of the stream.
class LoopbackPrinter {
 public:
  using Bytes = std::vector<uint8_t>;

  LoopbackPrinter();
  ~LoopbackPrinter();
  LoopbackPrinter(const LoopbackPrinter&) = delete;
  LoopbackPrinter& operator=(const LoopbackPrinter&) = delete;

  // The print target a command takes: {"kind":"network","host","port"}.
  nlohmann::json target() const;
  // Waits for the connection to end and returns what it sent (nothing when no
  // connection came before the printer went away). Call once.
  Bytes received();

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::future<Bytes> received_;
};

}  // namespace vek_test
