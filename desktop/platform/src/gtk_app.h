#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "vek_platform/app.h"

// The GTK/WebKitGTK side of the framework. Everything here runs on the main loop.
namespace vek_platform {

class GtkApp;

class GtkAppWindow : public Window {
 public:
  GtkAppWindow(GtkApp& app, const WindowOptions& options, bool automation);
  ~GtkAppWindow() override;
  GtkAppWindow(const GtkAppWindow&) = delete;
  GtkAppWindow& operator=(const GtkAppWindow&) = delete;

  // Loads the first page and shows the window.
  void open(const std::string& uri);
  WebKitWebView* view() const { return view_; }
  void evaluate(const std::string& script);
  // Settles the page's call `id` with its answer, as `bridge::reply_text` wrote it.
  void answer(const std::string& id, const std::string& reply_text);

  // Events this window's page listens for.
  std::set<std::string>& listening() { return listening_; }
  // Pages' events for this window alone sent before its page listened for
  // them: the latest script of each, run when the page starts listening.
  std::map<std::string, std::string>& held() { return held_; }

  const std::string& label() const override { return label_; }
  void show() override;
  void focus() override;
  void minimize() override;
  void unminimize() override;
  void toggle_maximize() override;
  void set_fullscreen(bool on) override;
  void set_title(const std::string& title) override;
  void set_position(int x, int y) override;
  void start_dragging() override;
  void close() override;
  void print_dialog() override;
  std::string title() const override;
  bool is_fullscreen() const override { return fullscreen_ || covering_.has_value(); }
  bool is_maximized() const override;
  bool is_minimized() const override { return minimized_; }
  bool is_focused() const override;
  bool is_visible() const override;
  bool is_decorated() const override;
  std::pair<int, int> inner_size() const override;
  std::pair<int, int> outer_position() const override;
  double scale_factor() const override;

 private:
  static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer self);
  static gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_view_close(WebKitWebView*, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  static void on_first_paint(GdkFrameClock* clock, gpointer self);

  GtkApp& app_;
  std::string label_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* ucm_ = nullptr;
  std::set<std::string> listening_;
  std::map<std::string, std::string> held_;
  bool fullscreen_ = false;
  // Without a window manager that does full screen, the window covers its monitor
  // itself; this is where it was before.
  std::optional<GdkRectangle> covering_;
  bool minimized_ = false;
  bool shown_ = false;
  gulong paint_handler_ = 0;
  // The last button press on the page, for start_dragging.
  guint press_button_ = 0;
  int press_x_ = 0, press_y_ = 0;
  guint32 press_time_ = 0;
};

class GtkApp : public Application {
 public:
  GtkApp(AppContext context, AppPaths paths, std::vector<std::unique_ptr<Service>> services, SetupHook setup,
         CommandHandler commands);
  ~GtkApp() override;

  // Runs the event loop until the last window closes. `painting`: why pages
  // are painted on the CPU, written to the log once logging runs.
  int run(const std::optional<std::string>& painting = std::nullopt);

  const AppContext& context() const override { return context_; }
  const AppPaths& paths() const override { return paths_; }
  MainLoop& main_loop() override { return loop_; }
  Runtime& runtime() override { return *runtime_; }
  void emit(const std::string& event, const nlohmann::ordered_json& payload) override;
  void emit_to(const std::string& label, const std::string& event, const nlohmann::ordered_json& payload) override;
  // A page's event for one window: kept (the latest of each name) while that
  // window's page does not listen for it yet, and handed over when it does. A
  // window just made may take a while to load its page on a busy machine.
  void emit_to_kept(const std::string& label, const std::string& event, const nlohmann::ordered_json& payload);
  Window* window(std::string_view label) override;
  std::vector<std::string> window_labels() const override;
  std::expected<Window*, std::string> create_window(const WindowOptions& options) override;
  void after_first_frame(std::function<void()> work) override;
  // Called by a window once it has shown its first page.
  void first_frame_shown();

  // Called by the windows: one call posted by a window's page; its answer goes
  // back to that window while it is open.
  void handle_message(GtkAppWindow& from, const std::string& text);
  bool is_app_page(std::string_view uri) const;
  void window_destroyed(const std::string& label);
  WebKitWebContext* web_context() const { return web_context_; }
  std::string page_uri(const std::string& page) const;

 private:
  static void on_scheme(WebKitURISchemeRequest* request, gpointer self);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);
  bool handle_builtin(GtkAppWindow& from, std::string_view op, Invoke& call);
  void deliver(const std::string* label, const std::string& event, const nlohmann::ordered_json& payload,
               bool keep = false);

  AppContext context_;
  AppPaths paths_;
  GlibMainLoop loop_;
  std::unique_ptr<Runtime> runtime_;
  std::vector<std::unique_ptr<Service>> services_;
  SetupHook setup_;
  CommandHandler commands_;
  WebKitWebContext* web_context_ = nullptr;
  std::map<std::string, std::unique_ptr<GtkAppWindow>, std::less<>> windows_;
  bool had_window_ = false;
  bool first_frame_ = false;
  std::vector<std::function<void()>> after_first_frame_;
};

}  // namespace vek_platform
