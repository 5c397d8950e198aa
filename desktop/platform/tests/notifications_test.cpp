// Notifications against a private session bus with a stand-in notification
// server that records what it was asked.
#include "vek_platform/notifications.h"

#include <gio/gio.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "support/fake_app.h"
#include "temp_dir.h"

namespace {

using namespace vek_platform;
using vek_platform_test::FakeApp;

constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
    "</interface></node>";

// Owns org.freedesktop.Notifications on the bus at `address`, on its own thread.
class FakeNotificationServer {
 public:
  explicit FakeNotificationServer(const std::string& address) {
    thread_ = std::thread([this, address] { serve(address); });
    std::unique_lock lock(mutex_);
    ready_cv_.wait(lock, [this] { return ready_; });
  }

  ~FakeNotificationServer() {
    running_ = false;
    g_main_context_wakeup(context_);
    thread_.join();
  }

  std::vector<std::string> log() {
    std::lock_guard lock(mutex_);
    return log_;
  }

  // The desktop closes a notification by itself (expired or dismissed).
  void dismiss(guint32 id) {
    g_main_context_invoke(context_, +[](gpointer data) -> gboolean {
      auto* p = static_cast<std::pair<FakeNotificationServer*, guint32>*>(data);
      g_dbus_connection_emit_signal(p->first->conn_, nullptr, "/org/freedesktop/Notifications",
                                    "org.freedesktop.Notifications", "NotificationClosed",
                                    g_variant_new("(uu)", p->second, 2u), nullptr);
      delete p;
      return G_SOURCE_REMOVE;
    }, new std::pair<FakeNotificationServer*, guint32>(this, id));
  }

 private:
  void serve(const std::string& address) {
    context_ = g_main_context_new();
    g_main_context_push_thread_default(context_);
    conn_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable = {&FakeNotificationServer::on_call, nullptr, nullptr, {}};
    g_dbus_connection_register_object(conn_, "/org/freedesktop/Notifications", info->interfaces[0], &vtable, this,
                                      nullptr, nullptr);
    GVariant* owned = g_dbus_connection_call_sync(
        conn_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.Notifications", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        nullptr);
    if (owned != nullptr) g_variant_unref(owned);
    {
      std::lock_guard lock(mutex_);
      ready_ = true;
    }
    ready_cv_.notify_all();
    while (running_) g_main_context_iteration(context_, TRUE);
    g_dbus_node_info_unref(info);
    g_object_unref(conn_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  static void on_call(GDBusConnection* conn, const gchar*, const gchar*, const gchar*, const gchar* method,
                      GVariant* params, GDBusMethodInvocation* invocation, gpointer self_ptr) {
    auto* self = static_cast<FakeNotificationServer*>(self_ptr);
    std::lock_guard lock(self->mutex_);
    if (std::string(method) == "Notify") {
      const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
      guint32 replaces = 0;
      gint32 timeout = 0;
      g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, nullptr, nullptr,
                    &timeout);
      self->log_.push_back(fmt::format("Notify {}|{}|{}|{}", app, icon, summary, body));
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++self->next_id_));
      return;
    }
    guint32 id = 0;
    g_variant_get(params, "(u)", &id);
    self->log_.push_back(fmt::format("CloseNotification {}", id));
    g_dbus_connection_emit_signal(conn, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                  "NotificationClosed", g_variant_new("(uu)", id, 3u), nullptr);
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  std::thread thread_;
  GMainContext* context_ = nullptr;
  GDBusConnection* conn_ = nullptr;
  std::atomic<bool> running_{true};
  std::mutex mutex_;
  std::condition_variable ready_cv_;
  bool ready_ = false;
  guint32 next_id_ = 40;
  std::vector<std::string> log_;
};

std::string json(const std::optional<Reply>& r) {
  if (!r) return "(no answer)";
  return *r ? r->value().dump() : "error: " + r->error();
}

// Lets signals from the bus reach this thread's default context.
void settle() {
  for (int i = 0; i < 50; ++i) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
}

TEST(Notifications, ShownThroughTheDesktopServiceAndTracked) {
  GTestDBus* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
  g_test_dbus_up(bus);  // points DBUS_SESSION_BUS_ADDRESS at the private bus
  {
    vek_test::TempDir dir;
    FakeApp app(dir.path());
    app.mutable_context().icons = {"png"};
    const std::string icon = (app.paths().data / "icon.png").string();
    NotificationService service;

    // No notification server on the bus yet.
    EXPECT_TRUE(json(app.call(service, "notification:notify", {{"title", "x"}})).starts_with("error: notification failed: "));

    FakeNotificationServer server(g_test_dbus_get_bus_address(bus));
    EXPECT_EQ(json(app.call(service, "notification:notify", {{"title", "Sale synced"}, {"body", "P-0001"}})), "41");
    EXPECT_EQ(json(app.call(service, "notification:batch",
                            {{"notifications", {{{"title", "A"}}, {{"title", "B"}, {"icon", "dialog-information"}}}}})),
              "[42,43]");
    EXPECT_EQ(server.log(), (std::vector<std::string>{"Notify Example App|" + icon + "|Sale synced|P-0001",
                                                      "Notify Example App|" + icon + "|A|",
                                                      "Notify Example App|dialog-information|B|"}));
    EXPECT_EQ(json(app.call(service, "notification:get_active")),
              R"([{"id":41,"title":"Sale synced","body":"P-0001"},{"id":42,"title":"A","body":""},{"id":43,"title":"B","body":""}])");

    server.dismiss(42);
    settle();
    EXPECT_EQ(json(app.call(service, "notification:cancel", {{"ids", {41, 7}}})), "null");
    settle();
    EXPECT_EQ(server.log().back(), "CloseNotification 41");  // 7 is not ours
    EXPECT_EQ(json(app.call(service, "notification:get_active")), R"([{"id":43,"title":"B","body":""}])");
    EXPECT_EQ(json(app.call(service, "notification:remove_active")), "null");
    settle();
    EXPECT_EQ(server.log().back(), "CloseNotification 43");
    EXPECT_EQ(json(app.call(service, "notification:get_active")), "[]");

    EXPECT_EQ(json(app.call(service, "notification:notify", {{"body", "no title"}})),
              "error: invalid args `title` for command `notification:notify`: expected a string");
  }
  g_test_dbus_down(bus);
  g_object_unref(bus);
}

TEST(Notifications, LinuxAnswersForPermissionsAndRefusesMobileOnlyOperations) {
  vek_test::TempDir dir;
  FakeApp app(dir.path());
  NotificationService service;
  const std::pair<const char*, const char*> cases[] = {
      {"notification:is_permission_granted", "true"},
      {"notification:permission_state", R"("granted")"},
      {"notification:request_permission", R"("granted")"},
      {"notification:check_permissions", R"("granted")"},
      {"notification:get_pending", "[]"},
      {"notification:create_channel", "error: notification channels are not available on Linux"},
      {"notification:list_channels", "error: notification channels are not available on Linux"},
      {"notification:register_action_types", "error: notification actions are not available on Linux"},
      {"notification:register_listener", "error: notification listeners are not available on Linux"},
  };
  for (const auto& [op, want] : cases) EXPECT_EQ(json(app.call(service, op)), want) << op;
}

}  // namespace
