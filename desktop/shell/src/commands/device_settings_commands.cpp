/*
 * Reads and writes single device settings, each a JSON value under a text key in the session's
 * database. Both commands read their arguments before the worker starts, then need a live session
 * and touch the database only under its lock. A write first goes through a check that concerns the
 * printer setting alone, so values under other keys are passed on as given.
 */
#include "vek_desktop_lib/commands/device_settings_commands.h"

#include <fmt/format.h>

#include "vek_core/db.h"
#include "vek_core/print/printer_settings.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::commands {

namespace {

CommandResult device_setting_get(AppHandle& app, const Args& args) {
  auto key = args.text("key");
  if (!key) return std::unexpected(key.error());
  return blocking(app, [key = *key](AppHandle& app) -> CommandResult {
    auto live = require_session(app);
    if (!live) return std::unexpected(live.error());
    return with_db(*live, [&](vek_core::db::Connection& conn) -> CommandResult {
      auto value = vek_core::db::get_device_setting(conn, key);
      if (!value) return std::unexpected(value.error().text());
      return OrderedJson(*value);
    });
  });
}

// Printing drops a printer setting it cannot read and falls back to the print
// window, so such a value is refused here rather than stored. Null clears it.
std::expected<void, std::string> check_value(const std::string& key, const vek_core::json::Json& value) {
  // Another key passes whatever its value: a malformed printer record stored under "printer2"
  // would not be refused.
  if (key != "printer" || value.is_null()) return {};
  auto read = vek_core::print::read_printer_settings(value);
  if (!read) return std::unexpected(fmt::format("The printer setting wasn't saved: {}", read.error()));
  return {};
}

CommandResult device_setting_set(AppHandle& app, const Args& args) {
  auto key = args.text("key");
  if (!key) return std::unexpected(key.error());
  auto value = args.value("value");
  if (!value) return std::unexpected(value.error());
  return blocking(app, [key = *key, value = std::move(*value)](AppHandle& app) -> CommandResult {
    auto live = require_session(app);
    if (!live) return std::unexpected(live.error());
    // Checked after the session, so a signed-out caller hears about that first, and before the
    // lock, so reading the value does not hold up the database.
    if (auto usable = check_value(key, value); !usable) return std::unexpected(usable.error());
    return with_db(*live, [&](vek_core::db::Connection& conn) -> CommandResult {
      auto written = vek_core::db::set_device_setting(conn, key, value);
      if (!written) return std::unexpected(written.error().text());
      return null_result();
    });
  });
}

}  // namespace

void register_device_settings_commands(CommandTable& table) {
  table.add("device_setting_get", device_setting_get);
  table.add("device_setting_set", device_setting_set);
}

}  // namespace vek_desktop_lib::commands
