/*
 * Routes a page's call to the handler registered for its command and sends back the answer. A
 * fixed catalog says for each command how it runs and what follows it, while the command table
 * holds the handlers; dispatch takes a call only when both know the name. Handlers run directly or
 * on a runtime task, and thrown exceptions become error answers. The helpers at the end are the
 * steps handlers build on: blocking work, then session, then business, then the locked database.
 */
#include "vek_desktop_lib/dispatcher.h"

#include <array>
#include <exception>
#include <limits>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "after_effects.h"

namespace vek_desktop_lib {

namespace {

// These sets are only data: a task hands its command's set to `after_effects` together with
// whether the command succeeded.
constexpr Effects kNone{};
constexpr Effects kAll{.wake_sync = true, .wake_backup = true, .announce = true};
constexpr Effects kSyncAnnounce{.wake_sync = true, .announce = true};
constexpr Effects kBackup{.wake_backup = true};
constexpr Effects kAnnounce{.announce = true};
constexpr Effects kAnnounceAlways{.announce = true, .announce_always = true};

constexpr Runs kTask = Runs::task;
constexpr Runs kAtOnce = Runs::at_once;

// The commands that wake threads or emit from inside their own work are listed
// with no after-effects here.
constexpr std::array<CommandInfo, 57> kCatalog{{
    {"app_info", kAtOnce, kNone},
    {"device_setting_get", kTask, kNone},
    {"device_setting_set", kTask, kNone},
    {"lock_unlock", kTask, kNone},
    {"lock_set_pin", kTask, kNone},
    {"lock_has_pin", kTask, kNone},
    {"products", kTask, kNone},
    {"customers", kTask, kNone},
    {"money_locations", kTask, kNone},
    {"sale", kTask, kNone},
    {"charge", kTask, kAll},
    {"recent_sales", kTask, kNone},
    {"pending_money", kTask, kNone},
    {"holds", kTask, kNone},
    {"hold_save", kTask, kBackup},
    {"hold_take", kTask, kBackup},
    {"sale_return", kTask, kAll},
    {"cash_rounding", kTask, kNone},
    {"session", kTask, kNone},
    {"sign_in", kTask, kAll},
    {"sign_out", kTask, kAnnounce},
    {"businesses", kTask, kNone},
    {"switch_business", kTask, kAll},
    {"web_session", kTask, kNone},
    {"sync_now", kTask, kAnnounceAlways},
    {"outbox_pending", kTask, kNone},
    {"outbox_enqueue", kTask, kAll},
    {"outbox_retry", kTask, kSyncAnnounce},
    {"sync_log", kTask, kNone},
    {"print_receipt", kTask, kNone},
    {"print_docket", kTask, kNone},
    {"print_test_page", kTask, kNone},
    {"open_drawer", kTask, kNone},
    {"list_printers", kTask, kNone},
    {"open_print_preview", kTask, kNone},
    {"get_print_job", kAtOnce, kNone},
    {"print_webview", kAtOnce, kNone},
    {"print_sale", kTask, kNone},
    {"print_shift_report", kTask, kNone},
    {"backup_export_sql", kTask, kNone},
    {"backup_import_sql", kTask, kNone},
    {"backup_run_now", kTask, kNone},
    {"backup_status", kTask, kNone},
    {"local_apply_mutation", kTask, kNone},
    {"local_cache_snapshot", kTask, kNone},
    {"local_remap_id", kTask, kNone},
    {"local_queue_drained", kTask, kNone},
    {"legacy_inspect", kTask, kNone},
    {"legacy_import", kTask, kAll},
    {"filing_status", kTask, kNone},
    {"filing_ensure_folders", kTask, kNone},
    {"filing_save_settings", kTask, kNone},
    {"filing_save_document", kTask, kNone},
    {"filing_write_explicit", kTask, kNone},
    {"filing_open_path", kTask, kNone},
    {"capture_workspace_screenshot", kTask, kNone},
    {"finish_screenshot_tour", kTask, kNone},
}};

// Runs a handler, turning anything it throws into the worker-failure text.
CommandResult run_handler(const Handler& handler, AppHandle& app, const Args& args) {
  // An exception becomes an ordinary error result, so the call is still answered and the page
  // isn't left waiting.
  try {
    return handler(app, args);
  } catch (const std::exception& e) {
    return std::unexpected(fmt::format("internal error: {}", e.what()));
  } catch (...) {
    return std::unexpected(std::string("internal error: the command failed"));
  }
}

}  // namespace

std::span<const CommandInfo> command_catalog() {
  return kCatalog;
}

// The pointer leads into the static catalog, so it stays valid for the life of the program. Null
// means the name is unknown.
const CommandInfo* find_command(std::string_view name) {
  for (const auto& info : kCatalog) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// ---- CommandTable -----------------------------------------------------------

bool CommandTable::add(std::string_view name, Handler handler) {
  // An empty handler is refused just like an unknown name, so what `find` returns can be called.
  if (find_command(name) == nullptr || !handler) {
    spdlog::error("dispatcher: refused a handler for unknown command {}", name);
    return false;
  }
  // emplace doesn't overwrite: on a second registration the first handler stays, and false is
  // returned.
  auto [it, added] = handlers_.emplace(std::string(name), std::move(handler));
  if (!added) spdlog::error("dispatcher: command {} registered twice", name);
  return added;
}

// The pointer is good only as long as the table is, which is why a running task holds the table as
// well as the handler.
const Handler* CommandTable::find(std::string_view name) const {
  auto it = handlers_.find(name);
  return it == handlers_.end() ? nullptr : &it->second;
}

// ---- Dispatcher -------------------------------------------------------------

Dispatcher::Dispatcher(AppHandle& app, CommandTable table)
    : app_(app), table_(std::make_shared<const CommandTable>(std::move(table))) {}

// False means the call was not taken: it is neither moved nor answered, and the caller still has
// it. True means it was answered or a task now owns it.
bool Dispatcher::dispatch(vek_platform::Invoke& call) {
  const CommandInfo* info = find_command(call.command());
  if (info == nullptr) return false;
  const Handler* handler = table_->find(info->name);
  if (handler == nullptr) return false;

  if (info->runs == Runs::at_once) {
    // Runs on the calling thread, so such a handler must be short. No after-effects are run on
    // this path; the commands listed as at once have none.
    Args args(call.command(), call.args(), call.window());
    std::move(call).answer(run_handler(*handler, app_, args));
    return true;
  }

  // The task keeps the table alive, so a dispatcher that goes first does not
  // pull the handler away from a running task.
  app_.runtime().spawn([&app = app_, table = table_, handler, effects = info->effects,
                        call = std::move(call)]() mutable {
    // Read from the task's own `call`, which was moved in, so nothing here refers to the caller's
    // object.
    Args args(call.command(), call.args(), call.window());
    CommandResult result = run_handler(*handler, app, args);
    // The after-effects come before the answer, and get the outcome as a flag because the result
    // is moved away on the next step.
    after_effects(app, effects, result.has_value());
    std::move(call).answer(std::move(result));
  });
  return true;
}

// ---- blocking ---------------------------------------------------------------

CommandResult blocking(AppHandle& app, std::function<CommandResult(AppHandle&)> work) {
  // Runs work through the runtime's blocking call and hands its result back. Two kinds of failure
  // stay apart: an error from `work` is returned as it is, while a failure to run it gets the
  // "internal error" prefix. The starting value is only a placeholder that `work` overwrites.
  CommandResult result = std::unexpected(std::string());
  auto ran = app.runtime().run_blocking([&] { result = work(app); });
  if (!ran) return std::unexpected(fmt::format("internal error: {}", ran.error()));
  return result;
}

}  // namespace vek_desktop_lib

namespace vek_desktop_lib {

// ---- session and database -----------------------------------------------------

std::expected<state::Live, std::string> require_session(AppHandle& app) {
  AppStatePtr state = app.state();
  if (!state) return std::unexpected(std::string("You're signed out."));
  return require_session(*state);
}

// Returns a copy of the session, so a handler keeps the same one for its whole run. A session
// without a database counts as signed out, which is what lets `with_db` use `live.db` unchecked.
std::expected<state::Live, std::string> require_session(const state::AppState& state) {
  std::optional<state::Live> live = state.live();
  if (!live || !live->db) return std::unexpected(std::string("You're signed out."));
  return std::move(*live);
}

// Call after `require_session`: it needs the session and only checks that a business is picked.
std::expected<vek_core::api::ActiveBusiness, std::string> require_business(const state::Live& live) {
  if (!live.business) return std::unexpected(std::string("Pick a business first."));
  return *live.business;
}

// The lock is held until `work` returns. Slow steps belong between two calls, as `sale_return`
// does with its server request.
CommandResult with_db(const state::Live& live, const std::function<CommandResult(vek_core::db::Connection&)>& work) {
  auto conn = live.db->lock();
  return work(*conn);
}

}  // namespace vek_desktop_lib
