/*
 * Forwards the handle's calls to the running application, looking windows up by label and turning
 * a missing one into an error text. attach comes first, because most methods use `app_` without
 * checking it; setup in lib.cpp then registers the state before it starts the background threads.
 * Two separate mutexes split the shared data: one covers posts and events against detach, the
 * other the state pointer.
 */
#include "platform_app_handle.h"

#include <fmt/core.h>
#include <glib.h>

namespace vek_desktop_lib {

void PlatformAppHandle::attach(vek_platform::Application& app) { app_ = &app; }

// Taking the lock waits for a post or emit already under way in another thread; after that, those
// calls see the flag and leave `app_` alone.
void PlatformAppHandle::detach() {
  std::lock_guard lock(app_mutex_);
  detached_ = true;
}

void PlatformAppHandle::set_state(AppStatePtr state) {
  std::lock_guard lock(state_mutex_);
  state_ = std::move(state);
}

// Returns a copy made under the lock, so the caller's pointer stays its own if set_state later
// replaces the member. Before set_state there is no state to hand out.
AppStatePtr PlatformAppHandle::state() const {
  std::lock_guard lock(state_mutex_);
  return state_;
}

vek_platform::Runtime& PlatformAppHandle::runtime() { return app_->runtime(); }

void PlatformAppHandle::run_on_main(std::move_only_function<void()> fn) {
  std::lock_guard lock(app_mutex_);
  // After detach the task is dropped and the caller is not told, so no code may wait for a posted
  // task without another way out.
  if (!detached_) app_->main_loop().post(std::move(fn));
}

std::expected<void, std::string> PlatformAppHandle::emit_all(const std::string& event,
                                                             const nlohmann::ordered_json& payload) {
  std::lock_guard lock(app_mutex_);
  // Unlike run_on_main, a late event is reported as an error, so a background thread can tell that
  // the application is closing.
  if (detached_) return std::unexpected("the application is closing");
  app_->emit(event, payload);
  return {};
}

std::expected<void, std::string> PlatformAppHandle::emit_to(const std::string& label, const std::string& event,
                                                            const nlohmann::ordered_json& payload) {
  std::lock_guard lock(app_mutex_);
  if (detached_) return std::unexpected("the application is closing");
  app_->emit_to(label, event, payload);
  return {};
}

// Takes no lock, and the window belongs to the application: the callers here use the pointer at
// once and do not keep it.
std::expected<vek_platform::Window*, std::string> PlatformAppHandle::find(const std::string& label) const {
  vek_platform::Window* w = app_->window(label);
  if (w == nullptr) return std::unexpected(fmt::format("window not found: {}", label));
  return w;
}

bool PlatformAppHandle::has_window(const std::string& label) const { return app_->window(label) != nullptr; }

std::expected<void, std::string> PlatformAppHandle::create_window(const WindowSpec& spec) {
  vek_platform::WindowOptions o;
  o.label = spec.label;
  // An empty route opens the application's start page.
  o.page = spec.route.empty() ? "index.html" : spec.route;
  o.title = spec.title;
  o.width = static_cast<int>(spec.width);
  o.height = static_cast<int>(spec.height);
  // A minimum that the spec leaves out keeps the default of WindowOptions; sizes given are cut to
  // whole numbers.
  if (spec.min_width) o.min_width = static_cast<int>(*spec.min_width);
  if (spec.min_height) o.min_height = static_cast<int>(*spec.min_height);
  auto created = app_->create_window(o);
  if (!created) return std::unexpected(created.error());
  return {};
}

std::expected<void, std::string> PlatformAppHandle::set_title(const std::string& label, const std::string& title) {
  auto w = find(label);
  if (!w) return std::unexpected(w.error());
  (*w)->set_title(title);
  return {};
}

std::expected<void, std::string> PlatformAppHandle::show(const std::string& label) {
  auto w = find(label);
  if (!w) return std::unexpected(w.error());
  (*w)->show();
  return {};
}

std::expected<void, std::string> PlatformAppHandle::unminimize(const std::string& label) {
  auto w = find(label);
  if (!w) return std::unexpected(w.error());
  (*w)->unminimize();
  return {};
}

std::expected<void, std::string> PlatformAppHandle::focus(const std::string& label) {
  auto w = find(label);
  if (!w) return std::unexpected(w.error());
  (*w)->focus();
  return {};
}

std::expected<void, std::string> PlatformAppHandle::set_fullscreen(const std::string& label, bool on) {
  auto w = find(label);
  if (!w) return std::unexpected(w.error());
  (*w)->set_fullscreen(on);
  return {};
}

std::expected<void, std::string> PlatformAppHandle::print_dialog(const std::string& label) {
  auto w = find(label);
  if (!w) return std::unexpected(w.error());
  (*w)->print_dialog();
  return {};
}

std::optional<std::filesystem::path> PlatformAppHandle::data_dir() const {
  // The one place that allows for a handle not yet attached. An empty path also counts as no
  // directory, and setup ends the program on that answer.
  if (app_ == nullptr || app_->paths().data.empty()) return std::nullopt;
  return app_->paths().data;
}

std::filesystem::path PlatformAppHandle::log_dir() const { return app_->paths().log; }

std::optional<std::filesystem::path> PlatformAppHandle::documents_dir() const {
  if (const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS); docs != nullptr && *docs != '\0') {
    return std::filesystem::path(docs);
  }
  // GLib gives null when no documents folder is configured, so the home directory stands in; only
  // without both is the result empty.
  if (const char* home = g_get_home_dir(); home != nullptr && *home != '\0') return std::filesystem::path(home);
  return std::nullopt;
}

}  // namespace vek_desktop_lib
