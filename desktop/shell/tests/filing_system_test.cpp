// The Linux desktop behind filing, against a private session bus with a
// stand-in file manager that records what it was asked to show.
#include <gio/gio.h>

#include <cstdlib>
#include <mutex>

#include <gtest/gtest.h>

#include "dbus_stand_in.h"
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

// Stands in for the file manager on the bus at `address`, recording what it was asked to show.
class FakeFileManager {
 public:
  explicit FakeFileManager(const std::string& address)
      : service_(address, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", kIntrospection,
                 [this](GDBusConnection*, const std::string& method, GVariant* params,
                        GDBusMethodInvocation* invocation) { on_call(method, params, invocation); }) {}

  std::vector<std::string> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  void on_call(const std::string& method, GVariant* params, GDBusMethodInvocation* invocation) {
    if (method == "ShowItems") {
      GVariantIter* uris = nullptr;
      const gchar* startup = nullptr;
      g_variant_get(params, "(as&s)", &uris, &startup);
      const gchar* uri = nullptr;
      std::lock_guard lock(mutex_);
      while (g_variant_iter_next(uris, "&s", &uri)) shown_.emplace_back(uri);
      g_variant_iter_free(uris);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  std::mutex mutex_;
  std::vector<std::string> shown_;
  // Last: it calls back into the members above until it is gone.
  vek_test::DbusStandIn service_;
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
