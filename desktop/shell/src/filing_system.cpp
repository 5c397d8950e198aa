// The Linux desktop behind filing: XDG folders, xdg-open and the file manager's
// D-Bus interface.
#include <gio/gio.h>

#include <cstdlib>

#include "vek_desktop_lib/filing.h"

namespace vek_desktop_lib::filing {
namespace fs = std::filesystem;

namespace {

// A fixed program path, so PATH never decides what runs.
constexpr const char* kXdgOpen = "/usr/bin/xdg-open";
constexpr int kShowItemsTimeoutMs = 5000;

std::string take_error(GError* error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  if (error != nullptr) g_error_free(error);
  return text;
}

class LinuxSystemShell : public SystemShell {
 public:
  std::optional<fs::path> documents_dir() const override {
    const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    return fs::path(dir);
  }

  std::optional<fs::path> home_dir() const override {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::nullopt;
    return fs::path(home);
  }

  std::expected<void, std::string> open(const fs::path& path) override {
    // An argument list, never a shell; the path is absolute, so it cannot pass
    // for an option. Without a child pid GLib double-forks, leaving no zombie.
    std::string arg = fs::absolute(path).string();
    char* argv[] = {const_cast<char*>(kXdgOpen), arg.data(), nullptr};
    GError* error = nullptr;
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL);
    if (!g_spawn_async(nullptr, argv, nullptr, flags, nullptr, nullptr, nullptr, &error)) {
      return std::unexpected(take_error(error));
    }
    return {};
  }

  std::expected<void, std::string> reveal(const fs::path& path) override {
    const fs::path file = fs::absolute(path);
    if (show_items(file)) return {};
    // No file manager answers on the bus: open the folder that holds the file.
    return open(file.parent_path());
  }

 private:
  static bool show_items(const fs::path& file) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
      g_clear_error(&error);
      return false;
    }
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, &error);
    if (uri == nullptr) {
      g_clear_error(&error);
      g_object_unref(bus);
      return false;
    }
    const gchar* uris[] = {uri, nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, kShowItemsTimeoutMs,
        nullptr, &error);
    g_free(uri);
    g_object_unref(bus);
    if (reply == nullptr) {
      g_clear_error(&error);
      return false;
    }
    g_variant_unref(reply);
    return true;
  }
};

}  // namespace

std::shared_ptr<SystemShell> linux_system_shell() { return std::make_shared<LinuxSystemShell>(); }

}  // namespace vek_desktop_lib::filing
