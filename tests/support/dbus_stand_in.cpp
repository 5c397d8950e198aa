/*
 * Runs a D-Bus service on its own thread with its own GLib main context. The constructor starts
 * serve() and blocks until the object is registered and the name request has returned. From then
 * on calls arrive through on_method, and on_service_thread posts work to the same context. The
 * destructor ends the loop and joins, and serve() releases the GLib objects it made.
 */
#include "dbus_stand_in.h"

#include <utility>

namespace vek_test {

DbusStandIn::DbusStandIn(std::string address, std::string bus_name, std::string object_path,
                         std::string introspection_xml, Handler on_call)
    : address_(std::move(address)),
      bus_name_(std::move(bus_name)),
      object_path_(std::move(object_path)),
      introspection_xml_(std::move(introspection_xml)),
      on_call_(std::move(on_call)) {
  thread_ = std::thread([this] { serve(); });
  std::unique_lock lock(mutex_);
  // serve() sets context_ and conn_ before ready_, so this wait also makes them visible to the
  // constructing thread.
  ready_cv_.wait(lock, [this] { return ready_; });
}

DbusStandIn::~DbusStandIn() {
  running_ = false;
  // The loop sleeps inside a blocking iteration, so clearing running_ alone would go unnoticed
  // until some other event arrived.
  g_main_context_wakeup(context_);
  thread_.join();
}

void DbusStandIn::on_service_thread(std::function<void(GDBusConnection*)> fn) {
  // The job can run after this call has returned, so it lives on the heap and the callback deletes
  // it.
  auto* job = new std::pair<DbusStandIn*, std::function<void(GDBusConnection*)>>(this, std::move(fn));
  g_main_context_invoke(
      context_,
      +[](gpointer data) -> gboolean {
        auto* p = static_cast<std::pair<DbusStandIn*, std::function<void(GDBusConnection*)>>*>(data);
        p->second(p->first->conn_);
        delete p;
        return G_SOURCE_REMOVE;
      },
      job);
}

void DbusStandIn::serve() {
  context_ = g_main_context_new();
  // Method calls are delivered to the context that is thread-default at registration, so the push
  // has to come first.
  g_main_context_push_thread_default(context_);
  conn_ = g_dbus_connection_new_for_address_sync(
      address_.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(introspection_xml_.c_str(), nullptr);
  static const GDBusInterfaceVTable vtable = {&DbusStandIn::on_method, nullptr, nullptr, {}};
  g_dbus_connection_register_object(conn_, object_path_.c_str(), info->interfaces[0], &vtable, this, nullptr,
                                    nullptr);
  // The name is requested after the object is registered, so a client that sees the name owned can
  // already call the object.
  GVariant* owned = g_dbus_connection_call_sync(conn_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName",
                                                g_variant_new("(su)", bus_name_.c_str(), 0u), nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (owned != nullptr) g_variant_unref(owned);
  {
    std::lock_guard lock(mutex_);
    ready_ = true;
  }
  ready_cv_.notify_all();
  while (running_) g_main_context_iteration(context_, TRUE);
  g_dbus_node_info_unref(info);
  g_object_unref(conn_);
  g_main_context_pop_thread_default(context_);
  g_main_context_unref(context_);
}

void DbusStandIn::on_method(GDBusConnection* conn, const gchar*, const gchar*, const gchar*, const gchar* method,
                            GVariant* params, GDBusMethodInvocation* invocation, gpointer self) {
  static_cast<DbusStandIn*>(self)->on_call_(conn, method, params, invocation);
}

}  // namespace vek_test
