#pragma once

#include <mutex>

#include "vek_desktop_lib/app_handle.h"
#include "vek_platform/app.h"

namespace vek_desktop_lib {

// The application handle over the running GTK application. Built before the
// application exists; `attach` binds it in the setup step, before any command
// or background thread can use it.
class PlatformAppHandle : public AppHandle {
 public:
  PlatformAppHandle() = default;
  PlatformAppHandle(const PlatformAppHandle&) = delete;
  PlatformAppHandle& operator=(const PlatformAppHandle&) = delete;

  // Main loop, once. `app` must outlive every use of the handle.
  void attach(vek_platform::Application& app);
  // Main loop, when the event loop has ended: events and posts from other
  // threads are dropped from now on, since the application is going away.
  void detach();
  // Registers the shared state that `state()` answers from now on.
  void set_state(AppStatePtr state);

  AppStatePtr state() const override;
  vek_platform::Runtime& runtime() override;
  void run_on_main(std::move_only_function<void()> fn) override;
  std::expected<void, std::string> emit_all(const std::string& event, const nlohmann::ordered_json& payload) override;
  std::expected<void, std::string> emit_to(const std::string& label, const std::string& event,
                                           const nlohmann::ordered_json& payload) override;
  bool has_window(const std::string& label) const override;
  std::expected<void, std::string> create_window(const WindowSpec& spec) override;
  std::expected<void, std::string> set_title(const std::string& label, const std::string& title) override;
  std::expected<void, std::string> show(const std::string& label) override;
  std::expected<void, std::string> unminimize(const std::string& label) override;
  std::expected<void, std::string> focus(const std::string& label) override;
  std::expected<void, std::string> set_fullscreen(const std::string& label, bool on) override;
  std::expected<void, std::string> print_dialog(const std::string& label) override;
  std::optional<std::filesystem::path> data_dir() const override;
  std::filesystem::path log_dir() const override;
  std::optional<std::filesystem::path> documents_dir() const override;

 private:
  std::expected<vek_platform::Window*, std::string> find(const std::string& label) const;

  vek_platform::Application* app_ = nullptr;
  // Guards the use of `app_` from other threads against `detach`.
  mutable std::mutex app_mutex_;
  bool detached_ = false;
  mutable std::mutex state_mutex_;
  AppStatePtr state_;
};

}  // namespace vek_desktop_lib
