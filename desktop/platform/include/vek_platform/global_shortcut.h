#pragma once

#include <expected>
#include <functional>
#include <list>
#include <string>
#include <string_view>

#include "vek_platform/app.h"

namespace vek_platform {

enum class ShortcutState { pressed, released };

// Called on the main loop for every registered shortcut that fires, with the
// accelerator text it was registered under.
using ShortcutHandler = std::function<void(Application& app, const std::string& shortcut, ShortcutState state)>;

// System-wide keyboard shortcuts (X11, through keybinder). Pages may not
// register shortcuts; the native side does.
class GlobalShortcutService : public Service {
 public:
  explicit GlobalShortcutService(ShortcutHandler handler);
  ~GlobalShortcutService() override;
  std::string_view name() const override { return "global-shortcut"; }
  void start(Application& app) override;

  // Main loop, after start. Registers an accelerator such as
  // "CommandOrControl+Shift+Space"; the error says why it could not be.
  std::expected<void, std::string> register_shortcut(const std::string& accelerator);
  bool is_registered(const std::string& accelerator) const;

 private:
  struct Binding {
    GlobalShortcutService* owner;
    std::string accelerator;
    std::string keystring;
  };
  static void on_key(const char* keystring, void* data);

  ShortcutHandler handler_;
  Application* app_ = nullptr;
  bool supported_ = false;
  std::list<Binding> bindings_;
};

}  // namespace vek_platform
