#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vek_core/json.h"

// Delivery of finished ESC/POS bytes to a receipt printer (raw TCP, a device
// file or a CUPS queue through `lp`), and the list of CUPS queues.
namespace vek_core::print::transport {

struct Network {
  std::string host;
  uint16_t port = 9100;
  bool operator==(const Network&) const = default;
};
struct Device {
  std::string path;
  bool operator==(const Device&) const = default;
};
struct Cups {
  std::string queue;
  bool operator==(const Cups&) const = default;
};

// A printer address; JSON {"kind": "network"|"device"|"cups", ...}.
using Target = std::variant<Network, Device, Cups>;

// Reads a target object: "kind" names the variant, the variant's keys may stand
// in any order, unknown keys are ignored, `port` defaults to 9100 (null refused).
std::expected<Target, std::string> read_target(const json::Json& value);

// Why a delivery failed; `text` is what the user reads.
struct PrintError {
  enum class Kind { EmptyAddress, NotFound, Unreachable, WriteFailed, BadPort, BadQueue, Rejected };
  Kind kind;
  std::string text;
};

// Delivers the bytes and returns once they are handed over. `timeout` bounds
// each TCP connect and is the socket write time-out; device files and `lp` are
// not bounded. Never raises SIGPIPE; every child process is reaped.
std::expected<void, PrintError> send(const Target& target, std::span<const uint8_t> bytes,
                                     std::chrono::milliseconds timeout);

// The CUPS queue names `lpstat -e` prints, in its order, that pass the queue
// name rule; empty when `lpstat` cannot be run. Never fails.
std::vector<std::string> list_cups_queues();

// 1 to 127 bytes of ASCII letters, digits, ".", "_", "@", "-", not starting with "-".
bool valid_queue_name(std::string_view name);

// The device-path rule: a known printer-port prefix, no "..", no NUL byte.
bool valid_device_path(std::string_view path);

}  // namespace vek_core::print::transport
