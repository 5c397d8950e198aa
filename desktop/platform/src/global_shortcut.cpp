/*
 * Grabs keys for the whole X11 display through keybinder and reports their presses to one handler.
 * start() has to come first: it stores the Application and finds out whether grabbing works at
 * all. register_shortcut() then keeps a Binding and gives keybinder its address, from which
 * on_key() finds the service again, so an element of bindings_ must not move while it is bound.
 */
#include "vek_platform/global_shortcut.h"

#include <fmt/core.h>
#include <keybinder.h>

#include "vek_platform/accelerator.h"

namespace vek_platform {

GlobalShortcutService::GlobalShortcutService(ShortcutHandler handler) : handler_(std::move(handler)) {}

GlobalShortcutService::~GlobalShortcutService() {
  // Unbinding comes before the bindings are freed, or a later key press would call on_key() with a
  // dead pointer.
  for (const Binding& b : bindings_) keybinder_unbind(b.keystring.c_str(), &GlobalShortcutService::on_key);
}

void GlobalShortcutService::start(Application& app) {
  app_ = &app;
  keybinder_init();
  supported_ = keybinder_supported();
}

std::expected<void, std::string> GlobalShortcutService::register_shortcut(const std::string& accelerator) {
  if (app_ == nullptr) return std::unexpected("the global-shortcut service has not started");
  if (!supported_) return std::unexpected("global shortcuts need an X11 display");
  if (is_registered(accelerator)) return std::unexpected(fmt::format("{} is already registered", accelerator));
  auto keystring = gtk_accelerator(accelerator);
  if (!keystring) return std::unexpected(keystring.error());
  // The entry is stored before the grab because keybinder receives its address; a failed grab
  // takes it out again.
  Binding& b = bindings_.emplace_back(Binding{this, accelerator, *keystring});
  // keybinder prints its own warning when the grab fails; the caller reports the error once.
  guint quiet = g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {},
                                  nullptr);
  gboolean bound = keybinder_bind(b.keystring.c_str(), &GlobalShortcutService::on_key, &b);
  g_log_remove_handler(nullptr, quiet);
  if (!bound) {
    bindings_.pop_back();
    return std::unexpected(fmt::format("{} is taken by another application", accelerator));
  }
  return {};
}

// Accelerators are compared as written, not in their converted form.
bool GlobalShortcutService::is_registered(const std::string& accelerator) const {
  for (const Binding& b : bindings_) {
    if (b.accelerator == accelerator) return true;
  }
  return false;
}

void GlobalShortcutService::on_key(const char* /*keystring*/, void* data) {
  // `data` is the Binding given to keybinder_bind.
  auto* b = static_cast<Binding*>(data);
  // keybinder grabs key presses only, so every call is a press.
  if (b->owner->handler_) b->owner->handler_(*b->owner->app_, b->accelerator, ShortcutState::pressed);
}

}  // namespace vek_platform
