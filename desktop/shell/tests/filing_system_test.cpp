// The Linux desktop behind filing, against a private session bus with a
// stand-in file manager that records what it was asked to show.
#include <gio/gio.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "vek_desktop_lib/filing.h"

namespace vek_desktop_lib::filing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' name='uris' direction='in'/>"
    "<arg type='s' name='startup_id' direction='in'/></method>"
    "</interface></node>";

// Owns org.freedesktop.FileManager1 on the bus at `address`, serving calls on its own thread.
class FakeFileManager {
 public:
  explicit FakeFileManager(const std::string& address) {
    thread_ = std::thread([this, address] { serve(address); });
    std::unique_lock lock(mutex_);
    ready_cv_.wait(lock, [this] { return ready_; });
  }

  ~FakeFileManager() {
    running_ = false;
    g_main_context_wakeup(context_);
    thread_.join();
  }

  std::vector<std::string> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  void serve(const std::string& address) {
    context_ = g_main_context_new();
    g_main_context_push_thread_default(context_);
    GDBusConnection* conn = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable = {&FakeFileManager::on_call, nullptr, nullptr, {}};
    g_dbus_connection_register_object(conn, "/org/freedesktop/FileManager1", info->interfaces[0], &vtable, this,
                                      nullptr, nullptr);
    GVariant* owned = g_dbus_connection_call_sync(
        conn, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.FileManager1", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        nullptr);
    if (owned != nullptr) g_variant_unref(owned);
    {
      std::lock_guard lock(mutex_);
      ready_ = true;
    }
    ready_cv_.notify_all();
    while (running_) g_main_context_iteration(context_, TRUE);
    g_dbus_node_info_unref(info);
    g_object_unref(conn);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                      GVariant* params, GDBusMethodInvocation* invocation, gpointer self_ptr) {
    auto* self = static_cast<FakeFileManager*>(self_ptr);
    if (std::string(method) == "ShowItems") {
      GVariantIter* uris = nullptr;
      const gchar* startup = nullptr;
      g_variant_get(params, "(as&s)", &uris, &startup);
      const gchar* uri = nullptr;
      std::lock_guard lock(self->mutex_);
      while (g_variant_iter_next(uris, "&s", &uri)) self->shown_.emplace_back(uri);
      g_variant_iter_free(uris);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  std::thread thread_;
  GMainContext* context_ = nullptr;
  std::atomic<bool> running_{true};
  std::mutex mutex_;
  std::condition_variable ready_cv_;
  bool ready_ = false;
  std::vector<std::string> shown_;
};

TEST(LinuxSystemShell, RevealAsksTheFileManagerOverTheSessionBus) {
  GTestDBus* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
  g_test_dbus_up(bus);  // points DBUS_SESSION_BUS_ADDRESS at the private bus
  {
    FakeFileManager manager(g_test_dbus_get_bus_address(bus));
    vek_test::TempDir dir;
    const fs::path file = dir / "Receipt P-0001.html";
    auto shell = linux_system_shell();
    auto shown = shell->reveal(file);
    ASSERT_TRUE(shown) << shown.error();
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    EXPECT_EQ(manager.shown(), std::vector<std::string>{uri});
    g_free(uri);
  }
  g_test_dbus_down(bus);
  g_object_unref(bus);
}

TEST(LinuxSystemShell, HomeFolderFromTheEnvironment) {
  const char* saved = std::getenv("HOME");
  const std::string before = saved != nullptr ? saved : "";
  auto shell = linux_system_shell();
  ::setenv("HOME", "/srv/shop-user", 1);
  EXPECT_EQ(shell->home_dir(), fs::path("/srv/shop-user"));
  ::setenv("HOME", "", 1);
  EXPECT_EQ(shell->home_dir(), std::nullopt);
  ::setenv("HOME", before.c_str(), 1);
}

}  // namespace
}  // namespace vek_desktop_lib::filing
