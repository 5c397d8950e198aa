/*
 * Gathers the signed-in account, the sync state and the queue counts into one snapshot, and
 * broadcasts it as the "session" event. `announce` passes the result of `view` through `to_json`.
 * `view` works on its own copy of the live session and takes the database lock just for its reads,
 * so a snapshot is not tied to later session changes. With no session or no database, it fills in
 * the data folder and server address and leaves the rest at its defaults.
 */
#include "vek_desktop_lib/session_view.h"

#include "vek_core/db.h"
#include "vek_core/outbox.h"
#include "vek_core/unicode.h"

namespace vek_desktop_lib::session_view {

namespace {

using vek_core::json::OrderedJson;

// A meta text as stored; a read error or NULL gives none.
std::optional<std::string> meta_or_none(vek_core::db::Connection& conn, std::string_view key) {
  auto value = vek_core::db::get_meta(conn, key);
  if (!value) return std::nullopt;
  return std::move(*value);
}

OrderedJson text_or_null(const std::optional<std::string>& text) {
  return text ? OrderedJson(*text) : OrderedJson(nullptr);
}

}  // namespace

SessionView view(const state::AppState& state) {
  SessionView out;
  // A Linux path may hold bytes that are not UTF-8, which JSON text can't carry.
  out.data_dir = vek_core::unicode::make_valid_utf8(state.data_dir().string());

  std::optional<state::Live> live = state.live();
  if (!live || !live->db) {
    out.server_url = state.server_url();
    return out;
  }

  const std::string business_id = live->business ? live->business->id : std::string();
  {
    // One lock for all four reads; the session lock is no longer held.
    auto conn = live->db->lock();
    if (!business_id.empty()) {
      auto catalog = meta_or_none(*conn, "catalog_business_id");
      // A catalog stored for "b2" is not ready while "b1" is active, so switching business turns
      // this off until the ids match again.
      out.catalog_ready = catalog && *catalog == business_id;
    }
    out.last_sync_at = meta_or_none(*conn, "last_sync_at");
    out.last_sync_error = meta_or_none(*conn, "last_sync_error");
    // A failed count leaves the queue at its default instead of failing the whole view.
    if (auto counts = vek_core::sync::counts(*conn, business_id)) out.queue = std::move(*counts);
  }

  out.signed_in = true;
  out.server_url = live->server_url;
  out.user = live->user;
  out.business = live->business;
  out.auth_expired = live->auth_expired;
  return out;
}

// Absent values are written as null, not left out, so the keys are the same signed in or out.
OrderedJson to_json(const SessionView& v) {
  OrderedJson out = OrderedJson::object();
  out["signed_in"] = v.signed_in;
  out["server_url"] = v.server_url;
  out["user"] = v.user ? vek_core::api::to_json(*v.user) : OrderedJson(nullptr);
  out["business"] = v.business ? vek_core::api::to_json(*v.business) : OrderedJson(nullptr);
  out["auth_expired"] = v.auth_expired;
  out["catalog_ready"] = v.catalog_ready;
  out["last_sync_at"] = text_or_null(v.last_sync_at);
  out["last_sync_error"] = text_or_null(v.last_sync_error);
  out["queue"] = vek_core::sync::to_json(v.queue);
  out["data_dir"] = v.data_dir;
  return out;
}

void announce(AppHandle& app) {
  AppStatePtr state = app.state();
  if (!state) return;
  // Announcing never fails its caller: a command has already succeeded, and
  // the next announcement corrects a missed one.
  try {
    (void)app.emit_all("session", to_json(view(*state)));
  } catch (const std::exception&) {
  }
}

}  // namespace vek_desktop_lib::session_view
