// Wake-up channels: unbounded, never blocking, closing from either end.
#include "vek_desktop_lib/channel.h"

#include <thread>

#include <gtest/gtest.h>

namespace vek_desktop_lib::channel {
namespace {

using Got = WakeReceiver::Got;
using namespace std::chrono_literals;

// Sends are counted one by one and not merged: of the 10000 here, recv takes one and drain takes
// and reports the other 9999.
TEST(WakeChannel, MessagesQueueWithoutBlockingAndDrain) {
  auto [tx, rx] = wake_channel();
  EXPECT_EQ(rx.recv_for(0ms), Got::Timeout);
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(tx.send());
  EXPECT_EQ(rx.recv(), Got::Message);
  EXPECT_EQ(rx.drain(), 9999u);
  EXPECT_EQ(rx.drain(), 0u);
  EXPECT_EQ(rx.recv_for(1ms), Got::Timeout);
}

TEST(WakeChannel, ReceiverWakesOnSendFromAnotherThread) {
  auto [tx, rx] = wake_channel();
  // The capture copies tx, so the outer sender stays alive and what ends the wait is the message,
  // not a close.
  std::thread sender([tx = tx] {
    std::this_thread::sleep_for(20ms);
    tx.send();
  });
  EXPECT_EQ(rx.recv_for(5s), Got::Message);
  sender.join();
}

TEST(WakeChannel, ClosesWhenTheLastSenderGoesAfterPendingMessages) {
  auto [tx, rx] = wake_channel();
  {
    WakeSender copy = tx;
    copy.send();
    tx = WakeSender();  // the original is gone; the copy still holds it open
    EXPECT_EQ(rx.recv_for(0ms), Got::Message);
    EXPECT_EQ(rx.recv_for(0ms), Got::Timeout);
  }
  // The copy went with its block and tx was already replaced, so no sender is left and recv
  // answers Closed instead of blocking.
  EXPECT_EQ(rx.recv(), Got::Closed);
  EXPECT_EQ(rx.recv_for(1s), Got::Closed);
}

TEST(WakeChannel, SendFailsOnceTheReceiverIsGone) {
  auto [tx, rx] = wake_channel();
  { WakeReceiver gone = std::move(rx); }
  EXPECT_FALSE(tx.send());
  EXPECT_FALSE(WakeSender().send());
}

TEST(WakeChannel, WaitingReceiverSeesCloseFromAnotherThread) {
  auto [tx, rx] = wake_channel();
  // Moving tx makes the thread the sole holder, so replacing the captured sender there closes the
  // channel.
  std::thread closer([tx = std::move(tx)]() mutable {
    std::this_thread::sleep_for(20ms);
    tx = WakeSender();
  });
  EXPECT_EQ(rx.recv_for(5s), Got::Closed);
  closer.join();
}

}  // namespace
}  // namespace vek_desktop_lib::channel
