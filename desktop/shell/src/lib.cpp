#include "vek_desktop_lib/lib.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform_app_handle.h"
#include "vek_context/assets.h"
#include "vek_context/config.h"
#include "vek_context/icons.h"
#include "vek_context/permissions.h"
#include "vek_core/api.h"
#include "vek_desktop_lib/backup.h"
#include "vek_desktop_lib/context_thread.h"
#include "vek_desktop_lib/dispatcher.h"
#include "vek_desktop_lib/screenshot.h"
#include "vek_desktop_lib/state.h"
#include "vek_desktop_lib/sync_thread.h"
#include "vek_platform/app.h"
#include "vek_platform/autostart.h"
#include "vek_platform/dialogs.h"
#include "vek_platform/file_system.h"
#include "vek_platform/global_shortcut.h"
#include "vek_platform/http_transport.h"
#include "vek_platform/logging.h"
#include "vek_platform/notifications.h"
#include "vek_platform/process.h"
#include "vek_platform/shell_open.h"
#include "vek_platform/start_trace.h"
#include "vek_platform/updater.h"
#include "vek_platform/secret_store.h"

namespace vek_desktop_lib {

namespace {

constexpr const char* kQuickCapture = "CommandOrControl+Shift+Space";

// Ends the program on a condition it cannot run without.
[[noreturn]] void fatal(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(nullptr);
  std::_Exit(101);
}

vek_platform::AppContext platform_context(const vek_context::AppConfig& config, bool automation) {
  vek_platform::AppContext ctx;
  ctx.identifier = config.identifier;
  ctx.name = config.product_name;
  ctx.version = config.package.version;
  ctx.scheme = "vek";
  ctx.host = "localhost";
  ctx.bridge_object = "__VEK_IPC__";

  const vek_context::WindowConfig& w = config.main_window;
  vek_platform::WindowOptions main;
  main.label = w.label;
  main.page = w.page;
  main.title = w.title;
  main.width = w.width;
  main.height = w.height;
  main.min_width = w.min_width;
  main.min_height = w.min_height;
  main.decorations = w.decorations;
  main.fullscreen = w.fullscreen;
  main.background = vek_platform::Rgba{w.background.r, w.background.g, w.background.b, w.background.a};
  ctx.windows.push_back(main);

  ctx.assets = [csp = config.csp](std::string_view path) -> std::optional<vek_platform::SchemeResponse> {
    auto served = vek_context::serve(vek_context::embedded_assets(), path, csp);
    if (!served) return std::nullopt;
    return vek_platform::SchemeResponse{std::move(served->mime), std::move(served->body), std::move(served->csp)};
  };
  ctx.permissions = [](std::string_view label, std::string_view op, std::string_view url) {
    switch (vek_context::admit(label, op, url)) {
      case vek_context::Verdict::allowed: return vek_platform::Admission::allowed;
      case vek_context::Verdict::out_of_scope: return vek_platform::Admission::out_of_scope;
      case vek_context::Verdict::not_granted: break;
    }
    return vek_platform::Admission::not_granted;
  };
  ctx.updater.endpoints = config.updater.endpoints;
  // Tests point the updater at a loopback server; the packages must still carry the built-in key's signature.
  if (const char* endpoint = std::getenv("VEK_UPDATER_ENDPOINT"); endpoint != nullptr && *endpoint != '\0') {
    ctx.updater.endpoints = {endpoint};
  }
  ctx.updater.pubkey = config.updater.pubkey;
  for (std::string_view png : vek_context::icon_pngs()) ctx.icons.emplace_back(png);
  ctx.automation = automation;
  ctx.automation_name = "vek-desktop";
  return ctx;
}

// The file system's global scope: the application's five folders and everything below them.
bool in_file_system_scope(const std::filesystem::path& path, const vek_platform::AppPaths& folders) {
  return vek_context::path_in_scope(path, {folders.config, folders.data, folders.data, folders.cache, folders.log});
}

// The quick-capture shortcut: bring the main window forward and open the assistant.
void on_quick_capture(PlatformAppHandle& app, vek_platform::ShortcutState state) {
  if (state == vek_platform::ShortcutState::released) return;
  if (!app.has_window("main")) return;
  (void)app.unminimize("main");
  (void)app.show("main");
  (void)app.focus("main");
  (void)app.emit_all("vek:global-wendari", nullptr);
}

void setup(vek_platform::Application& app, PlatformAppHandle& handle, vek_platform::GlobalShortcutService& shortcuts) {
  auto log = vek_platform::log_target("vek_desktop_lib");
  handle.attach(app);

  // 1. The per-user data directory.
  auto data_dir = handle.data_dir();
  if (!data_dir) fatal("an app data directory");

  // 2. Client identity, before the folder exists: the install id creates it when it writes.
  vek_core::api::set_client_identity(app.context().version, vek_core::api::load_or_create_install_id(*data_dir));

  // 3. The data directory itself; later file operations report their own errors.
  std::error_code ec;
  std::filesystem::create_directories(*data_dir, ec);

  // 4-5. The shared state and the last session.
  auto state = std::make_shared<state::AppState>(*data_dir, vek_platform::make_secret_service_store());
  if (auto restored = state->restore(); !restored) {
    log->error("couldn't restore the last session: {}", restored.error());
  }
  vek_platform::start_trace::mark("session read");

  // 6. Managed state: commands and threads reach it through the handle from now on.
  handle.set_state(state);

  // 7-9. Background threads, in this order, each given the handle:
  start_sync_loop(handle);  // 7. "vek-sync"
  backup::start_backup_loop(handle);  // 8. "vek-sql-backup"
  screenshot::start_tour_watcher(handle);  // 9. "vek-screenshot-tour"

  // 10. The quick-capture shortcut.
  if (auto registered = shortcuts.register_shortcut(kQuickCapture); !registered) {
    log->warn("global quick-capture shortcut unavailable: {}", registered.error());
  }

  // 11. First wake-ups, once the window shows its first page: the first sync
  // and backup runs compete with it for the processor and the database.
  app.after_first_frame([state] {
    state->kick_sync();
    state->kick_backup();
  });
}

bool has_flag(int argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != nullptr && flag == argv[i]) return true;
  }
  return false;
}

}  // namespace

int run(int argc, char** argv) {
  vek_platform::start_trace::mark("main");
  std::signal(SIGPIPE, SIG_IGN);
  bool automation = has_flag(argc, argv, "--automation");

  PlatformAppHandle handle;
  Dispatcher dispatcher(handle, build_command_table());

  vek_platform::AppBuilder builder;
  // Platform services, in their fixed order.
  builder.service(std::make_unique<vek_platform::LoggingService>(spdlog::level::info));  // 1. logging
  builder.service(std::make_unique<vek_platform::ShellOpenService>());  // 2. shell open
  builder.service(std::make_unique<vek_platform::HttpTransportService>());  // 3. HTTP transport
  builder.service(std::make_unique<vek_platform::UpdaterService>());  // 4. updater
  builder.service(std::make_unique<vek_platform::ProcessService>());  // 5. process control
  builder.service(std::make_unique<vek_platform::AutostartService>());  // 6. launch at login
  auto shortcut_service = std::make_unique<vek_platform::GlobalShortcutService>(
      [&handle](vek_platform::Application&, const std::string&, vek_platform::ShortcutState state) {
        on_quick_capture(handle, state);
      });
  vek_platform::GlobalShortcutService& shortcuts = *shortcut_service;
  builder.service(std::move(shortcut_service));  // 7. global shortcut
  builder.service(std::make_unique<vek_platform::DialogService>());  // 8. file dialogs
  builder.service(std::make_unique<vek_platform::FileSystemService>(&in_file_system_scope));  // 9. file system
  builder.service(std::make_unique<vek_platform::NotificationService>());  // 10. notifications

  builder.setup([&handle, &shortcuts](vek_platform::Application& app) { setup(app, handle, shortcuts); });
  builder.commands([&dispatcher](vek_platform::Invoke& call) { return dispatcher.dispatch(call); });

  builder.on_exit([&handle] { handle.detach(); });

  vek_context::AppConfig config = build_context_on_own_thread(&build_app_context);
  vek_platform::start_trace::mark("context");
  int status = builder.run(platform_context(config, automation));
  // Background threads are never joined: end the process here rather than run
  // static destructors under their feet.
  spdlog::default_logger()->flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace vek_desktop_lib
