#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/api_records.h"
#include "vek_core/db.h"
#include "vek_core/json.h"
#include "vek_desktop_lib/app_handle.h"
#include "vek_desktop_lib/state.h"
#include "vek_platform/invoke.h"

// The command dispatcher: the table of the application's named commands, how a
// handler reads its arguments, and the pipeline every command follows.
namespace vek_desktop_lib {

using vek_core::json::Json;
using vek_core::json::OrderedJson;

// What a command's work yields: its JSON answer, or the one text the user reads.
using CommandResult = std::expected<OrderedJson, std::string>;

// The arguments of one call, read by their camelCase keys. A missing or null
// optional argument reads as none; unknown keys are ignored. Every getter
// answers the framework's "invalid args ..." text for a missing required
// argument or a value of the wrong type, so handlers read all arguments first.
class Args {
 public:
  // `object` is the call's argument value; anything but an object reads as {}.
  Args(std::string command, Json object, std::string window = "main");

  const std::string& command() const { return command_; }
  // Label of the calling window.
  const std::string& window() const { return window_; }

  std::expected<std::string, std::string> text(std::string_view key) const;
  std::expected<std::optional<std::string>, std::string> opt_text(std::string_view key) const;
  // A JSON integer that fits a signed 64-bit value.
  std::expected<int64_t, std::string> int64(std::string_view key) const;
  std::expected<std::optional<int64_t>, std::string> opt_int64(std::string_view key) const;
  // Any JSON number.
  std::expected<double, std::string> number(std::string_view key) const;
  std::expected<std::optional<double>, std::string> opt_number(std::string_view key) const;
  std::expected<bool, std::string> boolean(std::string_view key) const;
  std::expected<std::optional<bool>, std::string> opt_bool(std::string_view key) const;
  // A JSON list of integers 0 to 255.
  std::expected<std::vector<uint8_t>, std::string> bytes(std::string_view key) const;
  std::expected<std::optional<std::vector<uint8_t>>, std::string> opt_bytes(std::string_view key) const;
  // Any JSON value, null included, under a key that must be present.
  std::expected<Json, std::string> value(std::string_view key) const;
  // The value when present and not null; for records read by their own reader.
  std::optional<Json> opt_value(std::string_view key) const;

  // The framework's text for argument `key` refused for `reason`; handlers that
  // read a record themselves answer their reader's message through it.
  std::string invalid(std::string_view key, std::string_view reason) const;

 private:
  const Json* member(std::string_view key) const;
  std::string missing(std::string_view key) const;
  std::string wrong_type(std::string_view key, const Json& found, std::string_view expected) const;

  std::string command_;
  Json object_;
  std::string window_;
};

// A command's work: reads its arguments, does the work, answers.
using Handler = std::function<CommandResult(AppHandle& app, const Args& args)>;

// How a command runs: on the main thread inside the dispatcher, or as a task.
enum class Runs { at_once, task };

// What a task does after its work, in this order, before it answers.
struct Effects {
  bool wake_sync = false;
  bool wake_backup = false;
  bool announce = false;
  // Emit "session" even when the work failed.
  bool announce_always = false;
};

// One of the application's commands, as the dispatcher knows it.
struct CommandInfo {
  std::string_view name;
  Runs runs;
  Effects effects;
};

// All 57 commands in table order, with how they run and their after-effects.
std::span<const CommandInfo> command_catalog();
// The entry of `name` (exact bytes), or null.
const CommandInfo* find_command(std::string_view name);

// The handlers of the commands built so far. Each command area adds its own
// with `commands::register_<area>_commands(CommandTable&)`; see commands/registry.cpp.
class CommandTable {
 public:
  // Adds the handler of a command of the catalog. False, and nothing added, for
  // a name outside the catalog or one that already has a handler.
  bool add(std::string_view name, Handler handler);
  // The handler of `name`, or null when it has none.
  const Handler* find(std::string_view name) const;
  size_t size() const { return handlers_.size(); }

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

// Every command module's handlers (commands/registry.cpp).
CommandTable build_command_table();

// Routes the pages' calls to their handlers.
class Dispatcher {
 public:
  // `app` must outlive every task the dispatcher starts.
  Dispatcher(AppHandle& app, CommandTable table);

  // Main loop only. When `call` names a command with a handler, takes it
  // (moves it out) and answers it exactly once: at once, or later from a task.
  // Otherwise returns false and leaves `call` to the framework, which answers
  // "Command {} not found".
  bool dispatch(vek_platform::Invoke& call);

 private:
  AppHandle& app_;
  std::shared_ptr<const CommandTable> table_;
};

// Runs `work` on a blocking worker of the runtime and waits for it; call from a
// task, never from the main loop. A worker that fails to finish (it threw or
// was cancelled) gives "internal error: {}" with the failure's description.
CommandResult blocking(AppHandle& app, std::function<CommandResult(AppHandle&)> work);

// A copy of the signed-in session from the application state (its connection
// shared), or "You're signed out.". Takes the session lock only to copy.
std::expected<state::Live, std::string> require_session(AppHandle& app);
// The same from the application state itself.
std::expected<state::Live, std::string> require_session(const state::AppState& state);

// The session's active business, or "Pick a business first.".
std::expected<vek_core::api::ActiveBusiness, std::string> require_business(const state::Live& live);

// Runs `work` with the session's database locked for the work only. Never
// start a network call, file-system work or an event inside it.
CommandResult with_db(const state::Live& live, const std::function<CommandResult(vek_core::db::Connection&)>& work);

// The answer of a command without result.
inline OrderedJson null_result() { return OrderedJson(nullptr); }

}  // namespace vek_desktop_lib
