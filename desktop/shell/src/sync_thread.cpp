#include "vek_desktop_lib/sync_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <fmt/core.h>

#include "vek_platform/logging.h"
#include "vek_desktop_lib/commands/sync_commands.h"
#include "vek_desktop_lib/session_view.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib {

namespace {

void warn(const std::string& text) {
  vek_platform::log_target("vek_desktop_lib")->warn("sync: {}", text);
}

// One round: a sync run when someone is signed in, then the "session" event.
void run_round(AppHandle& app) {
  auto state = app.state();
  if (!state || !state->live()) return;
  auto report = commands::run_sync(*state);
  if (!report) warn(report.error());
  session_view::announce(app);
}

}  // namespace

void sync_loop(AppHandle& app, channel::WakeReceiver rx, std::chrono::milliseconds period) {
  while (true) {
    if (rx.recv_for(period) == channel::WakeReceiver::Got::Closed) return;
    // A burst of wake-ups asks for one run.
    rx.drain();
    // A round that throws must not end the process nor the thread: the next wake-up tries again.
    try {
      run_round(app);
    } catch (const std::exception& e) {
      warn(fmt::format("internal error: {}", e.what()));
    } catch (...) {
      warn("internal error: the sync run failed");
    }
  }
}

void start_sync_loop(AppHandle& app) {
  auto state = app.state();
  auto [tx, rx] = channel::wake_channel();
  if (state) state->set_sync_tx(std::move(tx));
  try {
    std::thread thread([&app, rx = std::move(rx)]() mutable { sync_loop(app, std::move(rx)); });
    pthread_setname_np(thread.native_handle(), "vek-sync");
    thread.detach();
  } catch (const std::system_error&) {
    // The same stop as every other fatal start-up failure.
    std::fputs("spawn the sync thread\n", stderr);
    std::fflush(nullptr);
    std::_Exit(101);
  }
}

}  // namespace vek_desktop_lib
