#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/memory_secret_store.h"
#include "temp_dir.h"
#include "vek_desktop_lib/app_handle.h"
#include "vek_desktop_lib/dispatcher.h"
#include "vek_desktop_lib/state.h"
#include "vek_platform/invoke.h"
#include "vek_platform/runtime.h"

namespace vek_test {

// One event the fake was asked to send; `label` is none for an app-wide event.
struct EmittedEvent {
  std::optional<std::string> label;
  std::string event;
  nlohmann::ordered_json payload;
};

// An application handle without windows for shell tests. The thread that
// builds it plays the main loop (a QueueLoop); the runtime is real. It records
// every event and window request and pretends the windows in `add_window` exist.
class FakeAppHandle : public vek_desktop_lib::AppHandle {
 public:
  // `data_dir` is what `data_dir()` answers (none when empty).
  explicit FakeAppHandle(std::filesystem::path data_dir = {});
  // Joins the runtime's threads before anything they might touch goes away.
  ~FakeAppHandle() override;

  // ---- AppHandle ----
  vek_desktop_lib::AppStatePtr state() const override;
  vek_platform::Runtime& runtime() override { return *runtime_; }
  void run_on_main(std::move_only_function<void()> fn) override;
  std::expected<void, std::string> emit_all(const std::string& event, const nlohmann::ordered_json& payload) override;
  std::expected<void, std::string> emit_to(const std::string& label, const std::string& event,
                                           const nlohmann::ordered_json& payload) override;
  bool has_window(const std::string& label) const override;
  std::expected<void, std::string> create_window(const vek_desktop_lib::WindowSpec& spec) override;
  std::expected<void, std::string> set_title(const std::string& label, const std::string& title) override;
  std::expected<void, std::string> show(const std::string& label) override;
  std::expected<void, std::string> unminimize(const std::string& label) override;
  std::expected<void, std::string> focus(const std::string& label) override;
  std::expected<void, std::string> set_fullscreen(const std::string& label, bool on) override;
  std::expected<void, std::string> print_dialog(const std::string& label) override;
  std::optional<std::filesystem::path> data_dir() const override;
  std::filesystem::path log_dir() const override;
  std::optional<std::filesystem::path> documents_dir() const override;

  // ---- test controls ----
  void set_state(vek_desktop_lib::AppStatePtr state);
  void add_window(const std::string& label);
  void remove_window(const std::string& label);
  void set_documents_dir(std::optional<std::filesystem::path> dir);
  // Every later window request (and emit, when `emits`) fails with `text`; none clears.
  void fail_requests(std::optional<std::string> text, bool emits = false);

  std::vector<EmittedEvent> events() const;
  // Events named `event` (app-wide and targeted).
  std::vector<EmittedEvent> events_named(const std::string& event) const;
  // Window requests in order, e.g. "create print /print", "show main", "title print VEK Desktop · x".
  std::vector<std::string> window_requests() const;
  // Every window the fake was asked to create, with its full spec, in order.
  std::vector<vek_desktop_lib::WindowSpec> created_windows() const;
  void clear_records();

  vek_platform::QueueLoop& loop() { return loop_; }

  // Sends one call through `dispatcher` as the framework does (an unknown name
  // answers "Command {} not found") and runs the main loop until it is answered.
  // A call left unanswered for 10 s answers "test: no answer".
  vek_platform::Reply call(vek_desktop_lib::Dispatcher& dispatcher, const std::string& command,
                           nlohmann::json args = nlohmann::json::object(), const std::string& window = "main");

  // The same without waiting: the slot fills on the main loop; wait with `wait`.
  std::shared_ptr<std::optional<vek_platform::Reply>> start(vek_desktop_lib::Dispatcher& dispatcher,
                                                            const std::string& command,
                                                            nlohmann::json args = nlohmann::json::object(),
                                                            const std::string& window = "main");
  vek_platform::Reply wait(const std::shared_ptr<std::optional<vek_platform::Reply>>& slot);

 private:
  std::expected<void, std::string> request(std::string line, const std::string& label);

  vek_platform::QueueLoop loop_;
  std::optional<std::filesystem::path> data_dir_;
  std::optional<std::filesystem::path> documents_dir_;
  mutable std::mutex mutex_;
  vek_desktop_lib::AppStatePtr state_;
  std::set<std::string> windows_;
  std::vector<EmittedEvent> events_;
  std::vector<std::string> requests_;
  std::vector<vek_desktop_lib::WindowSpec> created_;
  std::optional<std::string> fail_text_;
  bool fail_emits_ = false;
  // Last, so it is destroyed first: its tasks use everything above.
  std::unique_ptr<vek_platform::Runtime> runtime_;
};

// A whole application for command tests: a temporary data directory, the state
// with an in-memory keyring, the fake handle holding it and a dispatcher with
// every registered command. `sign_in` opens the user's real encrypted database.
class TestApp {
 public:
  TestApp();
  explicit TestApp(vek_desktop_lib::CommandTable table);

  FakeAppHandle& handle() { return *handle_; }
  vek_desktop_lib::state::AppState& state() { return *state_; }
  MemorySecretStore& secrets() { return *secrets_; }
  const std::filesystem::path& data_dir() const { return dir_.path(); }

  // Signs `user_id` in, with the active business `business_id` (none when empty).
  void sign_in(const std::string& user_id = "u1", const std::string& business_id = "b1");
  void sign_out();
  // The signed-in user's shared connection (null when signed out).
  vek_core::db::SharedDb db() const;

  vek_platform::Reply call(const std::string& command, nlohmann::json args = nlohmann::json::object()) {
    return handle_->call(*dispatcher_, command, std::move(args));
  }
  vek_desktop_lib::Dispatcher& dispatcher() { return *dispatcher_; }

 private:
  TempDir dir_;
  std::shared_ptr<MemorySecretStore> secrets_;
  std::shared_ptr<vek_desktop_lib::state::AppState> state_;
  std::unique_ptr<FakeAppHandle> handle_;
  std::unique_ptr<vek_desktop_lib::Dispatcher> dispatcher_;
};

}  // namespace vek_test
