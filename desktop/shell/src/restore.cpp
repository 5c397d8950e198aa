// Coming back signed in after a restart, from config.json, the keyring token
// and the account cached in the user's own database.
#include "vek_desktop_lib/state.h"

#include "vek_core/json.h"

namespace vek_desktop_lib::state {

namespace api = vek_core::api;
namespace db = vek_core::db;
namespace json = vek_core::json;

namespace {

// `cache_session` writes under this key and `restore` reads it, so changing it makes existing
// caches unfindable.
const char* const kSessionKey = "session_json";

}  // namespace

// An empty result means signed out: no user id, no token, or no readable cached session. Errors
// are kept for a keyring or database that failed, so the caller can tell the two apart.
std::expected<std::optional<Live>, std::string> AppState::restore() {
  Config config = read_config();
  if (!config.user_id) return std::optional<Live>();
  const std::string& user_id = *config.user_id;
  std::string server_url = config.server_url.value_or(VEK_DEFAULT_SERVER_URL);

  auto token = secret_get("token:" + user_id);
  if (!token) return std::unexpected(token.error());
  if (!*token) return std::optional<Live>();

  auto conn = open_db(user_id);
  if (!conn) return std::unexpected(conn.error());

  std::optional<api::Session> cached;
  {
    // The inner block releases the connection's lock before `*conn` is moved into the session.
    auto guard = (*conn)->lock();
    auto text = db::get_meta(*guard, kSessionKey);
    if (text && *text) {
      auto session = json::read_text<api::Session>(**text, api::read_session);
      if (session) cached = std::move(*session);
    }
  }
  if (!cached) return std::optional<Live>();

  Live live;
  live.server_url = std::move(server_url);
  live.token = std::move(*token);
  live.user = std::move(cached->user);
  live.business = std::move(cached->active_business);
  live.db = std::move(*conn);
  // The token is not tried against the server here, so it starts out as valid.
  live.auth_expired = false;
  // Passes a copy, because `live` itself is moved into the return value next.
  set_live(live);
  return std::optional<Live>(std::move(live));
}

// Best effort: without a database nothing happens, and a failed write is not reported.
void cache_session(const db::SharedDb& shared, const api::Session& session) {
  if (!shared) return;
  std::string text;
  try {
    text = json::dump_ordered(api::to_json(session));
  } catch (...) {
    return;  // a session that cannot be written is simply not cached
  }
  auto guard = shared->lock();
  (void)db::set_meta(*guard, kSessionKey, text);
}

}  // namespace vek_desktop_lib::state
