#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vek_platform/app.h"

// An application without windows for service tests: a queue loop on the test's
// thread, a real runtime, folders under a test folder, and a record of events.
namespace vek_platform_test {

struct SentEvent {
  std::string label;  // empty: to every window
  std::string event;
  nlohmann::ordered_json payload;
};

class FakeApp : public vek_platform::Application {
 public:
  // Folders below `home`, named after `identifier`.
  FakeApp(const std::filesystem::path& home, std::string identifier = "com.example.app");
  ~FakeApp() override;

  const vek_platform::AppContext& context() const override { return context_; }
  const vek_platform::AppPaths& paths() const override { return paths_; }
  vek_platform::MainLoop& main_loop() override { return loop_; }
  vek_platform::Runtime& runtime() override { return *runtime_; }
  void emit(const std::string& event, const nlohmann::ordered_json& payload) override;
  void emit_to(const std::string& label, const std::string& event, const nlohmann::ordered_json& payload) override;
  vek_platform::Window* window(std::string_view) override { return nullptr; }
  std::vector<std::string> window_labels() const override { return {}; }
  std::expected<vek_platform::Window*, std::string> create_window(const vek_platform::WindowOptions&) override {
    return std::unexpected(std::string("no windows in tests"));
  }

  vek_platform::AppContext& mutable_context() { return context_; }
  vek_platform::QueueLoop& loop() { return loop_; }
  std::vector<SentEvent> events() const;

  // Offers `op` from window `label` to `service` without waiting: the answer
  // lands in the returned slot. Null when the service did not take it.
  std::shared_ptr<std::optional<vek_platform::Reply>> start(vek_platform::Service& service, const std::string& op,
                                                            nlohmann::json args = nlohmann::json::object(),
                                                            const std::string& label = "main");
  // Runs the loop and the default GLib context until `done()` or `timeout`; answers `done()`.
  bool pump(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  // Offers `op` from window `label` to `service` and waits for the answer
  // (running the loop meanwhile). Nothing when the service did not take it or
  // no answer came within `timeout`.
  std::optional<vek_platform::Reply> call(vek_platform::Service& service, const std::string& op,
                                          nlohmann::json args = nlohmann::json::object(),
                                          const std::string& label = "main",
                                          std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  vek_platform::AppContext context_;
  vek_platform::AppPaths paths_;
  vek_platform::QueueLoop loop_;
  std::unique_ptr<vek_platform::Runtime> runtime_;
  mutable std::mutex mu_;
  std::vector<SentEvent> events_;
};

}  // namespace vek_platform_test
