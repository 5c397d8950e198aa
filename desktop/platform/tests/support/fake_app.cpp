/*
 * Runs an application on the test's own thread, so nothing queued on its loop happens until a test
 * turns it. `call` joins the two halves: `start` hands the service an invocation whose callback
 * fills a shared slot, and `pump` turns the loop until that slot is full or time is up. Emitted
 * events go into one list under `mu_`, and readers get a copy of it.
 */
#include "fake_app.h"

#include <glib.h>

#include <memory>

namespace vek_platform_test {

FakeApp::FakeApp(const std::filesystem::path& home, std::string identifier) {
  context_.identifier = identifier;
  context_.name = "Example App";
  context_.version = "1.0.0";
  context_.scheme = "app";
  paths_.data = home / ".local/share" / identifier;
  paths_.config = home / ".config" / identifier;
  paths_.cache = home / ".cache" / identifier;
  paths_.log = paths_.data / "logs";
  std::filesystem::create_directories(paths_.data);
  runtime_ = std::make_unique<vek_platform::Runtime>(loop_, vek_platform::Runtime::Sizes{4, 4});
}

FakeApp::~FakeApp() {
  // The runtime goes first, while the loop it was given still exists. Work it leaves on the loop
  // then runs before the other members are destroyed.
  runtime_.reset();
  loop_.run_pending();
}

void FakeApp::emit(const std::string& event, const nlohmann::ordered_json& payload) {
  std::lock_guard lock(mu_);
  events_.push_back({"", event, payload});
}

void FakeApp::emit_to(const std::string& label, const std::string& event, const nlohmann::ordered_json& payload) {
  std::lock_guard lock(mu_);
  events_.push_back({label, event, payload});
}

std::vector<SentEvent> FakeApp::events() const {
  std::lock_guard lock(mu_);
  return events_;
}

std::shared_ptr<std::optional<vek_platform::Reply>> FakeApp::start(vek_platform::Service& service,
                                                                  const std::string& op, nlohmann::json args,
                                                                  const std::string& label) {
  // The callback holds its own share of the slot, so an answer that comes after the caller gave up
  // still has somewhere to land.
  auto reply = std::make_shared<std::optional<vek_platform::Reply>>();
  vek_platform::Invoke invoke(op, std::move(args), label, loop_, [reply](vek_platform::Reply r) { *reply = std::move(r); });
  if (!service.handle(*this, op, invoke)) return nullptr;
  return reply;
}

bool FakeApp::pump(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  // Services may also answer from GLib callbacks on this thread's default context.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    // Short turns of 5 ms let the loop and GLib alternate; one long wait here would hold back
    // answers that come from GLib callbacks.
    loop_.run_until(done, std::chrono::milliseconds(5));
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
  // Asked once more, so an answer that came in the last turn counts even past the deadline.
  return done();
}

std::optional<vek_platform::Reply> FakeApp::call(vek_platform::Service& service, const std::string& op,
                                                 nlohmann::json args, const std::string& label,
                                                 std::chrono::milliseconds timeout) {
  auto reply = start(service, op, std::move(args), label);
  if (!reply) return std::nullopt;
  pump([&] { return reply->has_value(); }, timeout);
  return *reply;
}

}  // namespace vek_platform_test
