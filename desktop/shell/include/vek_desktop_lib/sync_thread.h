#pragma once

#include <chrono>

#include "vek_desktop_lib/app_handle.h"
#include "vek_desktop_lib/channel.h"

// The background sync: one run after each burst of wake-ups, and every 20
// seconds while nothing wakes it, as long as somebody is signed in.
namespace vek_desktop_lib {

// How long the sync thread waits for a wake-up before it runs anyway.
inline constexpr std::chrono::milliseconds kSyncPeriod{20000};

// Creates the sync wake-up channel, puts its sender into the state (replacing
// any earlier one) and starts the detached thread "vek-sync" running
// `sync_loop`. The state must be registered and `app` must live as long as the
// process. Stops the program with "spawn the sync thread" if no thread can start.
void start_sync_loop(AppHandle& app);

// The thread's body: waits up to `period` for a wake-up, takes every further
// wake-up already waiting, and when signed in runs one sync run ("sync: {}"
// logged at warning on failure) and emits "session". Returns once every sender
// is gone. `app` must outlive the call.
void sync_loop(AppHandle& app, channel::WakeReceiver rx, std::chrono::milliseconds period = kSyncPeriod);

}  // namespace vek_desktop_lib
