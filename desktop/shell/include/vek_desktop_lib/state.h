#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "vek_core/api_records.h"
#include "vek_core/db.h"
#include "vek_core/thread_annotations.h"
#include "vek_desktop_lib/catalog_version.h"
#include "vek_desktop_lib/channel.h"
#include "vek_platform/secret_store.h"

namespace vek_desktop_lib::print {
struct PrintPreviewJob;  // defined by the printing module
}

// The application state shared by every command and background thread, and the
// signed-in session it holds.
namespace vek_desktop_lib::state {

// The signed-in session. A copy copies the texts and records and shares the
// database connection, which closes when the last copy is gone.
struct Live {
  std::string server_url;
  std::optional<std::string> token;
  vek_core::api::User user;
  std::optional<vek_core::api::ActiveBusiness> business;
  vek_core::db::SharedDb db;
  bool auth_expired = false;
};

// The content of `config.json`: the server last used and the signed-in user.
struct Config {
  std::optional<std::string> server_url;
  std::optional<std::string> user_id;

  bool operator==(const Config&) const = default;
};

// The exact bytes of `config.json` for `config` (two-space indent, `server_url`
// then `user_id`, null for none, no final line break).
std::string config_text(const Config& config);

// Reads `config.json` text leniently: anything unreadable gives both values absent.
Config parse_config(std::string_view text);

// The database file name part of a user id: only ASCII letters, digits and "-" kept.
std::string reduced_user_id(std::string_view user_id);

class AppState {
 public:
  // `data_dir` is the per-user application data directory; `secrets` is the
  // system keyring, used under the bundle identifier as service name.
  AppState(std::filesystem::path data_dir, std::shared_ptr<vek_platform::SecretStore> secrets);
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  const std::filesystem::path& data_dir() const { return data_dir_; }

  // The session's server URL, else config.json's, else the built-in default.
  std::string server_url() const;

  // `config.json` of the data directory; both values absent when it is missing
  // or not a valid config. Never fails.
  Config read_config() const;
  // Writes the whole file in place; "couldn't save settings: {}" on failure.
  std::expected<void, std::string> write_config(const Config& config) const;

  // Stores the token in the keyring ("token:{user_id}"), then writes config.json
  // with both values. A keyring failure leaves config.json untouched.
  std::expected<void, std::string> persist_sign_in(const std::string& server_url, const std::string& user_id,
                                                   const std::string& token);

  // Signs out: deletes the session's token entry (keyring failures ignored),
  // clears `user_id` in config.json, then drops the session. If the config write
  // fails its text is returned and the session stays. The user's database file,
  // its key and the cached session are kept.
  std::expected<void, std::string> forget_sign_in();

  // A copy of the session, sharing its connection; none when signed out.
  // Work on the copy; never call back into the state while holding it locked.
  std::optional<Live> live() const VEK_EXCLUDES(live_mutex_);
  // Replaces the session whole (none signs out in memory only); the
  // interface's product list is then taken again whole.
  void set_live(std::optional<Live> live) VEK_EXCLUDES(live_mutex_);
  // Applies `change` to the session in place; does nothing when signed out.
  // `change` must be short: the session lock is held while it runs.
  void update_live(const std::function<void(Live&)>& change) VEK_EXCLUDES(live_mutex_);

  // Installs the sending ends of the background threads' wake-up channels.
  void set_sync_tx(channel::WakeSender tx);
  void set_backup_tx(channel::WakeSender tx);
  // Wake the sync / backup thread. Never block, never fail; without a sender
  // or with a closed channel they do nothing.
  void kick_sync();
  void kick_backup();

  // The version of the product list the interface holds.
  CatalogVersions& catalog_versions() { return catalog_versions_; }

  // Held for the whole of a sync run so that two runs never overlap.
  std::unique_lock<std::mutex> lock_sync_run();

  // The print-preview job, or null. Only the printing services use it.
  std::shared_ptr<const print::PrintPreviewJob> print_job() const;
  void set_print_job(std::shared_ptr<const print::PrintPreviewJob> job);

  // Keyring entry `account` under the bundle identifier. None when the keyring
  // holds no such entry; a locked or missing keyring is an error, never none.
  std::expected<std::optional<std::string>, std::string> secret_get(std::string_view account) const;
  // Stores or overwrites keyring entry `account`.
  std::expected<void, std::string> secret_set(std::string_view account, std::string_view value) const;

  // The user's database file: data_dir/"vek-{reduced id}.db".
  std::filesystem::path db_path(std::string_view user_id) const;

  // Opens the user's encrypted database with its key from the keyring; on the
  // first sign-in makes the key and stores it before the file is created. A
  // file whose key is missing is refused and never touched.
  std::expected<vek_core::db::SharedDb, std::string> open_db(std::string_view user_id) const;

  // Restores the last session at start-up from config.json, the keyring token
  // and the session cached in the user's database, and installs it. None when
  // there is nothing (or nothing valid) to restore; an error text when the
  // keyring or the database fails. Run before any other thread uses the state.
  std::expected<std::optional<Live>, std::string> restore();

 private:
  std::filesystem::path data_dir_;
  std::shared_ptr<vek_platform::SecretStore> secrets_;

  // The session lock.
  mutable vek_core::Mutex live_mutex_;
  std::optional<Live> live_ VEK_GUARDED_BY(live_mutex_);

  std::mutex sync_tx_mutex_;
  std::optional<channel::WakeSender> sync_tx_;

  std::mutex backup_tx_mutex_;
  std::optional<channel::WakeSender> backup_tx_;

  std::mutex sync_lock_;

  CatalogVersions catalog_versions_;

  mutable std::mutex print_job_mutex_;
  std::shared_ptr<const print::PrintPreviewJob> print_job_;
};

// Keeps the account under "session_json" in the user's database so a restart
// without network comes back signed in. Takes the connection's lock for its one
// write; the caller must not hold it. Every failure is ignored.
void cache_session(const vek_core::db::SharedDb& db, const vek_core::api::Session& session)
    VEK_EXCLUDES(vek_core::db::database_lock);

}  // namespace vek_desktop_lib::state
