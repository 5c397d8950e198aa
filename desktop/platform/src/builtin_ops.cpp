// The framework's own services for pages: events, windows and the application's identity.
#include <fmt/core.h>

#include "gtk_app.h"

namespace vek_platform {

namespace {

using OJson = nlohmann::ordered_json;

std::optional<std::string> text_arg(const Invoke& call, const char* key) {
  if (!call.args().is_object()) return std::nullopt;
  auto it = call.args().find(key);
  if (it == call.args().end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<double> number_arg(const Invoke& call, const char* key) {
  if (!call.args().is_object()) return std::nullopt;
  auto it = call.args().find(key);
  if (it == call.args().end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

std::optional<bool> bool_arg(const Invoke& call, const char* key) {
  if (!call.args().is_object()) return std::nullopt;
  auto it = call.args().find(key);
  if (it == call.args().end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

OJson payload_arg(const Invoke& call) {
  if (!call.args().is_object()) return nullptr;
  auto it = call.args().find("payload");
  return it == call.args().end() ? OJson(nullptr) : OJson(*it);
}

std::string missing(const Invoke& call, const char* key) {
  return invalid_args_text(key, call.command(), missing_key_reason(call.command(), key));
}

// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a].
std::optional<Rgba> colour_arg(const Invoke& call, const char* key) {
  if (!call.args().is_object()) return std::nullopt;
  auto it = call.args().find(key);
  if (it == call.args().end()) return std::nullopt;
  if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
    uint8_t c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_number_integer()) return std::nullopt;
      int v = (*it)[i].get<int>();
      if (v < 0 || v > 255) return std::nullopt;
      c[i] = static_cast<uint8_t>(v);
    }
    return Rgba{c[0], c[1], c[2], c[3]};
  }
  if (it->is_string()) {
    GdkRGBA rgba;
    std::string s = it->get<std::string>();
    if (!gdk_rgba_parse(&rgba, s.c_str())) return std::nullopt;
    auto byte = [](double v) { return static_cast<uint8_t>(v * 255.0 + 0.5); };
    return Rgba{byte(rgba.red), byte(rgba.green), byte(rgba.blue), byte(rgba.alpha)};
  }
  return std::nullopt;
}

OJson monitor_json(GdkMonitor* monitor) {
  if (monitor == nullptr) return nullptr;
  GdkRectangle r;
  gdk_monitor_get_geometry(monitor, &r);
  int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  OJson m;
  m["name"] = model ? OJson(model) : OJson(nullptr);
  m["position"] = {{"x", r.x * scale}, {"y", r.y * scale}};
  m["size"] = {{"width", r.width * scale}, {"height", r.height * scale}};
  m["scaleFactor"] = scale;
  return m;
}

}  // namespace

bool GtkApp::handle_builtin(GtkAppWindow& from, std::string_view op, Invoke& call) {
  if (op == "event:listen" || op == "event:unlisten") {
    auto event = text_arg(call, "event");
    if (!event) {
      std::move(call).reject(missing(call, "event"));
    } else {
      if (op == "event:listen") {
        from.listening().insert(*event);
      } else {
        from.listening().erase(*event);
      }
      std::move(call).resolve(nullptr);
    }
    return true;
  }
  if (op == "event:emit" || op == "event:emit_to") {
    auto event = text_arg(call, "event");
    auto target = text_arg(call, "target");
    if (!event) {
      std::move(call).reject(missing(call, "event"));
    } else if (op == "event:emit_to" && !target) {
      std::move(call).reject(missing(call, "target"));
    } else {
      if (op == "event:emit") {
        emit(*event, payload_arg(call));
      } else {
        emit_to(*target, *event, payload_arg(call));
      }
      std::move(call).resolve(nullptr);
    }
    return true;
  }
  if (op == "app:name") {
    std::move(call).resolve(context_.name);
    return true;
  }
  if (op == "app:version") {
    std::move(call).resolve(context_.version);
    return true;
  }
  if (op == "app:identifier") {
    std::move(call).resolve(context_.identifier);
    return true;
  }
  if (op == "window:get_all_windows" || op == "webview:get_all_webviews") {
    std::move(call).resolve(window_labels());
    return true;
  }
  if (op == "window:available_monitors" || op == "window:primary_monitor" || op == "window:current_monitor") {
    GdkDisplay* display = gdk_display_get_default();
    if (op == "window:available_monitors") {
      OJson list = OJson::array();
      for (int i = 0; display && i < gdk_display_get_n_monitors(display); ++i) {
        list.push_back(monitor_json(gdk_display_get_monitor(display, i)));
      }
      std::move(call).resolve(std::move(list));
    } else if (op == "window:primary_monitor") {
      std::move(call).resolve(monitor_json(display ? gdk_display_get_primary_monitor(display) : nullptr));
    } else {
      GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(from.view()));
      std::move(call).resolve(monitor_json(display && gdk ? gdk_display_get_monitor_at_window(display, gdk) : nullptr));
    }
    return true;
  }
  if (op == "window:create" || op == "webview:create_webview_window") {
    WindowOptions o;
    auto label = text_arg(call, "label");
    if (!label) {
      std::move(call).reject(missing(call, "label"));
      return true;
    }
    o.label = *label;
    std::string page = text_arg(call, "url").value_or("index.html");
    std::string origin = page_uri("/");
    if (page.starts_with(origin)) page = page.substr(origin.size());
    if (page.find("://") != std::string::npos || page.starts_with("//") || page.find(':') < page.find('/')) {
      std::move(call).reject("windows show the application's own pages only");
      return true;
    }
    o.page = page;
    o.title = text_arg(call, "title").value_or("");
    o.width = static_cast<int>(number_arg(call, "width").value_or(800));
    o.height = static_cast<int>(number_arg(call, "height").value_or(600));
    if (auto v = number_arg(call, "minWidth")) o.min_width = static_cast<int>(*v);
    if (auto v = number_arg(call, "minHeight")) o.min_height = static_cast<int>(*v);
    if (auto v = number_arg(call, "x")) o.x = static_cast<int>(*v);
    if (auto v = number_arg(call, "y")) o.y = static_cast<int>(*v);
    o.decorations = bool_arg(call, "decorations").value_or(true);
    o.fullscreen = bool_arg(call, "fullscreen").value_or(false);
    o.background = colour_arg(call, "backgroundColor");
    auto created = create_window(o);
    if (!created) {
      std::move(call).reject(created.error());
    } else {
      std::move(call).resolve(nullptr);
    }
    return true;
  }

  if (!op.starts_with("window:")) return false;
  // The remaining window operations act on the window named by "label", else the caller's.
  std::string label = text_arg(call, "label").value_or(from.label());
  Window* w = window(label);
  static const std::set<std::string_view, std::less<>> kWindowOps = {
      "window:close",         "window:minimize",     "window:unminimize",   "window:toggle_maximize",
      "window:internal_toggle_maximize", "window:show", "window:set_focus", "window:set_fullscreen",
      "window:set_title",     "window:set_position", "window:start_dragging", "window:title",
      "window:is_fullscreen", "window:is_maximized", "window:is_minimized", "window:is_focused",
      "window:is_visible",    "window:is_decorated", "window:inner_size",   "window:outer_size",
      "window:outer_position", "window:inner_position", "window:scale_factor"};
  if (!kWindowOps.contains(op)) return false;
  if (w == nullptr) {
    std::move(call).reject(fmt::format("window not found: {}", label));
    return true;
  }
  OJson result = nullptr;
  if (op == "window:close") {
    w->close();
  } else if (op == "window:minimize") {
    w->minimize();
  } else if (op == "window:unminimize") {
    w->unminimize();
  } else if (op == "window:toggle_maximize" || op == "window:internal_toggle_maximize") {
    w->toggle_maximize();
  } else if (op == "window:show") {
    w->show();
  } else if (op == "window:set_focus") {
    w->focus();
  } else if (op == "window:set_fullscreen") {
    auto on = bool_arg(call, "value");
    if (!on) {
      std::move(call).reject(missing(call, "value"));
      return true;
    }
    w->set_fullscreen(*on);
  } else if (op == "window:set_title") {
    auto title = text_arg(call, "value");
    if (!title) {
      std::move(call).reject(missing(call, "value"));
      return true;
    }
    w->set_title(*title);
  } else if (op == "window:set_position") {
    auto x = number_arg(call, "x");
    auto y = number_arg(call, "y");
    if (!x || !y) {
      std::move(call).reject(missing(call, x ? "y" : "x"));
      return true;
    }
    w->set_position(static_cast<int>(*x), static_cast<int>(*y));
  } else if (op == "window:start_dragging") {
    w->start_dragging();
  } else if (op == "window:title") {
    result = w->title();
  } else if (op == "window:is_fullscreen") {
    result = w->is_fullscreen();
  } else if (op == "window:is_maximized") {
    result = w->is_maximized();
  } else if (op == "window:is_minimized") {
    result = w->is_minimized();
  } else if (op == "window:is_focused") {
    result = w->is_focused();
  } else if (op == "window:is_visible") {
    result = w->is_visible();
  } else if (op == "window:is_decorated") {
    result = w->is_decorated();
  } else if (op == "window:inner_size" || op == "window:outer_size") {
    auto [width, height] = w->inner_size();
    double s = w->scale_factor();
    result = {{"width", width * s}, {"height", height * s}};
  } else if (op == "window:outer_position" || op == "window:inner_position") {
    auto [x, y] = w->outer_position();
    double s = w->scale_factor();
    result = {{"x", x * s}, {"y", y * s}};
  } else if (op == "window:scale_factor") {
    result = w->scale_factor();
  }
  std::move(call).resolve(std::move(result));
  return true;
}

}  // namespace vek_platform
