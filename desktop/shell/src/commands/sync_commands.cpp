// The sync and outbox commands: run the sync by hand, look into the outbox,
// queue a drawer movement, send a failed write again, read the sync log.
#include <vector>

#include "business_work.h"
#include "vek_core/core.h"
#include "vek_core/outbox.h"
#include "vek_core/sync_log.h"
#include "vek_desktop_lib/commands/sync_commands.h"

namespace vek_desktop_lib::commands {

namespace {

using vek_core::db::Connection;

// Works for any item type that has a to_json in vek_core::sync. Starting from array() makes an
// empty list come out as [] and not null.
template <class T>
OrderedJson list_json(const std::vector<T>& items) {
  OrderedJson out = OrderedJson::array();
  for (const auto& item : items) out.push_back(vek_core::sync::to_json(item));
  return out;
}

// The dispatcher emits "session" after it whatever the outcome.
CommandResult sync_now(AppHandle& app, const Args&) {
  return blocking(app, [](AppHandle& a) -> CommandResult {
    auto state = a.state();
    if (!state) return std::unexpected(std::string("You're signed out."));
    // A run that could not start or was refused comes back as an error. Trouble met during the
    // push or pull may instead sit inside the report, which is a success here.
    auto report = run_sync(*state);
    if (!report) return std::unexpected(report.error());
    return vek_core::sync::to_json(*report);
  });
}

// Lists only the active business's rows, because business_command supplies the id and the page
// cannot choose another.
CommandResult outbox_pending(AppHandle& app, const Args&) {
  return business_command(app, [](Connection& conn, const std::string& business) -> CommandResult {
    auto rows = vek_core::sync::pending(conn, business);
    if (!rows) return std::unexpected(rows.error().text());
    return list_json(*rows);
  });
}

// The arguments are read before business_command, so a missing or mistyped one is refused without
// touching the database. The lambda then takes its own copies.
CommandResult outbox_enqueue(AppHandle& app, const Args& args) {
  auto kind = args.text("kind");
  if (!kind) return std::unexpected(kind.error());
  auto path = args.text("path");
  if (!path) return std::unexpected(path.error());
  auto payload = args.value("payload");
  if (!payload) return std::unexpected(payload.error());
  return business_command(app, [kind = *kind, path = *path, payload = *payload](
                                Connection& conn, const std::string& business) -> CommandResult {
    std::string now = vek_core::now_utc();
    auto client_ref = vek_core::sync::enqueue(conn, business, kind, path, payload, now);
    if (!client_ref) return std::unexpected(client_ref.error());
    // Answers with the reference of the queued write, the kind of value outbox_retry expects as
    // clientRef.
    return OrderedJson(*client_ref);
  });
}

CommandResult outbox_retry(AppHandle& app, const Args& args) {
  auto client_ref = args.text("clientRef");
  if (!client_ref) return std::unexpected(client_ref.error());
  return business_command(app, [ref = *client_ref](Connection& conn, const std::string& business) -> CommandResult {
    auto changed = vek_core::sync::retry(conn, business, ref);
    if (!changed) return std::unexpected(changed.error().text());
    // The result of the retry is passed on as it is, so the page can tell a reference that matched
    // nothing from a database failure, which is an error.
    return OrderedJson(*changed);
  });
}

// Both lists under one lock, so they come from one state of the database.
CommandResult sync_log(AppHandle& app, const Args& args) {
  auto limit_arg = args.opt_int64("limit");
  if (!limit_arg) return std::unexpected(limit_arg.error());
  // Only an absent limit becomes 200; a value of the wrong type was refused above. The limit
  // applies to each list separately, so 50 allows up to 50 runs and 50 sent entries.
  int64_t limit = limit_arg->value_or(200);
  return business_command(app, [limit](Connection& conn, const std::string& business) -> CommandResult {
    auto runs = vek_core::sync::runs(conn, business, limit);
    if (!runs) return std::unexpected(runs.error().text());
    auto sent = vek_core::sync::sent(conn, business, limit);
    // A failure in either list fails the whole command, so the page does not get half a log.
    if (!sent) return std::unexpected(sent.error().text());
    OrderedJson out = OrderedJson::object();
    out["runs"] = list_json(*runs);
    out["sent"] = list_json(*sent);
    return out;
  });
}

}  // namespace

// The strings are the names the page calls, so renaming a handler is harmless while changing a
// string breaks its callers.
void register_sync_commands(CommandTable& table) {
  table.add("sync_now", sync_now);
  table.add("outbox_pending", outbox_pending);
  table.add("outbox_enqueue", outbox_enqueue);
  table.add("outbox_retry", outbox_retry);
  table.add("sync_log", sync_log);
}

}  // namespace vek_desktop_lib::commands
