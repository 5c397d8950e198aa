/*
 * Answers the page's "notification:" commands by calling the desktop's notification service over
 * the session bus. handle picks the branch; notify validates its items, then sends them one after
 * another through a heap-allocated Request, while close withdraws shown ones. active_ is the
 * shared record: replies add to it, and close and the closed signal remove from it. It has no
 * lock, so commands must run on the thread whose main context delivers the GLib callbacks.
 */
#include "vek_platform/notifications.h"

#include <gio/gio.h>

#include <memory>
#include <vector>

#include <fmt/core.h>

#include "service_args.h"
#include "vek_platform/autostart.h"

namespace vek_platform {

using OJson = nlohmann::ordered_json;

namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kCallTimeoutMs = 10000;

struct Item {
  std::string title;
  std::string body;
  std::string icon;
};

// Takes ownership of error: the message is copied out before the error is freed, and null is
// accepted.
std::string take_error(GError* error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  if (error != nullptr) g_error_free(error);
  return text;
}

// One notification from a JSON object; the error is the page's text.
std::expected<Item, std::string> read_item(const nlohmann::json& obj, const std::string& op, const char* where) {
  auto bad = [&](const char* key, const char* why) { return std::unexpected(invalid_args_text(key, op, why)); };
  // where is the argument blamed when the value is not an object at all: the list for a batch, the
  // title for a single notification.
  if (!obj.is_object()) return bad(where, "invalid type, expected an object");
  Item item;
  auto title = obj.find("title");
  if (title == obj.end() || !title->is_string()) return bad("title", "expected a string");
  item.title = title->get<std::string>();
  // body and icon are optional. A missing or null value leaves the field empty, but any other
  // non-string is an error.
  for (auto [key, field] : {std::pair{"body", &item.body}, std::pair{"icon", &item.icon}}) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) continue;
    if (!it->is_string()) return bad(key, "expected a string");
    *field = it->get<std::string>();
  }
  return item;
}

}  // namespace

// State of one notify command while its bus calls are under way. It travels as the callback's user
// data, and whichever step answers the call deletes it.
struct NotificationService::Request {
  NotificationService* service;
  std::string app_name;
  std::vector<Item> items;
  // Its size is also the progress mark: ids.size() is the index of the next item to send.
  std::vector<uint32_t> ids;
  bool many = false;
  Invoke call;
};

NotificationService::~NotificationService() {
  if (bus_ != nullptr) {
    // Unsubscribing comes before releasing the connection, because the subscription holds a
    // pointer to this object.
    if (closed_subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, closed_subscription_);
    g_object_unref(bus_);
  }
}

GDBusConnection* NotificationService::bus(std::string& error) {
  // The connection is opened on first use and kept. After a failure bus_ stays null, so the next
  // command tries again.
  if (bus_ != nullptr) return bus_;
  GError* e = nullptr;
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &e);
  if (bus_ == nullptr) {
    error = fmt::format("notification service unavailable: {}", take_error(e));
    return nullptr;
  }
  // Notifications closed by the user or the desktop leave the active list.
  closed_subscription_ = g_dbus_connection_signal_subscribe(bus_, kName, kName, "NotificationClosed", kPath, nullptr,
                                                            G_DBUS_SIGNAL_FLAGS_NONE, &NotificationService::on_closed,
                                                            this, nullptr);
  return bus_;
}

void NotificationService::on_closed(GDBusConnection*, const char*, const char*, const char*, const char*,
                                    GVariant* params, void* self) {
  // g_variant_get needs a value that matches its format, so a signal of another shape is dropped
  // first.
  if (!g_variant_is_of_type(params, G_VARIANT_TYPE("(uu)"))) return;
  guint32 id = 0, reason = 0;
  g_variant_get(params, "(uu)", &id, &reason);
  // Erasing an id that is not in the map does nothing, so ids that close already removed need no
  // special case.
  static_cast<NotificationService*>(self)->active_.erase(id);
}

void NotificationService::notify(Application& app, Invoke call) {
  std::vector<Item> items;
  bool many = call.command() == "notification:batch";
  if (many) {
    // contains is asked first because operator[] does not report a missing key.
    const nlohmann::json* list = call.args().is_object() && call.args().contains("notifications")
                                     ? &call.args()["notifications"]
                                     : nullptr;
    if (list == nullptr || !list->is_array()) {
      return std::move(call).reject(
          invalid_args_text("notifications", call.command(), "expected a list of notifications"));
    }
    // The whole list is read before anything is sent, so one bad item rejects the batch with
    // nothing shown.
    for (const auto& obj : *list) {
      auto item = read_item(obj, call.command(), "notifications");
      if (!item) return std::move(call).reject(item.error());
      items.push_back(std::move(*item));
    }
  } else {
    auto item = read_item(call.args(), call.command(), "title");
    if (!item) return std::move(call).reject(item.error());
    items.push_back(std::move(*item));
  }
  std::string error;
  GDBusConnection* conn = bus(error);
  if (conn == nullptr) return std::move(call).reject(error);

  // Without an icon of their own, notifications show the application's.
  if (!default_icon_) {
    // A failed install is stored as an empty string, which still counts as set, so it is not tried
    // again for each command.
    auto file = install_icon_file(app);
    default_icon_ = file ? file->string() : std::string();
  }
  for (Item& item : items) {
    if (item.icon.empty()) item.icon = *default_icon_;
  }
  // The call moves into the request here, so from now on only the steps below can answer it. The
  // initialisers follow the member order of Request.
  auto* request = new Request{this, app.context().name, std::move(items), {}, many, std::move(call)};
  // Sends the next notification; answers once all are shown or one fails.
  struct Step {
    static void send(GDBusConnection* conn, Request* r) {
      // An empty batch ends here at once with an empty list. A single notification has exactly one
      // item, so front() is valid.
      if (r->ids.size() == r->items.size()) {
        OJson answer = r->many ? OJson(r->ids) : OJson(r->ids.front());
        std::move(r->call).resolve(std::move(answer));
        delete r;
        return;
      }
      const Item& item = r->items[r->ids.size()];
      GVariantBuilder actions;
      g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
      GVariantBuilder hints;
      g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
      // g_variant_new is variadic, so argument types must match the format letters, as 0u does for
      // u. It also consumes both builders, which stay empty but still need their types.
      GVariant* params = g_variant_new("(susssasa{sv}i)", r->app_name.c_str(), 0u, item.icon.c_str(),
                                       item.title.c_str(), item.body.c_str(), &actions, &hints, -1);
      // The timeout applies to each call, so a batch of three can wait up to 30 seconds for its
      // answer.
      g_dbus_connection_call(conn, kName, kPath, kName, "Notify", params, G_VARIANT_TYPE("(u)"),
                             G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &Step::done, r);
    }
    static void done(GObject* source, GAsyncResult* result, gpointer data) {
      auto* r = static_cast<Request*>(data);
      auto* conn = G_DBUS_CONNECTION(source);
      GError* error = nullptr;
      GVariant* reply = g_dbus_connection_call_finish(conn, result, &error);
      // A failure ends the batch. Items already shown stay on screen and in active_, but the page
      // gets only the error, not their ids.
      if (reply == nullptr) {
        std::move(r->call).reject(fmt::format("notification failed: {}", take_error(error)));
        delete r;
        return;
      }
      guint32 id = 0;
      g_variant_get(reply, "(u)", &id);
      g_variant_unref(reply);
      // Must be read before the push_back below, which moves the index on to the next item.
      const Item& item = r->items[r->ids.size()];
      r->service->active_[id] = Shown{item.title, item.body};
      r->ids.push_back(id);
      send(conn, r);
    }
  };
  Step::send(conn, request);
}

void NotificationService::close(Invoke call, const std::vector<uint64_t>& ids) {
  std::string error;
  GDBusConnection* conn = bus(error);
  if (conn == nullptr) return std::move(call).reject(error);
  for (uint64_t id : ids) {
    // Only ours: another application's notifications are not the page's to close.
    auto it = active_.find(static_cast<uint32_t>(id));
    // The lookup uses the id cut to 32 bits, so 4294967303 would find 7; the range test stops that
    // match.
    if (id > UINT32_MAX || it == active_.end()) continue;
    // Erasing at once also makes a repeated id in the list fall through as unknown.
    active_.erase(it);
    // No callback is passed, so the command resolves without waiting for the service or learning
    // of a failure.
    g_dbus_connection_call(conn, kName, kPath, kName, "CloseNotification", g_variant_new("(u)", static_cast<guint32>(id)),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr, nullptr);
  }
  std::move(call).resolve(nullptr);
}

// True means the call was taken, though its answer may come later. False leaves call unmoved, also
// for an unknown name under the prefix, so the caller can still use it.
bool NotificationService::handle(Application& app, std::string_view op, Invoke& call) {
  if (!op.starts_with("notification:")) return false;
  if (op == "notification:notify" || op == "notification:show" || op == "notification:batch") {
    notify(app, std::move(call));
  } else if (op == "notification:cancel" || op == "notification:remove_active") {
    // There are three outcomes: an error for bad input, an empty optional when ids is absent, or
    // the list.
    auto ids = args::optional_ids(call, "ids");
    if (!ids) {
      std::move(call).reject(ids.error());
    } else if (!*ids && op == "notification:cancel") {
      std::move(call).reject(invalid_args_text("ids", call.command(), missing_key_reason(call.command(), "ids")));
    } else {
      // Without ids, remove_active means all of them. The keys are copied because close erases
      // from active_ as it goes.
      std::vector<uint64_t> all;
      if (!*ids) {
        for (const auto& [id, shown] : active_) all.push_back(id);
      }
      close(std::move(call), *ids ? **ids : all);
    }
  } else if (op == "notification:get_active") {
    OJson list = OJson::array();
    // Answered from the local record, so it works without a bus connection.
    for (const auto& [id, shown] : active_) list.push_back({{"id", id}, {"title", shown.title}, {"body", shown.body}});
    std::move(call).resolve(std::move(list));
  } else if (op == "notification:get_pending") {
    // Nothing here schedules notifications for later, so the list is always empty.
    std::move(call).resolve(OJson::array());
  } else if (op == "notification:is_permission_granted") {
    std::move(call).resolve(true);
  } else if (op == "notification:permission_state" || op == "notification:check_permissions" ||
             op == "notification:request_permission") {
    std::move(call).resolve("granted");
  } else if (op == "notification:create_channel" || op == "notification:delete_channel" ||
             op == "notification:list_channels") {
    std::move(call).reject("notification channels are not available on Linux");
  } else if (op == "notification:register_action_types") {
    std::move(call).reject("notification actions are not available on Linux");
  } else if (op == "notification:register_listener" || op == "notification:remove_listener") {
    std::move(call).reject("notification listeners are not available on Linux");
  } else {
    return false;
  }
  return true;
}

}  // namespace vek_platform
