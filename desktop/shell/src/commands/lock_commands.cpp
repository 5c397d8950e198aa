// The three workspace-lock commands: whether a PIN is set, setting it, and
// unlocking with it under the throttle.
#include "vek_desktop_lib/commands/lock_commands.h"

#include "vek_core/db.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::commands {
namespace {

using lock::Stored;
using lock::Throttle;

constexpr const char* kMetaKey = "lock_pin";

// A PIN matches when the record's hash is exactly the hash of this PIN with its salt.
bool matches(const Stored& stored, std::string_view pin) {
  return lock::hash(stored.salt, pin) == stored.hash;
}

// The stored record of the locked connection: none when absent or unreadable.
std::expected<std::optional<Stored>, std::string> read_stored(vek_core::db::Connection& conn) {
  auto text = vek_core::db::get_meta(conn, kMetaKey);
  if (!text) return std::unexpected(text.error().text());
  if (!*text) return std::nullopt;
  return lock::parse_stored(**text);
}

CommandResult has_pin(AppHandle& app, const Args&) {
  auto live = require_session(app);
  if (!live) return std::unexpected(live.error());
  return with_db(*live, [](vek_core::db::Connection& conn) -> CommandResult {
    auto stored = read_stored(conn);
    if (!stored) return std::unexpected(stored.error());
    return stored->has_value();
  });
}

// The work of `lock_set_pin` on its worker, the PIN already checked.
CommandResult set_pin_work(AppHandle& app, const std::string& pin, const std::optional<std::string>& current) {
  auto live = require_session(app);
  if (!live) return std::unexpected(live.error());
  return with_db(*live, [&](vek_core::db::Connection& conn) -> CommandResult {
    auto stored = read_stored(conn);
    if (!stored) return std::unexpected(stored.error());
    if (*stored && (!current || !matches(**stored, *current))) {
      return std::unexpected(std::string("The current PIN is wrong."));
    }
    Stored fresh;
    fresh.salt = vek_core::db::new_key_hex();
    fresh.hash = lock::hash(fresh.salt, pin);
    auto written = vek_core::db::set_meta(conn, kMetaKey, lock::stored_text(fresh));
    if (!written) return std::unexpected(written.error().text());
    return null_result();
  });
}

// Runs `work` on a blocking worker; a worker that fails to finish answers the
// runtime's own text, without the "internal error: " of the other commands.
CommandResult on_worker(AppHandle& app, const std::function<CommandResult()>& work) {
  CommandResult result = std::unexpected(std::string());
  auto ran = app.runtime().run_blocking([&] { result = work(); });
  if (!ran) return std::unexpected(ran.error());
  return result;
}

CommandResult set_pin(AppHandle& app, const Args& args) {
  auto pin = args.text("pin");
  if (!pin) return std::unexpected(pin.error());
  auto current = args.opt_text("current");
  if (!current) return std::unexpected(current.error());
  // The format comes before the session.
  if (!lock::valid_pin(*pin)) return std::unexpected(std::string("Use 4 to 8 digits."));
  return on_worker(app, [&] { return set_pin_work(app, *pin, *current); });
}

CommandResult unlock(AppHandle& app, const Args& args, Throttle& throttle) {
  auto pin = args.text("pin");
  if (!pin) return std::unexpected(pin.error());
  if (auto wait = throttle.blocked()) return std::unexpected(*wait);

  auto checked = on_worker(app, [&]() -> CommandResult {
    auto live = require_session(app);
    if (!live) return std::unexpected(live.error());
    return with_db(*live, [&](vek_core::db::Connection& conn) -> CommandResult {
      auto stored = read_stored(conn);
      if (!stored) return std::unexpected(stored.error());
      // With no PIN stored every PIN is wrong.
      return stored->has_value() && matches(**stored, *pin);
    });
  });
  // No session, a database error or a failed worker leave the throttle alone.
  if (!checked) return checked;
  if (checked->get<bool>()) {
    throttle.right();
    return null_result();
  }
  throttle.wrong();
  return std::unexpected(std::string("That's not the PIN."));
}

}  // namespace

void register_lock_commands(CommandTable& table, Throttle& throttle) {
  table.add("lock_has_pin", has_pin);
  table.add("lock_set_pin", set_pin);
  table.add("lock_unlock", [&throttle](AppHandle& app, const Args& args) { return unlock(app, args, throttle); });
}

}  // namespace vek_desktop_lib::commands
