#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>

// Wake-up channels: unbounded queues of empty messages from any number of
// senders to one receiving thread. Sending never blocks; the channel closes for
// the receiver when the last sender is gone, and for senders when the receiver is.
namespace vek_desktop_lib::channel {

namespace detail {
struct Shared {
  std::mutex mutex;
  std::condition_variable cv;
  size_t pending = 0;
  size_t senders = 0;
  bool receiver_alive = true;
};
}  // namespace detail

class WakeReceiver;

class WakeSender {
 public:
  WakeSender() = default;
  ~WakeSender();
  WakeSender(const WakeSender& other);
  WakeSender& operator=(const WakeSender& other);
  WakeSender(WakeSender&& other) noexcept : shared_(std::move(other.shared_)) {}
  WakeSender& operator=(WakeSender&& other) noexcept;

  // Queues one message; false when the receiver is gone (or this sender is empty).
  bool send() const;

 private:
  friend std::pair<WakeSender, WakeReceiver> wake_channel();
  explicit WakeSender(std::shared_ptr<detail::Shared> shared);
  void release();
  std::shared_ptr<detail::Shared> shared_;
};

class WakeReceiver {
 public:
  enum class Got { Message, Timeout, Closed };

  WakeReceiver() = default;
  ~WakeReceiver();
  WakeReceiver(WakeReceiver&& other) noexcept = default;
  WakeReceiver& operator=(WakeReceiver&& other) noexcept;
  WakeReceiver(const WakeReceiver&) = delete;
  WakeReceiver& operator=(const WakeReceiver&) = delete;

  // Takes one message, waiting for it; Closed once no message is left and every
  // sender is gone.
  Got recv();
  // As `recv`, waiting at most `timeout`.
  Got recv_for(std::chrono::milliseconds timeout);
  // Takes every queued message without waiting; returns how many there were.
  size_t drain();

 private:
  friend std::pair<WakeSender, WakeReceiver> wake_channel();
  explicit WakeReceiver(std::shared_ptr<detail::Shared> shared) : shared_(std::move(shared)) {}
  std::shared_ptr<detail::Shared> shared_;
};

// A new channel: its first sender and its receiver.
std::pair<WakeSender, WakeReceiver> wake_channel();

}  // namespace vek_desktop_lib::channel
