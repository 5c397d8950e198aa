/*
 * Keeps the state the desktop's threads share: the live session, the wake-up senders and the
 * latest print job, along with config.json, the keyring and the per-user databases. Each shared
 * value has its own mutex, and the getters hand out copies or shared pointers, so callers work
 * without holding a lock. Signing in stores the token before config.json names the user; signing
 * out rewrites config.json before it clears the session. Opening a database takes its key from the
 * keyring and makes a new key only when none is stored and no file is found.
 */
#include "vek_desktop_lib/state.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "vek_core/json.h"

namespace vek_desktop_lib::state {

namespace json = vek_core::json;
namespace db = vek_core::db;
using vek_platform::SecretError;

namespace {

const char* const kConfigFile = "config.json";

json::OrderedJson opt_text(const std::optional<std::string>& v) {
  return v ? json::OrderedJson(*v) : json::OrderedJson(nullptr);
}

// Reads one of the two config values: text, or absent for null/missing; false
// for any other value, which voids the whole file.
bool read_config_value(const json::Json& object, const char* key, std::optional<std::string>& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// An unavailable keyring gets the same message for reads and writes, so `writing` matters only for
// other failures.
std::string secret_error_text(const SecretError& e, bool writing) {
  if (e.kind == SecretError::Kind::Unavailable) {
    return fmt::format("the system keyring isn't available: {}", e.message);
  }
  if (writing) return fmt::format("couldn't save to the system keyring: {}", e.message);
  return fmt::format("couldn't read from the system keyring: {}", e.message);
}

// Whole-file write in place: created or truncated, no temporary file.
std::expected<void, std::string> write_whole_file(const std::filesystem::path& path, const std::string& data) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      // A signal interrupted the call before any byte was written, so the same range is tried
      // again.
      if (errno == EINTR) continue;
      // Saved first, because `close` may overwrite `errno`.
      int err = errno;
      ::close(fd);
      return std::unexpected(std::string(std::strerror(err)));
    }
    // A write may take fewer bytes than asked; the loop carries on from there.
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only at close, so this result counts as well.
  if (::close(fd) != 0) return std::unexpected(std::string(std::strerror(errno)));
  return {};
}

}  // namespace

// Unset values are written as null, which `parse_config` reads back as absent.
std::string config_text(const Config& config) {
  json::OrderedJson out = json::OrderedJson::object();
  out["server_url"] = opt_text(config.server_url);
  out["user_id"] = opt_text(config.user_id);
  return out.dump(2, ' ', false, json::OrderedJson::error_handler_t::replace);
}

// All or nothing: in {"server_url": "x", "user_id": 5} the number voids the address too, and an
// empty config comes back.
Config parse_config(std::string_view text) {
  auto parsed = json::parse_strict(text);
  if (!parsed || !parsed->is_object()) return {};
  Config config;
  if (!read_config_value(*parsed, "server_url", config.server_url)) return {};
  if (!read_config_value(*parsed, "user_id", config.user_id)) return {};
  return config;
}

// Keeps ASCII letters, digits and hyphens, so no slash or dot reaches the file name: "a/b_1"
// becomes "ab1". Different ids can reduce to the same text, and one with no such characters gives
// an empty string.
std::string reduced_user_id(std::string_view user_id) {
  std::string out;
  for (char c : user_id) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (keep) out.push_back(c);
  }
  return out;
}

AppState::AppState(std::filesystem::path data_dir, std::shared_ptr<vek_platform::SecretStore> secrets)
    : data_dir_(std::move(data_dir)), secrets_(std::move(secrets)) {}

std::string AppState::server_url() const {
  if (auto session = live()) return session->server_url;
  if (auto url = read_config().server_url) return *url;
  return VEK_DEFAULT_SERVER_URL;
}

// A missing, unreadable or malformed file gives an empty config, so callers can't tell these cases
// apart.
Config AppState::read_config() const {
  std::ifstream in(data_dir_ / kConfigFile, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return {};
  return parse_config(text.str());
}

std::expected<void, std::string> AppState::write_config(const Config& config) const {
  auto done = write_whole_file(data_dir_ / kConfigFile, config_text(config));
  if (!done) return std::unexpected(fmt::format("couldn't save settings: {}", done.error()));
  return {};
}

// The token goes first: if the keyring refuses it, config.json still names whoever it named
// before. The live session is not touched here.
std::expected<void, std::string> AppState::persist_sign_in(const std::string& server_url, const std::string& user_id,
                                                           const std::string& token) {
  if (auto stored = secret_set("token:" + user_id, token); !stored) return stored;
  return write_config(Config{server_url, user_id});
}

std::expected<void, std::string> AppState::forget_sign_in() {
  if (auto session = live()) {
    // Signing out must work with a broken keyring; the token entry is only tidied.
    (void)secrets_->remove(VEK_BUNDLE_ID, "token:" + session->user.id);
  }
  // Only the user id is cleared, so the server address is still there for the next sign-in.
  Config config = read_config();
  config.user_id.reset();
  // On failure the session stays live and the caller gets the error, so the app doesn't look
  // signed out while config.json still names the user.
  if (auto written = write_config(config); !written) return written;
  set_live(std::nullopt);
  return {};
}

// Returns a copy; later changes to the session don't show in it.
std::optional<Live> AppState::live() const {
  vek_core::MutexLock lock(live_mutex_);
  return live_;
}

void AppState::set_live(std::optional<Live> live) {
  std::optional<Live> old;
  {
    vek_core::MutexLock lock(live_mutex_);
    old = std::exchange(live_, std::move(live));
  }
  // Runs after the swap, so whoever reacts to a new version finds the new session in place.
  catalog_versions_.bump_all();
  // The old session (and maybe its connection) is released outside the lock.
}

// The change runs with the session mutex held, so keep it short. Nothing happens when signed out,
// and unlike `set_live` this doesn't bump the catalog versions.
void AppState::update_live(const std::function<void(Live&)>& change) {
  vek_core::MutexLock lock(live_mutex_);
  if (live_) change(*live_);
}

void AppState::set_sync_tx(channel::WakeSender tx) {
  std::lock_guard lock(sync_tx_mutex_);
  sync_tx_ = std::move(tx);
}

void AppState::set_backup_tx(channel::WakeSender tx) {
  std::lock_guard lock(backup_tx_mutex_);
  backup_tx_ = std::move(tx);
}

// Does nothing until a sender has been set.
void AppState::kick_sync() {
  std::lock_guard lock(sync_tx_mutex_);
  if (sync_tx_) (void)sync_tx_->send();
}

void AppState::kick_backup() {
  std::lock_guard lock(backup_tx_mutex_);
  if (backup_tx_) (void)backup_tx_->send();
}

// The lock lasts as long as the caller keeps the returned object; ignoring the result releases it
// at once.
std::unique_lock<std::mutex> AppState::lock_sync_run() { return std::unique_lock(sync_lock_); }

// A reader keeps its job alive through the shared pointer even after a newer one replaces it.
std::shared_ptr<const print::PrintPreviewJob> AppState::print_job() const {
  std::lock_guard lock(print_job_mutex_);
  return print_job_;
}

void AppState::set_print_job(std::shared_ptr<const print::PrintPreviewJob> job) {
  std::lock_guard lock(print_job_mutex_);
  print_job_ = std::move(job);
}

// Three outcomes: an error when the keyring failed, an empty optional when it has no such entry,
// otherwise the value.
std::expected<std::optional<std::string>, std::string> AppState::secret_get(std::string_view account) const {
  auto got = secrets_->get(VEK_BUNDLE_ID, account);
  if (!got) return std::unexpected(secret_error_text(got.error(), false));
  return std::move(*got);
}

std::expected<void, std::string> AppState::secret_set(std::string_view account, std::string_view value) const {
  auto done = secrets_->set(VEK_BUNDLE_ID, account, value);
  if (!done) return std::unexpected(secret_error_text(done.error(), true));
  return {};
}

std::filesystem::path AppState::db_path(std::string_view user_id) const {
  return data_dir_ / ("vek-" + reduced_user_id(user_id) + ".db");
}

std::expected<db::SharedDb, std::string> AppState::open_db(std::string_view user_id) const {
  // Two overlapping first sign-ins (or two ids naming one file) must not each make a
  // key: the keyring would end up holding one that does not open the file. Opens are
  // rare, so one lock for the process covers the key step and the file's creation.
  static std::mutex open_mutex;
  std::lock_guard lock(open_mutex);

  std::filesystem::path path = db_path(user_id);
  // The account uses the full id but the file name the reduced one. "u_1" and "u1" both name
  // vek-u1.db, yet have separate keys; once one has made the file, the other finds no key and gets
  // the error below.
  std::string account = "dbkey:" + std::string(user_id);
  auto stored = secret_get(account);
  if (!stored) return std::unexpected(stored.error());
  std::string key;
  if (*stored) {
    key = std::move(**stored);
  } else {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      // Never make a new key for an existing file: that would orphan its data.
      return std::unexpected(fmt::format(
          "The local data at {} can't be unlocked: its key is missing from this computer's keyring.", path.string()));
    }
    // The key goes into the keyring before anything exists on disk.
    std::string made = db::new_key_hex();
    if (auto saved = secret_set(account, made); !saved) return std::unexpected(saved.error());
    OPENSSL_cleanse(made.data(), made.size());
    // Use what the keyring holds now: another process may have stored its key meanwhile.
    auto reread = secret_get(account);
    if (!reread) return std::unexpected(reread.error());
    // A file made with a key the keyring didn't keep could not be opened again, so stop before
    // creating it.
    if (!*reread) {
      return std::unexpected(std::string("couldn't save to the system keyring: the new key didn't read back"));
    }
    key = std::move(**reread);
  }
  auto conn = db::open(path, key);
  // Wiped before the result is checked, so the key is cleared from this buffer whether or not the
  // open succeeded.
  OPENSSL_cleanse(key.data(), key.size());
  if (!conn) return std::unexpected(conn.error().text());
  return std::make_shared<db::SharedConnection>(std::move(*conn));
}

}  // namespace vek_desktop_lib::state
