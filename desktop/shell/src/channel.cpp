/*
 * Passes wake-ups between threads as a bare count, with no payload. Senders and the receiver share
 * one block whose mutex guards the pending count, the number of live senders and the receiver's
 * flag. Sending raises the count, and the receiver takes one wake-up at a time or clears them all
 * with `drain`.
 */
#include "vek_desktop_lib/channel.h"

namespace vek_desktop_lib::channel {

WakeSender::WakeSender(std::shared_ptr<detail::Shared> shared) : shared_(std::move(shared)) {
  std::lock_guard lock(shared_->mutex);
  ++shared_->senders;
}

WakeSender::~WakeSender() { release(); }

WakeSender::WakeSender(const WakeSender& other) : shared_(other.shared_) {
  if (!shared_) return;
  std::lock_guard lock(shared_->mutex);
  ++shared_->senders;
}

WakeSender& WakeSender::operator=(const WakeSender& other) {
  // The temporary is counted as a sender before the old one is released, so reassigning within one
  // channel can't briefly bring the count to zero.
  if (this != &other) *this = WakeSender(other);
  return *this;
}

WakeSender& WakeSender::operator=(WakeSender&& other) noexcept {
  if (this != &other) {
    release();
    shared_ = std::move(other.shared_);
  }
  return *this;
}

void WakeSender::release() {
  if (!shared_) return;
  {
    std::lock_guard lock(shared_->mutex);
    --shared_->senders;
  }
  // A receiver asleep in a wait must wake to see that the last sender has gone.
  shared_->cv.notify_all();
  shared_.reset();
}

bool WakeSender::send() const {
  if (!shared_) return false;
  {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->receiver_alive) return false;
    ++shared_->pending;
  }
  shared_->cv.notify_one();
  return true;
}

WakeReceiver::~WakeReceiver() {
  if (!shared_) return;
  std::lock_guard lock(shared_->mutex);
  shared_->receiver_alive = false;
  shared_->pending = 0;
}

WakeReceiver& WakeReceiver::operator=(WakeReceiver&& other) noexcept {
  if (this != &other) {
    // Leaving this block destroys `old`, which marks the former channel's receiver as gone, so its
    // senders get false from then on.
    WakeReceiver old(std::move(*this));
    shared_ = std::move(other.shared_);
  }
  return *this;
}

WakeReceiver::Got WakeReceiver::recv() {
  if (!shared_) return Got::Closed;
  std::unique_lock lock(shared_->mutex);
  shared_->cv.wait(lock, [&] { return shared_->pending > 0 || shared_->senders == 0; });
  // Pending wake-ups come before closing: two sent before the last sender left are both delivered,
  // and the third call returns Closed.
  if (shared_->pending == 0) return Got::Closed;
  --shared_->pending;
  return Got::Message;
}

WakeReceiver::Got WakeReceiver::recv_for(std::chrono::milliseconds timeout) {
  if (!shared_) return Got::Closed;
  std::unique_lock lock(shared_->mutex);
  bool ready = shared_->cv.wait_for(lock, timeout, [&] { return shared_->pending > 0 || shared_->senders == 0; });
  if (!ready) return Got::Timeout;
  if (shared_->pending == 0) return Got::Closed;
  --shared_->pending;
  return Got::Message;
}

size_t WakeReceiver::drain() {
  if (!shared_) return 0;
  std::lock_guard lock(shared_->mutex);
  return std::exchange(shared_->pending, 0);
}

std::pair<WakeSender, WakeReceiver> wake_channel() {
  auto shared = std::make_shared<detail::Shared>();
  WakeReceiver rx(shared);
  WakeSender tx(std::move(shared));
  return {std::move(tx), std::move(rx)};
}

}  // namespace vek_desktop_lib::channel
