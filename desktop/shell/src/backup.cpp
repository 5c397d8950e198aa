// The backup thread, the live backup and where backups are kept.
#include "vek_desktop_lib/backup.h"

#include <pthread.h>

#include <chrono>
#include <thread>
#include <utility>

#include <fmt/core.h>
#include <spdlog/spdlog.h>

#include "backup_internal.h"
#include "vek_core/core.h"
#include "vek_core/filing.h"
#include "vek_desktop_lib/filing.h"

namespace vek_desktop_lib::backup {
namespace fs = std::filesystem;
namespace core_backup = vek_core::backup;

namespace {

// The clone is made once, on first use, and shares the sinks the default logger has at that
// moment.
spdlog::logger& log() {
  static std::shared_ptr<spdlog::logger> logger = spdlog::default_logger()->clone("vek_desktop_lib::backup");
  return *logger;
}

}  // namespace

fs::path backup_dir(const state::AppState& state) { return state.data_dir() / "sql_backups"; }

std::string live_file_name(const state::AppState& state, const BackupMeta& meta) {
  return fmt::format("vek-{}-live.sql", core_backup::backup_slug(backup_dir(state), meta));
}

// Signed out, only the version and time are set; signed in without a business, the business fields
// keep their defaults.
BackupMeta build_backup_meta(const state::AppState& state) {
  BackupMeta meta;
  meta.app_version = VEK_APP_VERSION;
  meta.exported_at = vek_core::now_utc();
  if (auto live = state.live()) {
    meta.user_id = live->user.id;
    meta.user_email = live->user.email;
    if (live->business) {
      meta.business_id = live->business->id;
      meta.business_name = live->business->name;
      meta.base_currency = live->business->base_currency;
    }
  }
  return meta;
}

// Gives nothing when auto-save is off. With root /Docs, grouping on and a name that sanitizes to
// "Acme" the result is /Docs/Acme/SQL Backups; a name that sanitizes to nothing uses the root
// itself.
std::optional<fs::path> mirror_sql_dir(const state::AppState& state, const std::optional<std::string>& business_name) {
  const auto settings = filing::read_settings(state);
  if (!settings.auto_save) return std::nullopt;
  fs::path dir = vek_core::filing::resolve_root(settings, filing::default_docs_dir(state));
  if (business_name && settings.group_by_business) {
    std::string segment = vek_core::filing::sanitize_segment(*business_name);
    if (!segment.empty()) dir /= segment;
  }
  return dir / "SQL Backups";
}

std::expected<BackupStatus, std::string> run_live_backup(AppHandle& app, const state::AppState& state) {
  auto live = state.live();
  if (!live) return std::unexpected(std::string(kSignInFirst));
  const BackupMeta meta = build_backup_meta(state);
  const auto mirror = mirror_sql_dir(state, meta.business_name);
  std::expected<BackupStatus, std::string> st;
  {
    // The header facts and mirror folder are worked out before this lock, and the emit comes after
    // it, so other users of the connection wait only for the write.
    auto conn = live->db->lock();
    st = core_backup::write_live_backup(*conn, backup_dir(state), mirror, meta);
  }
  if (st) (void)app.emit_all("vek:sql-backup", core_backup::to_json(*st));
  return st;
}

void run_backup_loop(AppHandle& app, channel::WakeReceiver rx, std::chrono::milliseconds pause) {
  using Got = channel::WakeReceiver::Got;
  while (rx.recv() != Got::Closed) {
    std::this_thread::sleep_for(pause);
    // Draining after the pause folds a burst into one run: five wake-ups during the pause give one
    // backup. One that arrives after the drain stays pending and starts another round, so a change
    // made during the write is not missed.
    rx.drain();
    auto state = app.state();
    // A wake-up with nobody signed in is used up without a warning.
    if (!state || !state->live()) continue;
    auto st = run_live_backup(app, *state);
    if (!st) log().warn("live sql backup: {}", st.error());
  }
}

void start_backup_loop(AppHandle& app) {
  auto state = app.state();
  if (!state) {
    spdlog::critical("spawn sql backup thread: the application state is not registered");
    std::abort();
  }
  auto [tx, rx] = channel::wake_channel();
  // The sender goes into the state before the thread starts; a wake-up sent in between stays
  // counted until the first recv.
  state->set_backup_tx(std::move(tx));
  try {
    // `app` is captured by reference and the thread is detached, so `app` must live as long as the
    // loop runs.
    std::thread thread([&app, rx = std::move(rx)]() mutable {
      pthread_setname_np(pthread_self(), "vek-sql-backup");
      run_backup_loop(app, std::move(rx));
    });
    thread.detach();
  } catch (const std::system_error& e) {
    spdlog::critical("spawn sql backup thread: {}", e.what());
    std::abort();
  }
}

}  // namespace vek_desktop_lib::backup
