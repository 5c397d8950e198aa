#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "vek_platform/app.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

// Desktop notifications through org.freedesktop.Notifications on the session
// bus. Linux has no per-application notification permission, channels,
// action types or mobile listeners; those operations answer accordingly.
namespace vek_platform {

class NotificationService : public Service {
 public:
  NotificationService() = default;
  ~NotificationService() override;
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  std::string_view name() const override { return "notification"; }
  bool handle(Application& app, std::string_view op, Invoke& call) override;

 private:
  struct Shown {
    std::string title;
    std::string body;
  };
  struct Request;

  // The session bus, connected on first use; null with `error` set when there is none.
  GDBusConnection* bus(std::string& error);
  void notify(Application& app, Invoke call);
  void close(Invoke call, const std::vector<uint64_t>& ids);
  static void on_closed(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* params,
                        void* self);

  GDBusConnection* bus_ = nullptr;
  unsigned closed_subscription_ = 0;
  std::map<uint32_t, Shown> active_;
  std::optional<std::string> default_icon_;
};

}  // namespace vek_platform
