#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "vek_platform/runtime.h"

// The one door from the shell to the application: events, windows, the main
// loop, the runtime and the folders. Commands and background threads are
// written against it, so they run without a window in tests.
namespace vek_desktop_lib::state {
class AppState;
}

namespace vek_desktop_lib {

using AppStatePtr = std::shared_ptr<state::AppState>;

// A window to build at run time.
struct WindowSpec {
  std::string label;
  // The application's own route ("/print"); served from the embedded assets.
  std::string route;
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width;
  std::optional<double> min_height;
};

class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // The shared application state; null until the setup step registers it.
  virtual AppStatePtr state() const = 0;
  // The runtime that runs command tasks and blocking work; lives as long as the handle.
  virtual vek_platform::Runtime& runtime() = 0;
  // Queues `fn` on the main loop; callable from any thread.
  virtual void run_on_main(std::move_only_function<void()> fn) = 0;

  // Events. `payload` goes to the pages as JSON. Callable from any thread; the
  // delivery itself happens on the main loop. An error says why it could not be sent.
  virtual std::expected<void, std::string> emit_all(const std::string& event,
                                                    const nlohmann::ordered_json& payload) = 0;
  virtual std::expected<void, std::string> emit_to(const std::string& label, const std::string& event,
                                                   const nlohmann::ordered_json& payload) = 0;

  // Windows by label. Main loop only; each request answers the framework's error text.
  virtual bool has_window(const std::string& label) const = 0;
  virtual std::expected<void, std::string> create_window(const WindowSpec& spec) = 0;
  virtual std::expected<void, std::string> set_title(const std::string& label, const std::string& title) = 0;
  virtual std::expected<void, std::string> show(const std::string& label) = 0;
  virtual std::expected<void, std::string> unminimize(const std::string& label) = 0;
  virtual std::expected<void, std::string> focus(const std::string& label) = 0;
  virtual std::expected<void, std::string> set_fullscreen(const std::string& label, bool on) = 0;
  // Opens the system print dialog for the window's page.
  virtual std::expected<void, std::string> print_dialog(const std::string& label) = 0;

  // Folders. The per-user application data directory, or none when the system has none.
  virtual std::optional<std::filesystem::path> data_dir() const = 0;
  // Where the log files go.
  virtual std::filesystem::path log_dir() const = 0;
  // The user's Documents folder, else their home folder; none when neither is known.
  virtual std::optional<std::filesystem::path> documents_dir() const = 0;
};

}  // namespace vek_desktop_lib
