// Notifications against a private session bus with a stand-in notification
// server that records what it was asked.
#include "vek_platform/notifications.h"

#include <gio/gio.h>

#include <mutex>
#include <thread>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "support/fake_app.h"
#include "dbus_stand_in.h"
#include "temp_dir.h"

namespace {

using namespace vek_platform;
using vek_platform_test::FakeApp;

// Notify takes eight inputs and answers one `u`. The types must stay in step with the format
// string that `on_call` unpacks and with the `(uu)` that `closed` emits.
constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
    "</interface></node>";

// Stands in for the desktop's notification server on the bus at `address`,
// recording what it was asked.
class FakeNotificationServer {
 public:
  // The callback captures `this`, so it may touch the log and the id counter as soon as `service_`
  // exists; those members are declared earlier and are therefore already built.
  explicit FakeNotificationServer(const std::string& address)
      : service_(address, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", kIntrospection,
                 [this](GDBusConnection* conn, const std::string& method, GVariant* params,
                        GDBusMethodInvocation* invocation) { on_call(conn, method, params, invocation); }) {}

  // Hands out a copy made under the lock, so a test can compare it while `on_call` goes on
  // appending.
  std::vector<std::string> log() {
    std::lock_guard lock(mutex_);
    return log_;
  }

  // The desktop closes a notification by itself (expired or dismissed).
  void dismiss(guint32 id) {
    // Reason 2 is the notification specification's code for dismissed by the user. Nothing is
    // written to the log here, so the last log entry stays whatever the application last asked
    // for.
    service_.on_service_thread([id](GDBusConnection* conn) { closed(conn, id, 2u); });
  }

 private:
  // The null destination broadcasts the signal, so it reaches each subscriber on the bus without
  // the server knowing its name. The emit call consumes the floating variant.
  static void closed(GDBusConnection* conn, guint32 id, guint32 reason) {
    g_dbus_connection_emit_signal(conn, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                  "NotificationClosed", g_variant_new("(uu)", id, reason), nullptr);
  }

  // Anything other than Notify is unpacked as CloseNotification. That holds while the
  // introspection data declares just these two methods; a third one needs its own branch before
  // the `(u)` unpacking.
  void on_call(GDBusConnection* conn, const std::string& method, GVariant* params,
               GDBusMethodInvocation* invocation) {
    std::lock_guard lock(mutex_);
    if (method == "Notify") {
      const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
      guint32 replaces = 0;
      gint32 timeout = 0;
      // `&s` borrows the strings from `params`, so they are not freed and are valid only as long
      // as it is; formatting them into the log makes the copy. The action list and the hints are
      // skipped by passing null.
      g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, nullptr, nullptr,
                    &timeout);
      log_.push_back(fmt::format("Notify {}|{}|{}|{}", app, icon, summary, body));
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++next_id_));
      return;
    }
    guint32 id = 0;
    g_variant_get(params, "(u)", &id);
    log_.push_back(fmt::format("CloseNotification {}", id));
    // The closed signal, with reason 3 for a close that was asked for, goes out before the
    // method's reply.
    closed(conn, id, 3u);
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  // Guards `log_` and `next_id_`.
  std::mutex mutex_;
  // Incremented before use, so the first notification gets 41 and the batch after it 42 and 43.
  // The ids expected in the test follow from this start value.
  guint32 next_id_ = 40;
  std::vector<std::string> log_;
  // Last: it calls back into the members above until it is gone.
  vek_test::DbusStandIn service_;
};

// Flattens the three outcomes of a call (no answer, an error, a JSON value) into one string to
// compare. Values are dumped as JSON, so a string result keeps its quotes.
std::string json(const std::optional<Reply>& r) {
  if (!r) return "(no answer)";
  return *r ? r->value().dump() : "error: " + r->error();
}

// Lets signals from the bus reach this thread's default context.
void settle() {
  // Fifty rounds of 4 ms give other threads and the bus at least 200 ms. The inner loop dispatches
  // whatever is ready without blocking.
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

    // The server starts only after the failed call above. That call used up no id and, as the
    // active list below shows, left nothing tracked.
    FakeNotificationServer server(g_test_dbus_get_bus_address(bus));
    EXPECT_EQ(json(app.call(service, "notification:notify", {{"title", "Sale synced"}, {"body", "P-0001"}})), "41");
    EXPECT_EQ(json(app.call(service, "notification:batch",
                            {{"notifications", {{{"title", "A"}}, {{"title", "B"}, {"icon", "dialog-information"}}}}})),
              "[42,43]");
    // The fields are application, icon, summary and body. The application's own icon file fills in
    // where a request names none, and a missing body arrives as an empty string.
    EXPECT_EQ(server.log(), (std::vector<std::string>{"Notify Example App|" + icon + "|Sale synced|P-0001",
                                                      "Notify Example App|" + icon + "|A|",
                                                      "Notify Example App|dialog-information|B|"}));
    EXPECT_EQ(json(app.call(service, "notification:get_active")),
              R"([{"id":41,"title":"Sale synced","body":"P-0001"},{"id":42,"title":"A","body":""},{"id":43,"title":"B","body":""}])");

    server.dismiss(42);
    settle();
    // 41 is still showing, while 7 was never handed out. If a close for 7 had followed, it would
    // be the last log entry instead of 41. With 42 dismissed above, only 43 stays active.
    EXPECT_EQ(json(app.call(service, "notification:cancel", {{"ids", {41, 7}}})), "null");
    settle();
    EXPECT_EQ(server.log().back(), "CloseNotification 41");  // 7 is not ours
    EXPECT_EQ(json(app.call(service, "notification:get_active")), R"([{"id":43,"title":"B","body":""}])");
    // Without ids, everything still active is closed, which is just 43 by now.
    EXPECT_EQ(json(app.call(service, "notification:remove_active")), "null");
    settle();
    EXPECT_EQ(server.log().back(), "CloseNotification 43");
    EXPECT_EQ(json(app.call(service, "notification:get_active")), "[]");

    EXPECT_EQ(json(app.call(service, "notification:notify", {{"body", "no title"}})),
              "error: invalid args `title` for command `notification:notify`: expected a string");
  }
  // The inner block has already destroyed the service and the server, so their use of the bus ends
  // before it is taken down.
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
