// A stand-in for the desktop portal's file chooser on the session bus, so an
// end-to-end test answers the application's open and save dialogs the way a
// user would: GTK (with GTK_USE_PORTAL=1) asks org.freedesktop.portal.Desktop,
// and this program answers each dialog with the next path the test gave it.
//
//   portal_stand_in --record FILE [--answer PATH | --answer cancel]...
//
// Each dialog takes the next answer in order; a dialog with no answer left is
// cancelled. Every request is appended to FILE as one JSON line: the method,
// the title and the options (filters, current_name, multiple, directory, ...).
// "ready" is printed once the bus name is owned.
//
// With GTK_USE_PORTAL=1 GLib also asks the portal for proxies and for the
// network's state, so the stand-in answers those as an unsandboxed desktop
// would: no proxy, full connectivity.
#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kBusName = "org.freedesktop.portal.Desktop";
constexpr const char* kObjectPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="SaveFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.ProxyResolver">
    <method name="Lookup">
      <arg type="s" name="uri" direction="in"/>
      <arg type="as" name="proxies" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.NetworkMonitor">
    <method name="GetStatus">
      <arg type="a{sv}" name="status" direction="out"/>
    </method>
    <method name="GetAvailable">
      <arg type="b" name="available" direction="out"/>
    </method>
    <method name="GetMetered">
      <arg type="b" name="metered" direction="out"/>
    </method>
    <method name="GetConnectivity">
      <arg type="u" name="connectivity" direction="out"/>
    </method>
    <method name="CanReach">
      <arg type="s" name="hostname" direction="in"/>
      <arg type="u" name="port" direction="in"/>
      <arg type="b" name="reachable" direction="out"/>
    </method>
    <signal name="changed"/>
    <property name="version" type="u" access="read"/>
  </interface>
</node>)";

constexpr guint32 kFullConnectivity = 4;  // G_NETWORK_CONNECTIVITY_FULL

struct Portal {
  std::string record_path;
  std::deque<std::string> answers;
  GMainLoop* loop = nullptr;
  bool lost = false;
};

// GVariant to JSON, enough for the options GTK sends: byte strings as text
// (without their closing NUL), dictionaries as objects, tuples as arrays.
nlohmann::json to_json(GVariant* v) {
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(v);
    nlohmann::json j = to_json(inner);
    g_variant_unref(inner);
    return j;
  }
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN)) return static_cast<bool>(g_variant_get_boolean(v));
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_STRING) || g_variant_is_of_type(v, G_VARIANT_TYPE_OBJECT_PATH)) {
    return g_variant_get_string(v, nullptr);
  }
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_BYTESTRING)) return g_variant_get_bytestring(v);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(v);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) return g_variant_get_int32(v);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_VARDICT)) {
    nlohmann::json obj = nlohmann::json::object();
    GVariantIter iter;
    const char* key = nullptr;
    GVariant* value = nullptr;
    g_variant_iter_init(&iter, v);
    while (g_variant_iter_next(&iter, "{&sv}", &key, &value)) {
      obj[key] = to_json(value);
      g_variant_unref(value);
    }
    return obj;
  }
  if (g_variant_is_container(v)) {
    nlohmann::json arr = nlohmann::json::array();
    const gsize n = g_variant_n_children(v);
    for (gsize i = 0; i < n; ++i) {
      GVariant* child = g_variant_get_child_value(v, i);
      arr.push_back(to_json(child));
      g_variant_unref(child);
    }
    return arr;
  }
  gchar* printed = g_variant_print(v, TRUE);
  nlohmann::json j = printed;
  g_free(printed);
  return j;
}

// The request object GTK waits on: the caller's unique name without its ':'
// and with '.' as '_', then the caller's handle token.
std::string request_path(const char* sender, const std::string& token) {
  std::string who = sender[0] == ':' ? sender + 1 : sender;
  for (char& c : who) {
    if (c == '.') c = '_';
  }
  return std::string(kObjectPath) + "/request/" + who + "/" + token;
}

void append_record(const Portal& portal, const nlohmann::json& line) {
  std::ofstream out(portal.record_path, std::ios::app);
  out << line.dump() << '\n';
}

// An unsandboxed desktop's network: direct, online, not metered.
void answer_network(const std::string& method, GDBusMethodInvocation* invocation) {
  if (method == "Lookup") {
    const gchar* direct[] = {"direct://", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", direct));
  } else if (method == "GetStatus") {
    GVariantBuilder status;
    g_variant_builder_init(&status, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&status, "{sv}", "available", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&status, "{sv}", "metered", g_variant_new_boolean(FALSE));
    g_variant_builder_add(&status, "{sv}", "connectivity", g_variant_new_uint32(kFullConnectivity));
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(@a{sv})", g_variant_builder_end(&status)));
  } else if (method == "GetConnectivity") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", kFullConnectivity));
  } else {
    // GetAvailable and CanReach say yes, GetMetered says no.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", method != "GetMetered"));
  }
}

void on_method(GDBusConnection* conn, const gchar* sender, const gchar*, const gchar* interface, const gchar* method,
               GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
  if (std::strcmp(interface, "org.freedesktop.portal.FileChooser") != 0) {
    answer_network(method, invocation);
    return;
  }
  auto* portal = static_cast<Portal*>(data);
  const char* parent = nullptr;
  const char* title = nullptr;
  GVariant* options = nullptr;
  g_variant_get(params, "(&s&s@a{sv})", &parent, &title, &options);
  nlohmann::json opts = to_json(options);
  g_variant_unref(options);

  std::string token = "t";
  if (opts.contains("handle_token") && opts["handle_token"].is_string()) token = opts["handle_token"];
  const std::string handle = request_path(sender, token);

  std::string answer = "cancel";
  if (!portal->answers.empty()) {
    answer = portal->answers.front();
    portal->answers.pop_front();
  }
  append_record(*portal, {{"method", method}, {"title", title}, {"options", opts}, {"answer", answer}});
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));

  // "uris" is always there, empty when cancelled: GTK 3 reads it without
  // checking and would follow an unset pointer otherwise.
  guint32 response = 1;  // cancelled
  gchar* uri = nullptr;
  if (answer != "cancel") {
    uri = g_filename_to_uri(answer.c_str(), nullptr, nullptr);
    response = 0;
  }
  const gchar* uris[] = {uri, nullptr};
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, uri != nullptr ? 1 : 0));
  g_free(uri);
  // The portal sends the answer to the caller alone, as the real one does.
  GError* error = nullptr;
  if (!g_dbus_connection_emit_signal(conn, sender, handle.c_str(), kRequestInterface, "Response",
                                     g_variant_new("(u@a{sv})", response, g_variant_builder_end(&results)), &error)) {
    std::fprintf(stderr, "portal_stand_in: Response: %s\n", error->message);
    g_error_free(error);
  }
}

GVariant* on_get_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError** error,
                          gpointer) {
  if (std::strcmp(name, "version") == 0) return g_variant_new_uint32(3);  // every interface at version 3
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", name);
  return nullptr;
}

void on_name_acquired(GDBusConnection*, const gchar*, gpointer) {
  std::printf("ready\n");
  std::fflush(stdout);
}

void on_name_lost(GDBusConnection*, const gchar* name, gpointer data) {
  std::fprintf(stderr, "portal_stand_in: could not own %s\n", name);
  static_cast<Portal*>(data)->lost = true;
  g_main_loop_quit(static_cast<Portal*>(data)->loop);
}

gboolean on_signal(gpointer data) {
  g_main_loop_quit(static_cast<Portal*>(data)->loop);
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  Portal portal;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--record") {
      portal.record_path = argv[i + 1];
    } else if (flag == "--answer") {
      portal.answers.emplace_back(argv[i + 1]);
    } else {
      std::fprintf(stderr, "portal_stand_in: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (portal.record_path.empty() || argc % 2 == 0) {
    std::fprintf(stderr, "usage: portal_stand_in --record FILE [--answer PATH|cancel]...\n");
    return 2;
  }

  GError* error = nullptr;
  GDBusConnection* conn = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (conn == nullptr) {
    std::fprintf(stderr, "portal_stand_in: session bus: %s\n", error->message);
    g_error_free(error);
    return 1;
  }
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  static const GDBusInterfaceVTable vtable = {&on_method, &on_get_property, nullptr, {}};
  for (GDBusInterfaceInfo** iface = info->interfaces; *iface != nullptr; ++iface) {
    if (g_dbus_connection_register_object(conn, kObjectPath, *iface, &vtable, &portal, nullptr, &error) == 0) {
      std::fprintf(stderr, "portal_stand_in: register: %s\n", error->message);
      g_error_free(error);
      return 1;
    }
  }
  portal.loop = g_main_loop_new(nullptr, FALSE);
  const guint owner = g_bus_own_name_on_connection(conn, kBusName, G_BUS_NAME_OWNER_FLAGS_NONE, &on_name_acquired,
                                                   &on_name_lost, &portal, nullptr);
  g_unix_signal_add(SIGTERM, &on_signal, &portal);
  g_unix_signal_add(SIGINT, &on_signal, &portal);
  g_main_loop_run(portal.loop);
  g_bus_unown_name(owner);
  g_main_loop_unref(portal.loop);
  g_dbus_node_info_unref(info);
  g_object_unref(conn);
  return portal.lost ? 1 : 0;
}
