/*
 * Builds the application and runs it on the GTK main loop. AppBuilder gathers services and hooks
 * and moves them into a GtkApp, which owns the windows, the web context they share and the task
 * runtime. Page files are served by on_scheme(); page calls enter at handle_message(), pass the
 * page and permission checks and go to a built-in, a service or the command handler. Events travel
 * the other way through deliver(), which other threads reach by posting to the loop. Closing the
 * last window ends the loop.
 */
#include "gtk_app.h"

#include <fmt/core.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <utility>

#include "vek_platform/bridge.h"
#include "vek_platform/logging.h"
#include "vek_platform/start_trace.h"
#include "vek_platform/web_painting.h"

namespace vek_platform {

namespace {

// The longest that work given to after_first_frame() is held back, counted from the end of setup.
constexpr unsigned kFirstFrameWaitSeconds = 3;

}  // namespace

AppBuilder::AppBuilder() = default;
AppBuilder::~AppBuilder() = default;

AppBuilder& AppBuilder::service(std::unique_ptr<Service> service) {
  services_.push_back(std::move(service));
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::commands(CommandHandler handler) {
  commands_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::on_exit(std::function<void()> hook) {
  on_exit_ = std::move(hook);
  return *this;
}

// Good for one call, since the services, the setup hook and the command handler are moved out of
// the builder. The result is 1 when the start fails, otherwise the status of GtkApp::run().
int AppBuilder::run(AppContext context) {
  // Before GTK, WebKit and every thread of theirs: the choice is an environment variable.
  auto painting = choose_web_painting();
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fputs("error while running the application: no display to open windows on\n", stderr);
    return 1;
  }
  start_trace::mark("gtk");
  // The identifier is read here, before `context` is moved into the GtkApp.
  auto paths = app_paths(context.identifier);
  if (!paths) {
    std::fputs("error while running the application: no per-user data folder\n", stderr);
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(paths->data, ec);
  GtkApp app(std::move(context), *paths, std::move(services_), std::move(setup_), std::move(commands_));
  start_trace::mark("web context");
  int status = app.run(painting);
  // The exit hook runs while `app` still exists, so before the services are stopped. The two early
  // returns above skip it.
  if (on_exit_) on_exit_();
  return status;
}

// The runtime is built on loop_, which the class declares before runtime_ and which is therefore
// ready by then.
GtkApp::GtkApp(AppContext context, AppPaths paths, std::vector<std::unique_ptr<Service>> services, SetupHook setup,
               CommandHandler commands)
    : context_(std::move(context)),
      paths_(std::move(paths)),
      runtime_(std::make_unique<Runtime>(loop_)),
      services_(std::move(services)),
      setup_(std::move(setup)),
      commands_(std::move(commands)) {
  // One context and one persistent data store for every window, so pages share
  // local storage, IndexedDB and broadcast channels.
  std::string data = (paths_.data / "webview").string();
  std::string cache = (paths_.cache / "webview").string();
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  web_context_ = webkit_web_context_new_with_website_data_manager(data_manager);
  // The web context holds its own reference to the data manager.
  g_object_unref(data_manager);

  // The scheme is registered before any window can load a page from it. The handler gets a bare
  // `this`, so the GtkApp must outlive the requests.
  webkit_web_context_register_uri_scheme(web_context_, context_.scheme.c_str(), &GtkApp::on_scheme, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_);
  // As a secure scheme its pages count as a secure context, which web features such as camera
  // access require; the CORS setting lets requests between origins reach the scheme.
  webkit_security_manager_register_uri_scheme_as_secure(security, context_.scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, context_.scheme.c_str());

  if (context_.automation) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started", G_CALLBACK(&GtkApp::on_automation_started), this);
  }
}

// The order matters. Each window disconnects its "destroy" handler as it goes, so
// window_destroyed() does not touch the map being cleared. Services stop in reverse order of their
// start while the runtime still exists, and their objects are freed only once no task can be using
// them.
GtkApp::~GtkApp() {
  windows_.clear();
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) (*it)->stop(*this);
  // Tasks may still answer pages; stop them before the windows' objects go.
  runtime_.reset();
  services_.clear();
  if (web_context_ != nullptr) g_object_unref(web_context_);
}

namespace {

// Every window shows the application icon: the default list applies to windows
// that set none of their own.
void set_default_icons(const std::vector<std::string>& pngs) {
  GList* list = nullptr;
  for (const std::string& png : pngs) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr) continue;
    bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
    // The loader has to be closed even after a failed write, so the close stands on the left of
    // the &&. An image that does not decode is skipped and the others still count.
    ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    // The loader owns the pixbuf and is released next, so the list takes a reference of its own.
    if (pixbuf != nullptr) list = g_list_append(list, g_object_ref(pixbuf));
    g_object_unref(loader);
  }
  // With no usable image the default list stays as it was.
  if (list == nullptr) return;
  gtk_window_set_default_icon_list(list);
  g_list_free_full(list, g_object_unref);
}

}  // namespace

// Returns 1 if a configured window cannot be made, before any service has started, and 0
// otherwise. In automation no window is made here; on_create_web_view() does that.
int GtkApp::run(const std::optional<std::string>& painting) {
  // The windows first: their page loads start the web process, which then
  // starts while the rest of the native start runs.
  if (!context_.automation) {
    for (const WindowOptions& w : context_.windows) {
      auto created = create_window(w);
      if (!created) {
        std::fprintf(stderr, "error while running the application: %s\n", created.error().c_str());
        return 1;
      }
    }
  }
  start_trace::mark("window");
  // Windows shown without an icon take the default list when it is set.
  set_default_icons(context_.icons);
  // Services start in the order they were added, and all before the setup hook, which can then use
  // them.
  for (auto& s : services_) s->start(*this);
  start_trace::mark("services");
  if (painting) log_target("vek_platform")->info("pages painted on the CPU: {}", *painting);
  if (setup_) setup_(*this);
  start_trace::mark("setup");
  // Deferred work runs even when no page ever shows (a window that fails to
  // load, automation without a session).
  g_timeout_add_seconds(kFirstFrameWaitSeconds, +[](gpointer self) -> gboolean {
    // first_frame_shown() ignores every call after the first, so the timer and a painted window
    // may come in either order.
    static_cast<GtkApp*>(self)->first_frame_shown();
    return G_SOURCE_REMOVE;
  }, this);
  // Nothing to wait for: with no window there is nothing left to do, except in
  // automation, where the session creates the window later.
  if (!windows_.empty() || context_.automation) gtk_main();
  return 0;
}

std::string GtkApp::page_uri(const std::string& page) const {
  std::string path = page;
  if (!path.starts_with('/')) path.insert(path.begin(), '/');
  return fmt::format("{}://{}{}", context_.scheme, context_.host, path);
}

bool GtkApp::is_app_page(std::string_view uri) const {
  return bridge::is_app_origin(uri, context_.scheme, context_.host);
}

// Serves one page resource. An address of another origin, a missing asset source and an asset that
// source does not have all end in the same "not found" error.
void GtkApp::on_scheme(WebKitURISchemeRequest* request, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  start_trace::mark("first asset");
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::optional<SchemeResponse> answer;
  if (uri != nullptr && app->is_app_page(uri) && app->context_.assets) {
    answer = app->context_.assets(path != nullptr ? path : "/");
  }
  if (!answer) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The body moves to the heap and GBytes points into it, so WebKit can go on reading after this
  // method returns, without a copy. The free function is given the string itself, not its
  // characters, and runs with the last reference.
  auto* body = new std::string(std::move(answer->body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, answer->mime.c_str());
  // Setting headers replaces all of them, the content type included.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", answer->mime.c_str());
  if (!answer->csp.empty()) soup_message_headers_append(headers, "Content-Security-Policy", answer->csp.c_str());
  // The response takes over the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void GtkApp::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->context_.automation_name.c_str());
  unsigned major = 0, minor = 0, micro = 0;
  // "1.4.2" gives 1, 4 and 2; "1.4" leaves micro at 0, and text that is no version leaves all
  // three at 0.
  std::sscanf(app->context_.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, major, minor, micro);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(&GtkApp::on_create_web_view), app);
}

// WebKit asks for a view and gets that of a full application window, or null if the window cannot
// be made.
WebKitWebView* GtkApp::on_create_web_view(WebKitAutomationSession*, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  // The session's first view is the first configured window; later ones get a fresh label.
  WindowOptions options = app->context_.windows.empty() ? WindowOptions{} : app->context_.windows.front();
  // With one window open, whose label is the configured one, the next view is "automation-2". It
  // keeps the other options of the first configured window.
  if (options.label.empty() || app->windows_.contains(options.label)) {
    options.label = fmt::format("automation-{}", app->windows_.size() + 1);
  }
  auto created = app->create_window(options);
  if (!created) {
    spdlog::error("automation: {}", created.error());
    return nullptr;
  }
  return static_cast<GtkAppWindow*>(*created)->view();
}

// The map owns the window. The returned pointer is good until the window is destroyed and the loop
// has run the posted delete.
std::expected<Window*, std::string> GtkApp::create_window(const WindowOptions& options) {
  if (options.label.empty()) return std::unexpected("a window needs a label");
  if (windows_.contains(options.label)) {
    return std::unexpected(fmt::format("a window with the label `{}` already exists", options.label));
  }
  auto window = std::make_unique<GtkAppWindow>(*this, options, context_.automation);
  GtkAppWindow* raw = window.get();
  // The window is in the map before its page loads, so that answers and events can find it by
  // label.
  windows_.emplace(options.label, std::move(window));
  had_window_ = true;
  raw->open(page_uri(options.page));
  return raw;
}

// `work` is never run inside this call: it waits in the queue until the first frame, and after
// that it is posted to the loop.
void GtkApp::after_first_frame(std::function<void()> work) {
  if (first_frame_) {
    loop_.post(std::move(work));
    return;
  }
  after_first_frame_.push_back(std::move(work));
}

void GtkApp::first_frame_shown() {
  if (first_frame_) return;
  first_frame_ = true;
  start_trace::mark("deferred work");
  // The queue is emptied before the loop over it, and the work is posted in the order it was
  // added.
  for (auto& work : std::exchange(after_first_frame_, {})) loop_.post(std::move(work));
}

void GtkApp::window_destroyed(const std::string& label) {
  auto it = windows_.find(label);
  if (it == windows_.end()) return;
  // The object may be inside one of its own signal handlers: free it from the loop.
  GtkAppWindow* gone = it->second.release();
  windows_.erase(it);
  loop_.post([gone] { delete gone; });
  // With the last window gone gtk_main() returns, and so does run().
  if (windows_.empty() && had_window_) gtk_main_quit();
}

Window* GtkApp::window(std::string_view label) {
  // The map's std::less<> comparison allows a lookup by string_view without making a string.
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<std::string> GtkApp::window_labels() const {
  std::vector<std::string> labels;
  for (const auto& [label, w] : windows_) labels.push_back(label);
  return labels;
}

// Must run on the loop thread, as it touches windows. A null `label` means every window. Where the
// page does not listen, the event is dropped, or with `keep` stored under its name: two "x" events
// sent early leave only the second.
void GtkApp::deliver(const std::string* label, const std::string& event, const nlohmann::ordered_json& payload,
                     bool keep) {
  std::string script;
  for (auto& [name, w] : windows_) {
    if (label != nullptr && name != *label) continue;
    bool listens = w->listening().contains(event);
    if (!listens && !keep) continue;
    // The script is the same for each window, so it is written once, and only if some window needs
    // it.
    if (script.empty()) script = bridge::event_script(context_.bridge_object, event, payload);
    if (listens) {
      w->evaluate(script);
    } else {
      w->held()[event] = script;
    }
  }
}

void GtkApp::emit(const std::string& event, const nlohmann::ordered_json& payload) {
  if (!loop_.on_loop_thread()) {
    // The task holds copies, because the caller's references may be gone when the loop reaches it.
    loop_.post([this, event, payload] { deliver(nullptr, event, payload); });
    return;
  }
  deliver(nullptr, event, payload);
}

void GtkApp::emit_to(const std::string& label, const std::string& event, const nlohmann::ordered_json& payload) {
  if (!loop_.on_loop_thread()) {
    // `&label` points at the lambda's own copy, which lives as long as the call to deliver().
    loop_.post([this, label, event, payload] { deliver(&label, event, payload); });
    return;
  }
  deliver(&label, event, payload);
}

void GtkApp::emit_to_kept(const std::string& label, const std::string& event, const nlohmann::ordered_json& payload) {
  if (!loop_.on_loop_thread()) {
    loop_.post([this, label, event, payload] { deliver(&label, event, payload, true); });
    return;
  }
  deliver(&label, event, payload, true);
}

// Takes one page message to its answer. The checks come in a fixed order: a usable id, a
// well-formed message, an application page, then for names with a colon a permission; only after
// these does a handler see the call.
void GtkApp::handle_message(GtkAppWindow& from, const std::string& text) {
  start_trace::mark("first call");
  auto message = bridge::parse_message(text);
  const std::string& id = message ? message->id : message.error().id;
  if (id.empty()) {
    spdlog::warn("dropped a message from window {} that no call can be answered under", from.label());
    return;
  }
  // A window closed before its call ends gets no answer; `from` is gone by then.
  // The answer's text is written on the thread that answered (TextSink).
  TextSink sink{[this, label = from.label(), window = &from, id](std::string reply_text) {
    // The label alone is not enough, since a new window may have taken it. The old address is only
    // compared, and used once it proves to be the open window's.
    if (this->window(label) == window) window->answer(id, reply_text);
  }};
  if (!message) {
    sink.deliver(bridge::reply_text(std::unexpected(message.error().reason)));
    return;
  }
  // Only the arguments are moved out of the message; `id` refers to another part of it and was
  // copied into the sink.
  Invoke call(message->cmd, std::move(message->args), from.label(), loop_, std::move(sink));

  // Only the application's own pages may call anything, its own commands included.
  const char* uri = webkit_web_view_get_uri(from.view());
  if (uri == nullptr || !is_app_page(uri)) {
    spdlog::warn("refused {} from a page outside the application: {}", call.command(), uri ? uri : "(none)");
    std::move(call).reject(fmt::format("Command {} not allowed: the page is not one of the application's own",
                                       call.command()));
    return;
  }

  const std::string& cmd = call.command();
  // The colon tells the two kinds apart: "fs:exists" needs a permission and goes to a built-in or
  // a service, while "save" goes straight to the application's handler. A name with a colon never
  // reaches that handler.
  if (cmd.find(':') != std::string::npos) {
    std::string url;
    if (call.args().is_object()) {
      auto u = call.args().find("url");
      if (u != call.args().end() && u->is_string()) url = u->get<std::string>();
    }
    // Without a permission function nothing is granted.
    Admission admission = context_.permissions ? context_.permissions(from.label(), cmd, url) : Admission::not_granted;
    if (admission == Admission::out_of_scope) {
      // An out-of-scope call without a "url" string is reported as a missing argument, since there
      // is no address to name.
      std::move(call).reject(url.empty() ? invalid_args_text("url", cmd, missing_key_reason(cmd, "url"))
                                         : url_not_allowed_text(url));
      return;
    }
    if (admission != Admission::allowed) {
      std::move(call).reject(command_not_allowed_text(cmd));
      return;
    }
    // The first taker wins: built-ins, then services in the order they were added. One that
    // returns false must leave `call` unmoved, because the next handler and the rejection below
    // still use it.
    if (handle_builtin(from, cmd, call)) return;
    for (auto& s : services_) {
      if (s->handle(*this, cmd, call)) return;
    }
    std::move(call).reject(command_not_found_text(cmd));
    return;
  }

  if (commands_ && commands_(call)) return;
  std::move(call).reject(command_not_found_text(cmd));
}

}  // namespace vek_platform
