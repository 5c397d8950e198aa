// A stand-in service on a test's private session bus (a GTestDBus), so code
// that talks to a desktop service over D-Bus is tested without the desktop.
#pragma once

#include <gio/gio.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vek_test {

class DbusStandIn {
 public:
  // Called on the service's thread for each method call; must answer `invocation`.
  using Handler = std::function<void(GDBusConnection* conn, const std::string& method, GVariant* params,
                                     GDBusMethodInvocation* invocation)>;

  // Owns `bus_name` on the bus at `address` and serves `object_path` with the
  // one interface `introspection_xml` describes. Returns once it is serving.
  DbusStandIn(std::string address, std::string bus_name, std::string object_path, std::string introspection_xml,
              Handler on_call);
  ~DbusStandIn();
  DbusStandIn(const DbusStandIn&) = delete;
  DbusStandIn& operator=(const DbusStandIn&) = delete;

  // Runs `fn` on the service's thread with its connection (to emit a signal, say).
  void on_service_thread(std::function<void(GDBusConnection*)> fn);

 private:
  void serve();
  static void on_method(GDBusConnection* conn, const gchar* sender, const gchar* path, const gchar* interface,
                        const gchar* method, GVariant* params, GDBusMethodInvocation* invocation, gpointer self);

  std::string address_;
  std::string bus_name_;
  std::string object_path_;
  std::string introspection_xml_;
  Handler on_call_;
  std::thread thread_;
  GMainContext* context_ = nullptr;
  GDBusConnection* conn_ = nullptr;
  std::atomic<bool> running_{true};
  std::mutex mutex_;
  std::condition_variable ready_cv_;
  bool ready_ = false;
};

}  // namespace vek_test
