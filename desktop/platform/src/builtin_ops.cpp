// The framework's own services for pages: events, windows and the application's identity.
#include <fmt/core.h>

#include <algorithm>
#include <array>

#include "gtk_app.h"
#include "vek_platform/page_args.h"

namespace vek_platform {

namespace {

using OJson = nlohmann::ordered_json;

// Window geometry as the windowing system can hold it (X11 keeps 16-bit values).
constexpr int kMinSize = 1;
constexpr int kMaxSize = 32767;
constexpr int kMinPosition = -32768;
constexpr int kMaxPosition = 32767;

// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a].
std::expected<std::optional<Rgba>, std::string> colour_arg(const PageArgs& args, const char* key) {
  // An absent colour is no error: the result holds an empty optional, and the caller can tell it
  // from a refused value.
  const nlohmann::json* v = args.member(key);
  if (v == nullptr) return std::nullopt;
  auto refuse = [&] {
    return std::unexpected(args.invalid(key, fmt::format("invalid value: {}, expected a colour", v->dump())));
  };
  if (v->is_array()) {
    if (v->size() != 3 && v->size() != 4) return refuse();
    // Alpha starts at 255, so a list of three numbers gives an opaque colour.
    uint8_t c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < v->size(); ++i) {
      const nlohmann::json& e = (*v)[i];
      if (!e.is_number_integer()) return refuse();
      // Each stored form is compared in its own type before the cast to a byte, so 300 and -1 are
      // both refused instead of wrapping to 44 and 255.
      if (e.is_number_unsigned() ? e.get<uint64_t>() > 255 : (e.get<int64_t>() < 0 || e.get<int64_t>() > 255)) return refuse();
      c[i] = static_cast<uint8_t>(e.get<int64_t>());
    }
    return Rgba{c[0], c[1], c[2], c[3]};
  }
  if (v->is_string()) {
    GdkRGBA rgba;
    std::string s = v->get<std::string>();
    if (!gdk_rgba_parse(&rgba, s.c_str())) return refuse();
    // Turns a 0 to 1 channel into a byte, rounding to nearest: 0.5 gives 127.5 + 0.5 = 128. The
    // clamp comes first because casting a double outside the byte's range is undefined.
    auto byte = [](double x) { return static_cast<uint8_t>(std::clamp(x, 0.0, 1.0) * 255.0 + 0.5); };
    return Rgba{byte(rgba.red), byte(rgba.green), byte(rgba.blue), byte(rgba.alpha)};
  }
  return std::unexpected(args.wrong_type(key, *v, "a colour"));
}

// Monitors in the display's order; a monitor without an output name is "monitor {n}".
OJson monitor_json(GdkDisplay* display, GdkMonitor* monitor) {
  // Becomes JSON null, which is how the callers report that there is no such monitor.
  if (display == nullptr || monitor == nullptr) return nullptr;
  int index = 0;
  // The position in the display's list serves only for the fallback name: the second monitor has
  // index 1 and is called "monitor 2".
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    if (gdk_display_get_monitor(display, i) == monitor) index = i;
  }
  GdkRectangle r;
  gdk_monitor_get_geometry(monitor, &r);
  int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  OJson m;
  m["name"] = (model != nullptr && *model != '\0') ? std::string(model) : fmt::format("monitor {}", index + 1);
  // GDK reports geometry in logical units, and pages get device pixels: at scale 2 a monitor of
  // 1920 by 1080 is reported as 3840 by 2160. The position is scaled the same way.
  m["position"] = {{"x", r.x * scale}, {"y", r.y * scale}};
  m["size"] = {{"width", r.width * scale}, {"height", r.height * scale}};
  m["scaleFactor"] = scale;
  return m;
}

// One operation's handler: the application, the calling window, the call.
using Handler = void (*)(GtkApp& app, GtkAppWindow& from, Invoke& call);

// One row of the operation table. The handler must resolve or reject the call itself, since the
// dispatcher does nothing with it afterwards.
struct Op {
  std::string_view name;
  Handler run;
};

// Serves both event:listen and event:unlisten, told apart by the command name. Listening is
// recorded per window, in the calling window's own set, so one window can't subscribe another.
void listen(GtkApp&, GtkAppWindow& from, Invoke& call) {
  PageArgs args(call.args(), call.command());
  auto event = args.text("event");
  if (!event) return std::move(call).reject(event.error());
  if (!*event) return std::move(call).reject(args.missing("event"));
  if (call.command() == "event:listen") {
    from.listening().insert(**event);
    // The page's handler is in place before it asks to listen.
    auto held = from.held().find(**event);
    // A script held for this event runs as soon as the page listens. It is moved out and its entry
    // erased before evaluate(), so it is delivered once and the iterator is not used after the
    // erase.
    if (held != from.held().end()) {
      std::string script = std::move(held->second);
      from.held().erase(held);
      from.evaluate(script);
    }
  } else {
    from.listening().erase(**event);
  }
  std::move(call).resolve(nullptr);
}

// Serves event:emit and event:emit_to. The target is read in both cases, so an error in reading it
// rejects a plain emit too, but its absence matters only for event:emit_to.
void emit(GtkApp& app, GtkAppWindow&, Invoke& call) {
  PageArgs args(call.args(), call.command());
  bool to_one = call.command() == "event:emit_to";
  auto event = args.text("event");
  auto target = args.text("target");
  if (!event) return std::move(call).reject(event.error());
  if (!*event) return std::move(call).reject(args.missing("event"));
  if (!target) return std::move(call).reject(target.error());
  if (to_one && !*target) return std::move(call).reject(args.missing("target"));
  const nlohmann::json* payload = args.member("payload");
  // A missing payload is sent as null, so listeners get a payload field in either case.
  OJson value = payload ? OJson(*payload) : OJson(nullptr);
  if (to_one) {
    app.emit_to_kept(**target, **event, value);
  } else {
    app.emit(**event, value);
  }
  std::move(call).resolve(nullptr);
}

void app_name(GtkApp& app, GtkAppWindow&, Invoke& call) { std::move(call).resolve(app.context().name); }
void app_version(GtkApp& app, GtkAppWindow&, Invoke& call) { std::move(call).resolve(app.context().version); }
void app_identifier(GtkApp& app, GtkAppWindow&, Invoke& call) { std::move(call).resolve(app.context().identifier); }

void all_windows(GtkApp& app, GtkAppWindow&, Invoke& call) { std::move(call).resolve(app.window_labels()); }

void available_monitors(GtkApp&, GtkAppWindow&, Invoke& call) {
  GdkDisplay* display = gdk_display_get_default();
  OJson list = OJson::array();
  // Without a display the loop does not run, and the page gets an empty list, not an error.
  for (int i = 0; display && i < gdk_display_get_n_monitors(display); ++i) {
    list.push_back(monitor_json(display, gdk_display_get_monitor(display, i)));
  }
  std::move(call).resolve(std::move(list));
}

void primary_monitor(GtkApp&, GtkAppWindow&, Invoke& call) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
  // X servers without a primary output name none: the first monitor stands in.
  if (monitor == nullptr && display && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  std::move(call).resolve(monitor_json(display, monitor));
}

void current_monitor(GtkApp&, GtkAppWindow& from, Invoke& call) {
  GdkDisplay* display = gdk_display_get_default();
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(from.view()));
  // The view has no GdkWindow until it is realized; the answer is then null, as it is without a
  // display.
  std::move(call).resolve(monitor_json(display, display && gdk ? gdk_display_get_monitor_at_window(display, gdk) : nullptr));
}

// Reads the options one after another and stops at the first bad one, so the caller gets a single
// error. Nothing is created here; create_window() passes the result on.
std::expected<WindowOptions, std::string> window_options(GtkApp& app, const PageArgs& args) {
  WindowOptions o;
  auto label = args.text("label");
  if (!label) return std::unexpected(label.error());
  if (!*label) return std::unexpected(args.missing("label"));
  o.label = **label;
  auto url = args.text("url");
  if (!url) return std::unexpected(url.error());
  std::string page = url->value_or("index.html");
  std::string origin = app.page_uri("/");
  // An address under the application's own root is cut down to the part after it, so that the
  // checks below see a relative page.
  if (page.starts_with(origin)) page = page.substr(origin.size());
  // The last test finds a scheme without slashes: in data:text/html the colon at 4 comes before
  // the slash at 9, so it is refused, while a/b:c passes. With neither character both searches
  // give npos, which is not less than itself, so index.html passes. A colon with no slash at all
  // is refused.
  if (page.find("://") != std::string::npos || page.starts_with("//") || page.find(':') < page.find('/')) {
    return std::unexpected("windows show the application's own pages only");
  }
  o.page = page;
  auto title = args.text("title");
  if (!title) return std::unexpected(title.error());
  o.title = title->value_or("");

  // A row pairs an argument with its allowed range and the place its value goes, so that one loop
  // reads all six numbers.
  struct Number {
    const char* key;
    int lo, hi;
    std::optional<int>* out;
  };
  // Width and height are read into optionals of their own because o.width and o.height already
  // hold defaults, which value_or() keeps below when the page gives none.
  std::optional<int> width, height;
  Number numbers[] = {
      {"width", kMinSize, kMaxSize, &width},           {"height", kMinSize, kMaxSize, &height},
      {"minWidth", kMinSize, kMaxSize, &o.min_width},  {"minHeight", kMinSize, kMaxSize, &o.min_height},
      {"x", kMinPosition, kMaxPosition, &o.x},         {"y", kMinPosition, kMaxPosition, &o.y},
  };
  for (const Number& n : numbers) {
    auto v = args.pixels(n.key, n.lo, n.hi);
    if (!v) return std::unexpected(v.error());
    *n.out = *v;
  }
  o.width = width.value_or(o.width);
  o.height = height.value_or(o.height);
  // A position needs both coordinates or neither. The error names the absent one: x alone reports
  // y as missing.
  if (o.x.has_value() != o.y.has_value()) return std::unexpected(args.missing(o.x ? "y" : "x"));

  auto decorations = args.boolean("decorations");
  if (!decorations) return std::unexpected(decorations.error());
  o.decorations = decorations->value_or(true);
  auto fullscreen = args.boolean("fullscreen");
  if (!fullscreen) return std::unexpected(fullscreen.error());
  o.fullscreen = fullscreen->value_or(false);
  auto colour = colour_arg(args, "backgroundColor");
  if (!colour) return std::unexpected(colour.error());
  o.background = *colour;
  return o;
}

// Answers the call and tells the calling window's page, which may be waiting on the event instead.
void create_window(GtkApp& app, GtkAppWindow& from, Invoke& call) {
  // On both paths the event is emitted to the creator before the call is answered. A failure
  // therefore reaches the page twice, as window:error and as the rejection, with the same text.
  PageArgs args(call.args(), call.command());
  // Read apart from window_options() so that the error event can carry the label even when another
  // option was refused. A label that is absent or can't be read becomes empty text here.
  std::string label = args.text("label").value_or(std::nullopt).value_or("");
  std::string creator = from.label();
  auto options = window_options(app, args);
  // Errors in the options and errors from creating the window are folded into one result, so a
  // single branch below reports both.
  std::expected<Window*, std::string> created =
      options ? app.create_window(*options) : std::expected<Window*, std::string>(std::unexpected(options.error()));
  if (!created) {
    app.emit_to(creator, "window:error", OJson{{"label", label}, {"error", created.error()}});
    return std::move(call).reject(created.error());
  }
  app.emit_to(creator, "window:created", OJson{{"label", label}});
  std::move(call).resolve(nullptr);
}

// The operations below act on the window named by "label", else on the caller's.
Window* target(GtkApp& app, GtkAppWindow& from, Invoke& call) {
  // A null result means that the call has already been rejected. Callers must then return without
  // touching it, because a call is answered once.
  PageArgs args(call.args(), call.command());
  auto label = args.text("label");
  if (!label) {
    std::move(call).reject(label.error());
    return nullptr;
  }
  std::string name = label->value_or(from.label());
  Window* w = app.window(name);
  if (w == nullptr) std::move(call).reject(fmt::format("window not found: {}", name));
  return w;
}

// The member function is a template argument, so each action becomes a plain function that fits
// the Handler pointer in the table. It suits actions that take nothing and return nothing; the
// page gets null.
template <void (Window::*action)()>
void window_action(GtkApp& app, GtkAppWindow& from, Invoke& call) {
  Window* w = target(app, from, call);
  if (w == nullptr) return;
  (w->*action)();
  std::move(call).resolve(nullptr);
}

// The same scheme for const queries that return bool; the flag itself is the answer.
template <bool (Window::*query)() const>
void window_flag(GtkApp& app, GtkAppWindow& from, Invoke& call) {
  Window* w = target(app, from, call);
  if (w == nullptr) return;
  std::move(call).resolve((w->*query)());
}

void set_fullscreen(GtkApp& app, GtkAppWindow& from, Invoke& call) {
  Window* w = target(app, from, call);
  if (w == nullptr) return;
  PageArgs args(call.args(), call.command());
  auto on = args.boolean("value");
  if (!on) return std::move(call).reject(on.error());
  // The result has three states: an error, no value, or a value. The inner optional is tested for
  // presence, so an explicit false gets through and leaves fullscreen.
  if (!*on) return std::move(call).reject(args.missing("value"));
  w->set_fullscreen(**on);
  std::move(call).resolve(nullptr);
}

void set_title(GtkApp& app, GtkAppWindow& from, Invoke& call) {
  Window* w = target(app, from, call);
  if (w == nullptr) return;
  PageArgs args(call.args(), call.command());
  auto title = args.text("value");
  if (!title) return std::move(call).reject(title.error());
  if (!*title) return std::move(call).reject(args.missing("value"));
  w->set_title(**title);
  std::move(call).resolve(nullptr);
}

void set_position(GtkApp& app, GtkAppWindow& from, Invoke& call) {
  Window* w = target(app, from, call);
  if (w == nullptr) return;
  PageArgs args(call.args(), call.command());
  auto x = args.pixels("x", kMinPosition, kMaxPosition);
  if (!x) return std::move(call).reject(x.error());
  auto y = args.pixels("y", kMinPosition, kMaxPosition);
  if (!y) return std::move(call).reject(y.error());
  // Both coordinates are required. With x present the error names y; with x or both absent it
  // names x.
  if (!*x || !*y) return std::move(call).reject(args.missing(*x ? "y" : "x"));
  w->set_position(**x, **y);
  std::move(call).resolve(nullptr);
}

void window_title(GtkApp& app, GtkAppWindow& from, Invoke& call) {
  Window* w = target(app, from, call);
  if (w == nullptr) return;
  std::move(call).resolve(w->title());
}

// Answers both window:inner_size and window:outer_size with the inner size. It is multiplied by
// the scale factor: 800 by 600 at scale 2 is reported as 1600 by 1200.
void window_size(GtkApp& app, GtkAppWindow& from, Invoke& call) {
  Window* w = target(app, from, call);
  if (w == nullptr) return;
  auto [width, height] = w->inner_size();
  double s = w->scale_factor();
  std::move(call).resolve(OJson{{"width", width * s}, {"height", height * s}});
}

// Answers both window:inner_position and window:outer_position with the outer position, scaled
// like the size.
void window_position(GtkApp& app, GtkAppWindow& from, Invoke& call) {
  Window* w = target(app, from, call);
  if (w == nullptr) return;
  auto [x, y] = w->outer_position();
  double s = w->scale_factor();
  std::move(call).resolve(OJson{{"x", x * s}, {"y", y * s}});
}

void scale_factor(GtkApp& app, GtkAppWindow& from, Invoke& call) {
  Window* w = target(app, from, call);
  if (w == nullptr) return;
  std::move(call).resolve(w->scale_factor());
}

// The one list of operations: builtin_operations() publishes its names and handle_builtin()
// searches it, so a new row is enough to add an operation. Several names may share a handler; a
// handler that behaves differently by name, such as listen, reads call.command().
constexpr auto kOps = std::to_array<Op>({
    {"event:listen", &listen},
    {"event:unlisten", &listen},
    {"event:emit", &emit},
    {"event:emit_to", &emit},
    {"app:name", &app_name},
    {"app:version", &app_version},
    {"app:identifier", &app_identifier},
    {"window:get_all_windows", &all_windows},
    {"webview:get_all_webviews", &all_windows},
    {"window:available_monitors", &available_monitors},
    {"window:primary_monitor", &primary_monitor},
    {"window:current_monitor", &current_monitor},
    {"window:create", &create_window},
    {"webview:create_webview_window", &create_window},
    {"window:close", &window_action<&Window::close>},
    {"window:minimize", &window_action<&Window::minimize>},
    {"window:unminimize", &window_action<&Window::unminimize>},
    {"window:toggle_maximize", &window_action<&Window::toggle_maximize>},
    {"window:internal_toggle_maximize", &window_action<&Window::toggle_maximize>},
    {"window:show", &window_action<&Window::show>},
    {"window:set_focus", &window_action<&Window::focus>},
    {"window:start_dragging", &window_action<&Window::start_dragging>},
    {"window:set_fullscreen", &set_fullscreen},
    {"window:set_title", &set_title},
    {"window:set_position", &set_position},
    {"window:title", &window_title},
    {"window:is_fullscreen", &window_flag<&Window::is_fullscreen>},
    {"window:is_maximized", &window_flag<&Window::is_maximized>},
    {"window:is_minimized", &window_flag<&Window::is_minimized>},
    {"window:is_focused", &window_flag<&Window::is_focused>},
    {"window:is_visible", &window_flag<&Window::is_visible>},
    {"window:is_decorated", &window_flag<&Window::is_decorated>},
    {"window:inner_size", &window_size},
    {"window:outer_size", &window_size},
    {"window:inner_position", &window_position},
    {"window:outer_position", &window_position},
    {"window:scale_factor", &scale_factor},
});

}  // namespace

std::span<const std::string_view> builtin_operations() {
  // Built on the first call and kept for the life of the program, so the returned span stays
  // valid. The names are views of string literals and need no copies.
  static const auto names = [] {
    std::array<std::string_view, kOps.size()> out;
    for (size_t i = 0; i < kOps.size(); ++i) out[i] = kOps[i].name;
    return out;
  }();
  return names;
}

// False means that the name is unknown and the call is untouched, so the caller can still offer it
// elsewhere or answer it. True means that a handler took it, even if that handler rejected the
// call.
bool GtkApp::handle_builtin(GtkAppWindow& from, std::string_view op, Invoke& call) {
  for (const Op& o : kOps) {
    if (o.name == op) {
      o.run(*this, from, call);
      return true;
    }
  }
  return false;
}

}  // namespace vek_platform
