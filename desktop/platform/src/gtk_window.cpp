/*
 * Implements one application window: a GTK toplevel holding a WebKit view whose page talks to the
 * application through script messages. The constructor builds and connects everything, open()
 * loads and shows the page, on_message() passes page calls to GtkApp, and answers return as
 * scripts through evaluate(). Closing takes several steps: close() posts the widget's destruction,
 * on_destroy() then clears window_ and tells GtkApp, and GtkApp frees the object from the loop.
 * Window state is partly asked of GTK and partly remembered from window events and requests.
 */
#include <spdlog/spdlog.h>

#include "gtk_app.h"
#include "vek_platform/bridge.h"
#include "vek_platform/media_access.h"
#include "vek_platform/start_trace.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace vek_platform {

namespace {

// Has to match the "::ipc" at the end of the signal name connected in the constructor, or page
// messages would reach nobody.
constexpr const char* kHandler = "ipc";

// Whether the window manager (if any) puts windows in full screen when asked.
// A bare X server, as a kiosk display may run, has none.
bool manager_does_fullscreen(GtkWidget* widget) {
#ifdef GDK_WINDOWING_X11
  GdkScreen* screen = gtk_widget_get_screen(widget);
  if (GDK_IS_X11_SCREEN(screen)) {
    // The manager announces what it supports on the X screen, and set_fullscreen() asks again each
    // time.
    return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN"));
  }
#endif
  (void)widget;
  // Displays other than X11 count as able, so the request goes to GTK's own full-screen call.
  return true;
}

// GDK ends each frame by asking whether the window manager syncs frames
// (_NET_WM_FRAME_DRAWN). With no manager at all, GDK 3 asks the X server again
// on every frame, and that round trip waits until the server has drawn
// everything sent before it; the main loop, and every page call and answer
// with it, waits as long. With no manager that syncs there is nothing to
// sync with, so the window does not.
void sync_frames_only_with_manager(GtkWidget* widget, gpointer) {
#ifdef GDK_WINDOWING_X11
  // The GdkWindow exists only once the widget is realized, which is why this is connected to
  // "realize".
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window != nullptr && GDK_IS_X11_WINDOW(window) &&
      !gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window),
                                           gdk_atom_intern_static_string("_NET_WM_FRAME_DRAWN"))) {
    gdk_x11_window_set_frame_sync_enabled(window, FALSE);
  }
#else
  (void)widget;
#endif
}

}  // namespace

GtkAppWindow::GtkAppWindow(GtkApp& app, const WindowOptions& options, bool automation)
    : app_(app), label_(options.label) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), options.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), options.width, options.height);
  gtk_window_set_decorated(GTK_WINDOW(window_), options.decorations ? TRUE : FALSE);
  // A position counts only when both coordinates are given; otherwise the placement is left to the
  // system.
  if (options.x && options.y) gtk_window_move(GTK_WINDOW(window_), *options.x, *options.y);

  ucm_ = webkit_user_content_manager_new();
  // Connected before the handler is registered, so no message can arrive unheard.
  g_signal_connect(ucm_, "script-message-received::ipc", G_CALLBACK(&GtkAppWindow::on_message), this);
  webkit_user_content_manager_register_script_message_handler(ucm_, kHandler);
  std::string script = bridge::script(app.context().bridge_object, kHandler, label_);
  // The bridge script runs before the page's own scripts, which can then rely on it, and only in
  // the top frame: frames inside the page do not get it.
  WebKitUserScript* user_script = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(ucm_, user_script);
  webkit_user_script_unref(user_script);

  // These properties can be set only while the view is being constructed, hence g_object_new with
  // all of them at once.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.web_context(), "user-content-manager",
                                       ucm_, "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  if (options.background) {
    // Channels go from 0..255 to 0..1: 255 becomes 1.0 and 51 becomes 0.2.
    GdkRGBA rgba{options.background->r / 255.0, options.background->g / 255.0, options.background->b / 255.0,
                 options.background->a / 255.0};
    webkit_web_view_set_background_color(view_, &rgba);
  }
  // GTK keeps a widget's size request even without a window manager; the hints tell the manager.
  if (options.min_width || options.min_height) {
    // A side without a minimum is -1 for the size request, where it means no demand, and 0 for the
    // hints. A min_width of 800 alone gives 800 and -1, then 800 and 0.
    int min_w = options.min_width.value_or(-1);
    int min_h = options.min_height.value_or(-1);
    gtk_widget_set_size_request(GTK_WIDGET(view_), min_w, min_h);
    GdkGeometry geometry{};
    geometry.min_width = std::max(min_w, 0);
    geometry.min_height = std::max(min_h, 0);
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }

  // Pages may read the camera (a barcode reader); each request is decided in on_permission_request.
  webkit_settings_set_enable_media_stream(webkit_web_view_get_settings(view_), TRUE);
  g_signal_connect(view_, "permission-request", G_CALLBACK(&GtkAppWindow::on_permission_request), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkAppWindow::on_decide_policy), this);
  g_signal_connect(view_, "create", G_CALLBACK(&GtkAppWindow::on_create), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&GtkAppWindow::on_load_changed), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(&GtkAppWindow::on_button_press), this);
  g_signal_connect(view_, "close", G_CALLBACK(&GtkAppWindow::on_view_close), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&GtkAppWindow::on_web_process_terminated), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&GtkAppWindow::on_window_state), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(&GtkAppWindow::on_destroy), this);
  g_signal_connect_after(window_, "realize", G_CALLBACK(sync_frames_only_with_manager), nullptr);
  // The container takes ownership of the view, so destroying window_ also disposes of view_, and
  // the destructor does not release it separately.
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  // Nothing is realized yet here, so without a capable manager set_fullscreen() picks the monitor
  // by position.
  if (options.fullscreen) set_fullscreen(true);
}

// Handlers go before the widget: gtk_widget_destroy() emits "destroy", which would otherwise call
// on_destroy() on an object already being torn down. A null window_ means on_destroy() has run and
// only ucm_, held by its own reference, is left to clean up.
GtkAppWindow::~GtkAppWindow() {
  g_signal_handlers_disconnect_by_data(ucm_, this);
  if (window_ != nullptr) {
    // The frame clock is a separate object, so disconnecting from the view and the window does not
    // cover this handler.
    if (paint_handler_ != 0) {
      if (GdkFrameClock* clock = gtk_widget_get_frame_clock(window_)) g_signal_handler_disconnect(clock, paint_handler_);
    }
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
  g_object_unref(ucm_);
}

void GtkAppWindow::open(const std::string& uri) {
  webkit_web_view_load_uri(view_, uri.c_str());
  gtk_widget_show_all(window_);
}

void GtkAppWindow::evaluate(const std::string& script) {
  // No callback is given, so the script's result and any error it throws are not reported back
  // here.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

// Answers go back as scripts the page runs (bridge::answer_script), never as
// script-message reply values: WebKit can serialise a reply value only out of
// its own shared context, which an answer given later cannot reach, and values
// made in any other context corrupted the main thread's string tables.
void GtkAppWindow::on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* w = static_cast<GtkAppWindow*>(self);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  std::string text;
  // A message that is not a string goes on as empty text. `value` belongs to `result` and is not
  // released here, but the converted text is a copy and has to be freed.
  if (jsc_value_is_string(value)) {
    char* s = jsc_value_to_string(value);
    text = s;
    g_free(s);
  }
  w->app_.handle_message(*w, text);
}

void GtkAppWindow::answer(const std::string& id, const std::string& reply_text) {
  evaluate(bridge::answer_script(app_.context().bridge_object, id, reply_text));
}

// TRUE says the decision has been made here; FALSE leaves it to WebKit, which is the case for
// response decisions and for the application's own pages.
gboolean GtkAppWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                        gpointer self) {
  auto* w = static_cast<GtkAppWindow*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // Pages open windows through the window service, never by themselves.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  std::string_view u = uri ? uri : "";
  // The windows show the application's own pages only; blob: addresses the pages make are theirs, and
  // so is about:srcdoc, the document of a frame drawn from the page's own (sandboxed) HTML.
  bool own = w->app_.is_app_page(u) || u == "about:blank" || u == "about:srcdoc" ||
             (u.starts_with("blob:") && w->app_.is_app_page(u.substr(5)));
  if (!own) {
    spdlog::warn("window {}: refused to leave the application for {}", w->label_, u);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

gboolean GtkAppWindow::on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self) {
  // Other kinds of request keep WebKit's own answer.
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return FALSE;
  auto* w = static_cast<GtkAppWindow*>(self);
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  // One request may ask for several kinds of device at once, and allow_media() judges them
  // together with the page's address. There is a single answer for the whole request.
  MediaAsk ask{.audio = webkit_user_media_permission_is_for_audio_device(media) != FALSE,
               .video = webkit_user_media_permission_is_for_video_device(media) != FALSE,
               .display = webkit_user_media_permission_is_for_display_device(media) != FALSE};
  const char* uri = webkit_web_view_get_uri(view);
  const AppContext& context = w->app_.context();
  if (allow_media(uri ? uri : "", context.scheme, context.host, ask)) {
    webkit_permission_request_allow(request);
  } else {
    spdlog::warn("window {}: refused a capture device to {}", w->label_, uri ? uri : "");
    webkit_permission_request_deny(request);
  }
  // TRUE keeps WebKit from applying its default after the answer given above.
  return TRUE;
}

// Null means no view is supplied for a window the page tries to open, so none appears.
GtkWidget* GtkAppWindow::on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void GtkAppWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* w = static_cast<GtkAppWindow*>(self);
  // A new document starts with no listeners.
  if (event == WEBKIT_LOAD_STARTED) w->listening_.clear();
  if (event == WEBKIT_LOAD_COMMITTED) start_trace::mark("page committed");
  // shown_ limits this to the first finished load; reloads and later pages pass by.
  if (event == WEBKIT_LOAD_FINISHED && !w->shown_ && w->window_ != nullptr) {
    start_trace::mark("page loaded");
    // Logged once, after the first frame that follows the first page load.
    w->shown_ = true;
    GdkFrameClock* clock = gtk_widget_get_frame_clock(w->window_);
    // Without a frame clock no paint can be watched. Deferred work is then released by the timer
    // that GtkApp::run() sets.
    if (clock == nullptr) return;
    w->paint_handler_ = g_signal_connect(clock, "after-paint", G_CALLBACK(&GtkAppWindow::on_first_paint), w);
    // Asks for a frame even if nothing has changed on screen; otherwise "after-paint" might be
    // long in coming.
    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
  }
}

void GtkAppWindow::on_first_paint(GdkFrameClock* clock, gpointer self) {
  auto* w = static_cast<GtkAppWindow*>(self);
  // Runs once and disconnects itself. The zero tells on_destroy() and the destructor that no
  // handler is left to remove.
  g_signal_handler_disconnect(clock, w->paint_handler_);
  w->paint_handler_ = 0;
  start_trace::mark("first frame");
  spdlog::info("window {}: first page shown (ms since the process began: {})", w->label_, start_trace::summary());
  w->app_.first_frame_shown();
}

// Remembers the press because start_dragging() is called later, when the event is gone. Root
// coordinates are what GTK's move drag expects, and FALSE lets the page have the click as well.
gboolean GtkAppWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* w = static_cast<GtkAppWindow*>(self);
  w->press_button_ = event->button;
  w->press_x_ = static_cast<int>(event->x_root);
  w->press_y_ = static_cast<int>(event->y_root);
  w->press_time_ = event->time;
  return FALSE;
}

gboolean GtkAppWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* w = static_cast<GtkAppWindow*>(self);
  // new_window_state is the full state and not just the change, so it also corrects what
  // set_fullscreen() and unminimize() assumed in advance.
  w->fullscreen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  w->minimized_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  return FALSE;
}

// A page that closes itself from script takes the whole window with it.
void GtkAppWindow::on_view_close(WebKitWebView*, gpointer self) { static_cast<GtkAppWindow*>(self)->close(); }

void GtkAppWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  // The page is gone with its process; the log says why, for a window that turns blank.
  const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED               ? "crashed"
                    : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "exceeded its memory limit"
                                                                        : "was ended by the application";
  // Only the log is written; the window stays open.
  spdlog::error("window {}: the page's web process {}", static_cast<GtkAppWindow*>(self)->label_, why);
}

// Runs however the widget is destroyed, through close() or by the user. window_ is cleared so that
// the destructor leaves the dead widget alone, and window_destroyed() comes last because it hands
// this object over for deletion.
void GtkAppWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* w = static_cast<GtkAppWindow*>(self);
  if (w->paint_handler_ != 0) {
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(w->window_)) g_signal_handler_disconnect(clock, w->paint_handler_);
    w->paint_handler_ = 0;
  }
  g_signal_handlers_disconnect_by_data(w->view_, w);
  w->window_ = nullptr;
  w->app_.window_destroyed(w->label_);
}

void GtkAppWindow::show() { gtk_widget_show_all(window_); }

// Presenting also shows a hidden window and restores a minimized one.
void GtkAppWindow::focus() { gtk_window_present(GTK_WINDOW(window_)); }

void GtkAppWindow::minimize() { gtk_window_iconify(GTK_WINDOW(window_)); }

void GtkAppWindow::unminimize() {
  gtk_window_deiconify(GTK_WINDOW(window_));
  // Set at once, so is_minimized() is right before the window event arrives.
  minimized_ = false;
}

void GtkAppWindow::toggle_maximize() {
  if (gtk_window_is_maximized(GTK_WINDOW(window_))) {
    gtk_window_unmaximize(GTK_WINDOW(window_));
  } else {
    gtk_window_maximize(GTK_WINDOW(window_));
  }
}

// With a capable manager this is a request, and fullscreen_ is set ahead of the event that
// confirms it. Otherwise the window is moved and resized over its monitor, and covering_ both
// marks that state and holds the way back.
void GtkAppWindow::set_fullscreen(bool on) {
  GtkWindow* window = GTK_WINDOW(window_);
  if (manager_does_fullscreen(window_)) {
    if (on) {
      gtk_window_fullscreen(window);
    } else {
      gtk_window_unfullscreen(window);
    }
    fullscreen_ = on;
    return;
  }
  // A second call with `on` does nothing, so the saved place is not overwritten by the monitor's.
  // A window of 800x600 at (100, 50) on a 1920x1080 monitor at (0, 0) is moved to (0, 0) and grows
  // to 1920x1080; turning it off brings back 800x600 at (100, 50).
  if (on && !covering_) {
    GdkRectangle before{};
    gtk_window_get_position(window, &before.x, &before.y);
    gtk_window_get_size(window, &before.width, &before.height);
    GdkDisplay* display = gtk_widget_get_display(window_);
    GdkWindow* gdk = gtk_widget_get_window(window_);
    GdkMonitor* monitor = gdk ? gdk_display_get_monitor_at_window(display, gdk)
                              : gdk_display_get_monitor_at_point(display, before.x, before.y);
    // With no monitor found nothing has been changed yet, and covering_ stays empty, so
    // is_fullscreen() remains false.
    if (monitor == nullptr) return;
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    covering_ = before;
    gtk_window_move(window, area.x, area.y);
    gtk_window_resize(window, area.width, area.height);
  } else if (!on && covering_) {
    gtk_window_move(window, covering_->x, covering_->y);
    gtk_window_resize(window, covering_->width, covering_->height);
    covering_.reset();
  }
}

void GtkAppWindow::set_title(const std::string& title) { gtk_window_set_title(GTK_WINDOW(window_), title.c_str()); }

void GtkAppWindow::set_position(int x, int y) { gtk_window_move(GTK_WINDOW(window_), x, y); }

void GtkAppWindow::start_dragging() {
  // Zero means no press has been seen on this page view, so there is no drag to begin.
  if (press_button_ == 0) return;
  // The button and time of the real press are passed on, since the window manager takes over a
  // drag that is already under way.
  gtk_window_begin_move_drag(GTK_WINDOW(window_), static_cast<gint>(press_button_), press_x_, press_y_, press_time_);
}

void GtkAppWindow::close() {
  // Closing from inside a page call: let the call finish first.
  GtkWidget* widget = window_;
  if (widget == nullptr) return;
  // The extra reference keeps the widget's memory valid if the user closes the window before the
  // task runs. The task captures the widget and not `this`, because the window object may be freed
  // by then.
  g_object_ref(widget);
  app_.main_loop().post([widget] {
    gtk_widget_destroy(widget);
    g_object_unref(widget);
  });
}

void GtkAppWindow::print_dialog() {
  WebKitPrintOperation* op = webkit_print_operation_new(view_);
  // Blocks until the user has dealt with the dialog.
  webkit_print_operation_run_dialog(op, GTK_WINDOW(window_));
  g_object_unref(op);
}

std::string GtkAppWindow::title() const {
  // GTK owns this text and gives null when no title was set; the caller gets a copy.
  const char* t = gtk_window_get_title(GTK_WINDOW(window_));
  return t ? t : "";
}

bool GtkAppWindow::is_maximized() const { return gtk_window_is_maximized(GTK_WINDOW(window_)); }

bool GtkAppWindow::is_focused() const { return gtk_window_is_active(GTK_WINDOW(window_)); }

bool GtkAppWindow::is_visible() const { return gtk_widget_is_visible(window_); }

bool GtkAppWindow::is_decorated() const { return gtk_window_get_decorated(GTK_WINDOW(window_)); }

// Sizes are in GTK's logical pixels and leave out the manager's frame. At a scale factor of 2, a
// size of 800x600 covers 1600x1200 device pixels.
std::pair<int, int> GtkAppWindow::inner_size() const {
  int w = 0, h = 0;
  gtk_window_get_size(GTK_WINDOW(window_), &w, &h);
  return {w, h};
}

std::pair<int, int> GtkAppWindow::outer_position() const {
  int x = 0, y = 0;
  // The position is that of the window with its frame, on the same terms as set_position() takes
  // it.
  gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
  return {x, y};
}

// GTK 3 knows whole factors only, so the double holds a value such as 1.0 or 2.0.
double GtkAppWindow::scale_factor() const { return gtk_widget_get_scale_factor(window_); }

}  // namespace vek_platform
