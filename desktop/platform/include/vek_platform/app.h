#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "vek_platform/invoke.h"
#include "vek_platform/paths.h"
#include "vek_platform/runtime.h"

// A small webview application framework over GTK 3 and WebKitGTK 4.1: windows
// by label, one shared web context, pages served from the application's own
// origin, a bridge from pages to named commands and services, and events back.
namespace vek_platform {

class Application;
class Window;

struct Rgba {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A window to create. `page` is a path on the application's origin ("index.html").
struct WindowOptions {
  std::string label;
  std::string page = "index.html";
  std::string title;
  int width = 800;
  int height = 600;
  std::optional<int> min_width;
  std::optional<int> min_height;
  std::optional<int> x;
  std::optional<int> y;
  bool decorations = true;
  bool fullscreen = false;
  std::optional<Rgba> background;
};

// Where the updater looks for updates and the key their packages are signed with.
struct UpdaterSettings {
  std::vector<std::string> endpoints;  // manifest addresses, tried in order
  std::string pubkey;                  // Base64 of a minisign public key file
};

// The answer of the application's origin to one request path. Nothing = 404.
struct SchemeResponse {
  std::string mime;
  std::string body;
  std::string csp;  // sent as the Content-Security-Policy header when not empty
};
using AssetHandler = std::function<std::optional<SchemeResponse>(std::string_view path)>;

// The verdict on one service call: granted, not granted to the window, or
// granted but its address lies outside the operation's URL scope.
enum class Admission { allowed, not_granted, out_of_scope };

// Decides whether a page of window `label` may call service operation `op`
// ("service:command"); `url` is the call's "url" argument when it has one.
// Called on the main loop and, for redirects, from the HTTP transport's workers.
using PermissionCheck = std::function<Admission(std::string_view label, std::string_view op, std::string_view url)>;

// Takes a call of one of the application's own commands (a name without ':').
// Returns false, leaving the call, when the name is not one of them.
using CommandHandler = std::function<bool(Invoke& call)>;

// Runs once on the main loop when it is ready, after the configured windows exist
// and before any page call is handled.
using SetupHook = std::function<void(Application& app)>;

// A platform service: started in registration order before the setup hook, and
// offered every service call (after the permission check) in the same order.
class Service {
 public:
  virtual ~Service() = default;
  virtual std::string_view name() const = 0;
  // Main loop; before the setup hook.
  virtual void start(Application& /*app*/) {}
  // Main loop. Takes `call` (answering it) when `op` is one of this service's.
  virtual bool handle(Application& /*app*/, std::string_view /*op*/, Invoke& /*call*/) { return false; }
  // Main loop; once the event loop has ended, before the runtime stops. Work the
  // service still has running on the runtime must end here.
  virtual void stop(Application& /*app*/) {}
};

// The operations the framework answers itself (events, windows, application queries).
std::span<const std::string_view> builtin_operations();

// Everything the application is built from.
struct AppContext {
  std::string identifier;  // names the data folders
  std::string name;
  std::string version;
  std::string scheme;         // the application's origin is scheme://host
  std::string host = "localhost";
  std::string bridge_object;  // window[bridge_object] in every page
  std::vector<WindowOptions> windows;  // created at start
  AssetHandler assets;
  PermissionCheck permissions;
  UpdaterSettings updater;
  // PNG files of the application icon in several sizes: every window's icon.
  std::vector<std::string> icons;
  // Allow WebKit automation and create the first configured window only when
  // an automation session asks for a web view, named `automation_name`.
  bool automation = false;
  std::string automation_name;
};

class AppBuilder {
 public:
  AppBuilder();
  ~AppBuilder();
  AppBuilder(const AppBuilder&) = delete;
  AppBuilder& operator=(const AppBuilder&) = delete;

  // Services are started and asked in the order they are added.
  AppBuilder& service(std::unique_ptr<Service> service);
  AppBuilder& setup(SetupHook hook);
  AppBuilder& commands(CommandHandler handler);
  // Runs on the main thread once the event loop has ended, while the application
  // still exists: the place to stop handing it to other threads.
  AppBuilder& on_exit(std::function<void()> hook);

  // Initialises GTK, builds the application from `context` and runs the event
  // loop until the last window closes. Returns the process status; a failure to
  // start writes its reason to standard error.
  int run(AppContext context);

 private:
  std::vector<std::unique_ptr<Service>> services_;
  SetupHook setup_;
  CommandHandler commands_;
  std::function<void()> on_exit_;
};

// The running application. Main loop only, except where noted.
class Application {
 public:
  virtual ~Application() = default;

  virtual const AppContext& context() const = 0;
  // The per-user folders; the data folder exists.
  virtual const AppPaths& paths() const = 0;
  virtual MainLoop& main_loop() = 0;
  virtual Runtime& runtime() = 0;

  // Events to every window that listens for `event`, or to the one labelled
  // `label`. Callable from any thread; delivery happens on the main loop.
  virtual void emit(const std::string& event, const nlohmann::ordered_json& payload) = 0;
  virtual void emit_to(const std::string& label, const std::string& event, const nlohmann::ordered_json& payload) = 0;

  // The window with this label, or null.
  virtual Window* window(std::string_view label) = 0;
  virtual std::vector<std::string> window_labels() const = 0;
  // Creates a window; the error is the text a page would read.
  virtual std::expected<Window*, std::string> create_window(const WindowOptions& options) = 0;

  // Runs `work` on the main loop once a window has shown its first page, so
  // start-up work that can wait does not compete with the first frame; at the
  // latest a few seconds after the start. Here, without windows: at once.
  virtual void after_first_frame(std::function<void()> work) { work(); }
};

// One native window with its webview. Owned by the application; gone once closed.
class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  virtual void show() = 0;
  virtual void focus() = 0;
  virtual void minimize() = 0;
  virtual void unminimize() = 0;
  virtual void toggle_maximize() = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual void set_title(const std::string& title) = 0;
  virtual void set_position(int x, int y) = 0;
  // Starts moving the window with the pointer (for pages that draw their own title bar).
  virtual void start_dragging() = 0;
  virtual void close() = 0;
  // Opens the system print dialog for the page.
  virtual void print_dialog() = 0;

  virtual std::string title() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool is_maximized() const = 0;
  virtual bool is_minimized() const = 0;
  virtual bool is_focused() const = 0;
  virtual bool is_visible() const = 0;
  virtual bool is_decorated() const = 0;
  // Logical pixels.
  virtual std::pair<int, int> inner_size() const = 0;
  virtual std::pair<int, int> outer_position() const = 0;
  virtual double scale_factor() const = 0;
};

}  // namespace vek_platform
