#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vek_core/api_records.h"
#include "vek_core/json.h"
#include "vek_core/outbox.h"
#include "vek_desktop_lib/app_handle.h"
#include "vek_desktop_lib/state.h"

// What the interface knows of the session: one record, answered by the session
// commands and pushed to every window as the "session" event.
namespace vek_desktop_lib::session_view {

struct SessionView {
  bool signed_in = false;
  std::string server_url;
  std::optional<vek_core::api::User> user;
  std::optional<vek_core::api::ActiveBusiness> business;
  bool auth_expired = false;
  bool catalog_ready = false;
  std::optional<std::string> last_sync_at;
  std::optional<std::string> last_sync_error;
  vek_core::sync::QueueCounts queue;  // of the active business
  std::string data_dir;
};

// Builds the view. Copies the session under its lock, then reads the user's
// database under one database lock; never holds both. A failed read falls back
// (false, null, zero counts) instead of failing.
SessionView view(const state::AppState& state);

// The record's JSON, keys in declared order, none as null.
vek_core::json::OrderedJson to_json(const SessionView& view);

// Builds the view from the handle's state and emits "session" with it to every
// window. A failed emission is ignored; without a registered state nothing is sent.
void announce(AppHandle& app);

}  // namespace vek_desktop_lib::session_view
