#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "vek_desktop_lib/dispatcher.h"

// The workspace PIN: a salted hash kept under meta "lock_pin" of the user's
// database, and the throttle after wrong PINs. The commands are in commands/.
namespace vek_desktop_lib::lock {

// The stored PIN record, written {"salt":...,"hash":...}.
struct Stored {
  std::string salt;  // 64 lowercase hex characters, new at every set
  std::string hash;  // `hash(salt, pin)`

  bool operator==(const Stored&) const = default;
};

// PBKDF2-HMAC-SHA-256 of the PIN's bytes with the salt text's own bytes as salt,
// 120000 iterations, 32 bytes, as 64 lowercase hex characters.
std::string hash(std::string_view salt, std::string_view pin);

// True for 4 to 8 ASCII digits and nothing else.
bool valid_pin(std::string_view pin);

// The record in stored text; none for text that is not such a record (both
// members must be text; other members are ignored).
std::optional<Stored> parse_stored(std::string_view text);
// The compact stored text, `salt` first.
std::string stored_text(const Stored& stored);

// Wrong PINs since the last right one, and until when no PIN is checked.
// Shared by every user of the running application; memory only.
class Throttle {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // `now` is the monotonic clock (injectable for tests).
  explicit Throttle(Clock now = [] { return std::chrono::steady_clock::now(); });

  // "Too many wrong tries. Wait {} s." while blocked, else none.
  std::optional<std::string> blocked() const;
  // A right PIN: back to the start state.
  void right();
  // A wrong PIN: counted; from the fifth on, blocks 15 s doubling per further
  // wrong PIN, at most 960 s.
  void wrong();
  uint32_t fails() const;

 private:
  Clock now_;
  mutable std::mutex mutex_;
  uint32_t fails_ = 0;
  std::optional<std::chrono::steady_clock::time_point> until_;
};

// The throttle of the running application.
Throttle& process_throttle();

}  // namespace vek_desktop_lib::lock
