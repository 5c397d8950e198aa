/*
 * Carries out the updater commands: check fetches a manifest, download fetches a package into
 * memory and verifies it, and install verifies it again and puts it in place. The steps pass
 * results on through found_, downloaded_update_ and downloaded_, guarded by mu_, so a check must
 * come before a download and a download before an install. handle() only queues the work, whose
 * blocking part runs on the runtime's blocking pool. stop() raises stopping_, which curl's
 * progress callback polls to end a transfer.
 */
#include "vek_platform/updater.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fmt/core.h>

#include "child_process.h"
#include "vek_platform/logging.h"

namespace vek_platform {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

namespace {

constexpr const char* kProgressEvent = "updater:progress";
constexpr size_t kManifestLimit = 1 << 20;
// Progress is reported in steps of at least this many bytes, so a large
// download does not flood the page with events.
constexpr size_t kProgressStep = 64 * 1024;

// curl may leave the detail buffer empty on failure, so the generic text for the code stands in.
std::string network_error(CURLcode rc, const char* buffer) {
  return fmt::format("network error: {}", buffer[0] != '\0' ? buffer : curl_easy_strerror(rc));
}

// One GET with TLS verification, following https redirects. `on_data` sees every
// piece of a 2xx answer's body as it arrives.
struct Fetch {
  std::string url;
  std::string user_agent;
  size_t limit = 0;  // 0: no limit
  bool whole_transfer_timeout = true;
  std::function<void(std::string_view, curl_off_t content_length)> on_data;
  const std::atomic<bool>* stop = nullptr;  // set: the transfer ends
};

// A nonzero return makes curl abort the transfer.
int on_xfer(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* stop = static_cast<const std::atomic<bool>*>(user);
  return stop != nullptr && stop->load() ? 1 : 0;
}

struct FetchState {
  const Fetch* fetch;
  CURL* curl;
  std::string body;
  bool too_big = false;
};

// Returning less than the bytes offered makes curl stop with a write error; too_big tells
// http_get() why.
size_t on_write(char* data, size_t size, size_t count, void* user) {
  auto* st = static_cast<FetchState*>(user);
  const size_t n = size * count;
  // Tested before appending, so the body never grows past the limit. A body of exactly the limit
  // is accepted.
  if (st->fetch->limit != 0 && st->body.size() + n > st->fetch->limit) {
    st->too_big = true;
    return 0;
  }
  long status = 0;
  curl_easy_getinfo(st->curl, CURLINFO_RESPONSE_CODE, &status);
  if (st->fetch->on_data && status >= 200 && status < 300) {
    // Stays -1 when the server announces no length.
    curl_off_t length = -1;
    curl_easy_getinfo(st->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    st->fetch->on_data(std::string_view(data, n), length);
  }
  st->body.append(data, n);
  return n;
}

std::expected<std::string, std::string> http_get(const Fetch& fetch, curl_off_t* content_length) {
  // A static is initialised once even when threads race here. Its result is remembered, so a
  // failed start is not retried.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ready) return std::unexpected(std::string("network error: the HTTP client could not start"));
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return std::unexpected(std::string("network error: the HTTP client could not start"));
  FetchState st{&fetch, curl, {}, false};
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, fetch.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  // The first request may use http, but redirects may only lead to https.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Keeps curl from using signals for timeouts, which would be unsuitable on worker threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
  if (fetch.whole_transfer_timeout) {
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 60000L);
  } else {
    // A large download may take long; one that stalls for a minute has failed.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  }
  curl_easy_setopt(curl, CURLOPT_USERAGENT, fetch.user_agent.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &st);
  if (fetch.stop != nullptr) {
    // Progress callbacks are off by default; without this line on_xfer would not be called and
    // `stop` would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &on_xfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, fetch.stop);
  }
  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  // The transfer's details must be read before the handle is cleaned up.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (content_length != nullptr) curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, content_length);
  curl_easy_cleanup(curl);
  // Comes before the result code, which would show only a write error for an oversized body.
  if (st.too_big) return std::unexpected(std::string("invalid update manifest: it is too large"));
  if (rc != CURLE_OK) return std::unexpected(network_error(rc, error));
  if (status < 200 || status >= 300) return std::unexpected(fmt::format("update server answered HTTP {}", status));
  // The body is a member of `st`, so without the move it would be copied.
  return std::move(st.body);
}

std::string errno_text() { return std::strerror(errno); }

// write() may take only part of the data, so the loop continues with what is left and retries
// after an interrupting signal.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

InstallKind install_kind(const fs::path& executable) {
  // Normalised as text first, so "/opt/../home/a" counts as a user install.
  const std::string p = executable.lexically_normal().string();
  return (p.starts_with("/usr/") || p.starts_with("/opt/")) ? InstallKind::system : InstallKind::user;
}

// Writes the new content beside the target and renames it over the old file. Others see either the
// old file or the complete new one, and a running program keeps its old file open. The temporary
// file must share the folder because a rename cannot cross file systems.
std::expected<void, std::string> replace_file(const fs::path& target, std::string_view bytes) {
  auto fail = [&](const std::string& why) {
    return std::unexpected(fmt::format("couldn't replace {}: {}", target.string(), why));
  };
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::string temp = (dir / ("." + target.filename().string() + ".update-XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(errno_text());
  struct stat st {};
  // mkstemp creates the file for its owner only, so the target's permission bits are carried over;
  // a target that does not exist yet gets 0755.
  mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0755;
  // The data is synced before the rename, so a crash should not leave the final name on
  // half-written content.
  if (!write_all(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
    // Taken before close() and unlink(), which may overwrite errno.
    std::string why = errno_text();
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(why);
  }
  ::close(fd);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    std::string why = errno_text();
    ::unlink(temp.c_str());
    return fail(why);
  }
  // The rename itself reaches the disk with the folder.
  if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

UpdaterService::UpdaterService() : UpdaterService(Options{}) {}

UpdaterService::UpdaterService(Options options) : options_(std::move(options)) {}

void UpdaterService::start(Application& app) {
  settings_ = app.context().updater;
  current_version_ = app.context().version;
  user_agent_ = fmt::format("{}/{}", app.context().name, app.context().version);
  identifier_ = app.context().identifier;
}

void UpdaterService::stop(Application&) { stopping_ = true; }

fs::path UpdaterService::executable() const {
  if (options_.executable) return *options_.executable;
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

// A program under /usr or /opt asks for its own package: with platform "x" the key becomes
// "x-deb".
std::string UpdaterService::platform_key() const {
  return install_kind(executable()) == InstallKind::system ? options_.platform + "-deb" : options_.platform;
}

bool UpdaterService::handle(Application& app, std::string_view op, Invoke& call) {
  enum class Op { check, download, install, both };
  Op which;
  if (op == "updater:check") {
    which = Op::check;
  } else if (op == "updater:download") {
    which = Op::download;
  } else if (op == "updater:install") {
    which = Op::install;
  } else if (op == "updater:download_and_install") {
    which = Op::both;
  } else {
    return false;
  }
  // The call moves into the task and is answered from there. `this` and `app` are captured without
  // ownership, so both must outlive the task.
  app.runtime().spawn([this, &app, which, call = std::move(call)]() mutable {
    Reply reply = std::unexpected(std::string());
    auto ran = app.runtime().run_blocking([&] {
      if (which == Op::check) {
        reply = check(app);
        return;
      }
      std::expected<void, std::string> done;
      if (which == Op::download || which == Op::both) done = download(app, call.window());
      // `done` starts out as success, so a plain install gets through, while the combined command
      // installs only after a good download.
      if (done && (which == Op::install || which == Op::both)) done = install();
      reply = done ? Reply(OJson(nullptr)) : Reply(std::unexpected(done.error()));
    });
    if (!ran) reply = std::unexpected(fmt::format("internal error: {}", ran.error()));
    if (!reply) log_target("updater")->warn("{}: {}", call.command(), reply.error());
    std::move(call).answer(std::move(reply));
  });
  return true;
}

std::expected<OJson, std::string> UpdaterService::check(Application&) {
  if (settings_.endpoints.empty()) return std::unexpected(std::string("no update address is configured"));
  std::string last_error;
  // Endpoints are tried in order, and a refused address or failed fetch moves on to the next. The
  // first manifest that arrives settles the answer, even if it is invalid. If none arrives, the
  // caller sees the last endpoint's error.
  for (const std::string& endpoint : settings_.endpoints) {
    if (!update_address_allowed(endpoint)) {
      last_error = fmt::format("update address not allowed: {}", endpoint);
      continue;
    }
    auto text = http_get(Fetch{endpoint, user_agent_, kManifestLimit, true, nullptr, &stopping_}, nullptr);
    if (!text) {
      last_error = text.error();
      continue;
    }
    auto update = read_manifest(*text, current_version_, platform_key());
    if (!update) return std::unexpected(update.error());
    std::lock_guard lock(mu_);
    // Also stored when empty, so a check that finds nothing newer withdraws an earlier offer.
    found_ = *update;
    if (!*update) return OJson(nullptr);
    const Update& u = **update;
    return OJson{{"version", u.version},
                 {"currentVersion", current_version_},
                 {"date", u.date ? OJson(*u.date) : OJson(nullptr)},
                 {"body", u.body ? OJson(*u.body) : OJson(nullptr)}};
  }
  return std::unexpected(last_error);
}

std::expected<void, std::string> UpdaterService::download(Application& app, const std::string& label) {
  Update update;
  {
    std::lock_guard lock(mu_);
    if (!found_) return std::unexpected(std::string("no update to download: check for updates first"));
    if (downloading_) return std::unexpected(std::string("an update download is already running"));
    downloading_ = true;
    // Copied, so a check running meanwhile cannot change the update being downloaded.
    update = *found_;
  }
  // Clears the flag on every way out from here on. The refusals above return before it exists, so
  // a rejected second download does not clear the flag of the first.
  struct Done {
    UpdaterService* self;
    ~Done() {
      std::lock_guard lock(self->mu_);
      self->downloading_ = false;
    }
  } done{this};

  if (!update_address_allowed(update.url)) return std::unexpected(fmt::format("update address not allowed: {}", update.url));
  bool started = false;
  size_t pending = 0;
  auto send_started = [&](curl_off_t length) {
    started = true;
    app.emit_to(label, kProgressEvent,
                OJson{{"event", "Started"}, {"data", {{"contentLength", length >= 0 ? OJson(length) : OJson(nullptr)}}}});
  };
  auto send_progress = [&] {
    if (pending == 0) return;
    app.emit_to(label, kProgressEvent, OJson{{"event", "Progress"}, {"data", {{"chunkLength", pending}}}});
    pending = 0;
  };
  // No size limit and no total timeout, since packages may be large; only a stalled transfer is
  // given up.
  Fetch fetch{update.url, user_agent_, 0, false,
              [&](std::string_view piece, curl_off_t length) {
                if (!started) send_started(length);
                pending += piece.size();
                // With 16 KiB pieces, every fourth one reaches 65536 bytes and sends an event.
                if (pending >= kProgressStep) send_progress();
              },
              &stopping_};
  curl_off_t length = -1;
  auto bytes = http_get(fetch, &length);
  if (!bytes) return std::unexpected(bytes.error());
  // An empty body never reaches the callback, so the page gets its Started event here.
  if (!started) send_started(length);
  // Sends the remainder that stayed below one step. The Finished event that follows marks the end
  // of the transfer, not a passed signature check.
  send_progress();
  app.emit_to(label, kProgressEvent, OJson{{"event", "Finished"}});

  if (auto ok = check_signature(settings_.pubkey, update.signature, *bytes); !ok) return std::unexpected(ok.error());
  // Declared after `done` and so released before it; the other way round, the guard's destructor
  // would wait for a mutex this thread still holds.
  std::lock_guard lock(mu_);
  downloaded_update_ = update;
  downloaded_ = std::move(*bytes);
  return {};
}

std::expected<void, std::string> UpdaterService::install() {
  Update update;
  std::string bytes;
  {
    std::lock_guard lock(mu_);
    if (!downloaded_update_) return std::unexpected(std::string("no downloaded update to install"));
    update = *downloaded_update_;
    // Copied so that mu_ is not held during the install, which may wait for the user.
    bytes = downloaded_;
  }
  // Checked again right before anything changes on disk.
  if (auto ok = check_signature(settings_.pubkey, update.signature, bytes); !ok) return std::unexpected(ok.error());
  const fs::path target = executable();
  std::expected<void, std::string> installed =
      install_kind(target) == InstallKind::system ? install_deb(bytes) : replace_file(target, bytes);
  if (!installed) return installed;
  log_target("updater")->info("installed version {}", update.version);
  std::lock_guard lock(mu_);
  // Cleared only after success, so a failed install can be tried again without another download.
  downloaded_update_.reset();
  downloaded_.clear();
  return {};
}

std::expected<void, std::string> UpdaterService::install_deb(const std::string& bytes) {
  // A private folder, so no other user can swap the package before dpkg reads it.
  std::string dir = (fs::temp_directory_path() / (identifier_ + "-update-XXXXXX")).string();
  // mkdtemp fills in the X's in place and creates the folder for this user only.
  if (::mkdtemp(dir.data()) == nullptr) return std::unexpected(fmt::format("couldn't store the update: {}", errno_text()));
  const fs::path package = fs::path(dir) / "update.deb";
  auto cleanup = [&] {
    // The error code keeps a failed removal from throwing and hiding the install's result.
    std::error_code ec;
    fs::remove_all(dir, ec);
  };
  {
    int fd = ::open(package.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
    // Read before close() can change errno; it is used only when a step failed.
    std::string why = errno_text();
    if (fd >= 0) ::close(fd);
    if (!ok) {
      cleanup();
      return std::unexpected(fmt::format("couldn't store the update: {}", why));
    }
  }
  std::vector<std::string> argv = options_.privileged_install;
  argv.push_back(package.string());
  auto pid = spawn::start(argv);
  if (!pid) {
    cleanup();
    return std::unexpected(fmt::format("pkexec could not be started: {}", pid.error()));
  }
  // Waits for the installer to exit before the cleanup, because the package must stay on disk
  // while it is read.
  int status = spawn::wait_exit(*pid);
  cleanup();
  if (status == 0) return {};
  // pkexec's own answers when the password prompt was dismissed or refused.
  if (status == 126 || status == 127) {
    return std::unexpected(std::string("pkexec dpkg -i refused: administrator permission was not given"));
  }
  return std::unexpected(fmt::format("dpkg -i failed with status {}", status));
}

}  // namespace vek_platform
