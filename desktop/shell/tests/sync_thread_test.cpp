// The sync thread's loop: bursts of wake-ups, the period, signed-out rounds,
// failures logged and the "session" event after every run.
#include "vek_desktop_lib/sync_thread.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "shop_server.h"
#include "support/fake_app_handle.h"
#include "vek_desktop_lib/channel.h"

namespace {

using namespace std::chrono_literals;
using vek_desktop_lib::channel::WakeSender;
using vek_test::Reply;

// Runs the loop on a thread of the test; closing the channel ends it once every
// waiting wake-up is taken, so after `stop` every round they cause has run.
class LoopRunner {
 public:
  LoopRunner(vek_desktop_lib::AppHandle& app, std::chrono::milliseconds period, int early_wakes = 0) {
    auto [tx, rx] = vek_desktop_lib::channel::wake_channel();
    // These are sent before the thread exists, so all of them are waiting when the loop first
    // looks. That makes a burst repeatable instead of a race with the loop.
    for (int i = 0; i < early_wakes; ++i) tx.send();
    tx_ = std::move(tx);
    // `app` is captured by reference and has to outlive the runner. The receiver is moved in, and
    // the lambda is mutable because handing it on to sync_loop moves it out again.
    thread_ = std::thread([&app, period, rx = std::move(rx)]() mutable {
      vek_desktop_lib::sync_loop(app, std::move(rx), period);
    });
  }
  // Destroying a joinable std::thread would end the process. The tests put the runner in an inner
  // scope, so the counts after it are read with the loop finished.
  ~LoopRunner() { stop(); }

  void wake() { tx_.send(); }
  // Drops the last sender; the loop ends after its current round.
  void stop() {
    // The sender must go before the join: while it lives the channel stays open and the loop would
    // not end. The joinable check lets the destructor run after an explicit stop.
    tx_ = WakeSender();
    if (thread_.joinable()) thread_.join();
  }

 private:
  WakeSender tx_;
  std::thread thread_;
};

class SyncThread : public ::testing::Test {
 protected:
  void SetUp() override {
    app.sign_in("u1", "b1");
    app.state().update_live([this](vek_desktop_lib::state::Live& l) { l.server_url = shop.base_url(); });
  }

  // Counts account checks, since a run begins with one and a signed-out round sends none.
  size_t runs() { return shop.server().requests_to("/auth/me").size(); }
  size_t session_events() { return app.handle().events_named("session").size(); }

  // Waits up to 10 s for `done`.
  template <class F>
  bool eventually(F done) {
    // 1000 tries with 10 ms between them; the last call after the loop covers a change during the
    // final sleep.
    for (int i = 0; i < 1000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return done();
  }

  vek_test::ShopServer shop;
  vek_test::TestApp app;
};

TEST_F(SyncThread, WaitingWakeUpsGiveOneRunAndOneEvent) {
  {
    // The 60 s period is longer than `eventually` waits, so a run can only come from a wake-up,
    // not from the timer.
    LoopRunner loop(app.handle(), 60s, 5);
    ASSERT_TRUE(eventually([&] { return session_events() == 1; }));
  }
  // Checked again after the join, because a second run could still have followed the first event.
  EXPECT_EQ(runs(), 1u);
  EXPECT_EQ(session_events(), 1u);
}

TEST_F(SyncThread, AWakeUpDuringARunGivesExactlyOneMore) {
  // The 400 ms delay keeps the first run busy long enough for both wake-ups below to land inside
  // it. They merge into one further run, which gives two in all.
  shop.server().push("GET", "/auth/me", Reply::json(200, shop.session_json()).after(400ms));
  {
    LoopRunner loop(app.handle(), 60s, 1);
    ASSERT_TRUE(eventually([&] { return runs() == 1; }));
    loop.wake();
    loop.wake();
    ASSERT_TRUE(eventually([&] { return session_events() == 2; }));
  }
  EXPECT_EQ(runs(), 2u);
  EXPECT_EQ(session_events(), 2u);
}

TEST_F(SyncThread, WithoutWakeUpsItRunsEveryPeriod) {
  {
    LoopRunner loop(app.handle(), 100ms);
    ASSERT_TRUE(eventually([&] { return session_events() >= 3; }));
  }
  // At least, not exactly: the loop keeps running until the scope closes it.
  EXPECT_GE(runs(), 3u);
}

TEST_F(SyncThread, SignedOutRoundsRunNothingAndEmitNothing) {
  app.sign_out();
  {
    // No waiting is needed here: closing the scope joins the loop only after the waiting wake-ups
    // are taken.
    LoopRunner loop(app.handle(), 50ms, 3);
    loop.wake();
  }
  EXPECT_EQ(shop.server().request_count(), 0u);
  EXPECT_EQ(session_events(), 0u);
}

TEST_F(SyncThread, AFailedRunIsLoggedAsAWarningAndStillAnnounced) {
  // The module's logger writes where the default logger writes.
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
  auto base = spdlog::default_logger();
  // The list of sinks has no lock of its own, so it is changed only while no loop runs: before the
  // runner starts and, with pop_back, after it is joined.
  base->sinks().push_back(sink);

  shop.server().push("GET", "/auth/me", Reply::json(200, {{"user", {{"id", "u1"}}}, {"active_business", nullptr}}));
  {
    LoopRunner loop(app.handle(), 60s, 1);
    ASSERT_TRUE(eventually([&] { return session_events() == 1; }));
  }
  base->sinks().pop_back();

  auto lines = sink->last_raw();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, spdlog::level::warn);
  EXPECT_EQ(std::string(lines[0].payload.begin(), lines[0].payload.end()), "sync: Pick a business first.");
}

// A handle whose first state look-up throws, as a failing step of a round might.
class ThrowsOnceHandle : public vek_test::FakeAppHandle {
 public:
  using FakeAppHandle::FakeAppHandle;
  vek_desktop_lib::AppStatePtr state() const override {
    // exchange answers the old value: false on the first call, which throws, and true from then
    // on, which goes to the base class.
    if (!thrown_.exchange(true)) throw std::runtime_error("state blew up");
    return FakeAppHandle::state();
  }

 private:
  mutable std::atomic<bool> thrown_{false};
};

TEST_F(SyncThread, AnExceptionInARoundIsLoggedAndTheThreadGoesOn) {
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
  auto base = spdlog::default_logger();
  base->sinks().push_back(sink);

  ThrowsOnceHandle handle(app.data_dir());
  // The fixture owns the state, so the handle gets a pointer whose deleter does nothing; otherwise
  // it would be freed twice.
  handle.set_state(std::shared_ptr<vek_desktop_lib::state::AppState>(&app.state(), [](auto*) {}));
  {
    LoopRunner loop(handle, 60s, 1);
    // Waits for the warning before waking again, or the second wake-up could merge with the first
    // and no good round would follow.
    ASSERT_TRUE(eventually([&] { return !sink->last_raw().empty(); }));
    loop.wake();
    ASSERT_TRUE(eventually([&] { return handle.events_named("session").size() == 1; }));
  }
  base->sinks().pop_back();
  // The round that threw never reached the server, so only the second one shows.
  EXPECT_EQ(runs(), 1u);

  auto lines = sink->last_raw();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, spdlog::level::warn);
  EXPECT_EQ(std::string(lines[0].payload.begin(), lines[0].payload.end()), "sync: internal error: state blew up");
}

// Threads of this process named `name`.
int threads_named(const std::string& name) {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    // A thread may end between the listing and the read; the read then fails and the thread isn't
    // counted.
    if (std::getline(comm, line) && line == name) ++n;
  }
  return n;
}

TEST_F(SyncThread, StartInstallsTheSenderAndTheNamedThreadEndsWithIt) {
  int before = threads_named("vek-sync");
  vek_desktop_lib::start_sync_loop(app.handle());
  // Checked without waiting, so the thread must carry its name by the time start_sync_loop
  // returns.
  EXPECT_EQ(threads_named("vek-sync"), before + 1);
  app.state().kick_sync();
  ASSERT_TRUE(eventually([&] { return session_events() == 1; }));
  EXPECT_EQ(runs(), 1u);
  // Dropping the state's sender closes the channel: the thread ends.
  app.state().set_sync_tx(WakeSender());
  // Nothing joins this thread, so the test polls until its name is gone.
  EXPECT_TRUE(eventually([&] { return threads_named("vek-sync") == before; }));
}

}  // namespace
