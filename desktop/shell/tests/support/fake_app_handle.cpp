/*
 * Stands in for the window layer in tests: it keeps window labels in a set, records requests and
 * events, and can be told to fail. Commands enter through start(), which dispatches them and hands
 * back a slot for the answer; wait() runs the event loop until that slot is filled. One mutex
 * guards the records, because commands may work on other threads. TestApp joins the handle to a
 * real application state, a secret store in memory and a dispatcher, and can set up a session
 * without a server.
 */
#include "support/fake_app_handle.h"

#include <chrono>

#include <fmt/format.h>

namespace vek_test {

FakeAppHandle::FakeAppHandle(std::filesystem::path data_dir)
    : runtime_(std::make_unique<vek_platform::Runtime>(loop_)) {
  if (!data_dir.empty()) data_dir_ = std::move(data_dir);
}

FakeAppHandle::~FakeAppHandle() {
  // The runtime goes first, while the loop its tasks post to still exists; the loop then runs
  // whatever they left behind.
  runtime_.reset();
  // Answers posted by the last tasks.
  loop_.run_pending();
}

vek_desktop_lib::AppStatePtr FakeAppHandle::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void FakeAppHandle::run_on_main(std::move_only_function<void()> fn) {
  // Queued, not run here: the function waits until the loop is next run, for example by wait().
  loop_.post(std::move(fn));
}

std::expected<void, std::string> FakeAppHandle::emit_all(const std::string& event,
                                                         const nlohmann::ordered_json& payload) {
  std::lock_guard lock(mutex_);
  // Fails only with both the flag and a text set. A failed emit leaves no record, whereas
  // request() records before it fails.
  if (fail_emits_ && fail_text_) return std::unexpected(*fail_text_);
  events_.push_back({std::nullopt, event, payload});
  return {};
}

std::expected<void, std::string> FakeAppHandle::emit_to(const std::string& label, const std::string& event,
                                                        const nlohmann::ordered_json& payload) {
  std::lock_guard lock(mutex_);
  if (fail_emits_ && fail_text_) return std::unexpected(*fail_text_);
  events_.push_back({label, event, payload});
  return {};
}

bool FakeAppHandle::has_window(const std::string& label) const {
  std::lock_guard lock(mutex_);
  return windows_.contains(label);
}

std::expected<void, std::string> FakeAppHandle::request(std::string line, const std::string& label) {
  std::lock_guard lock(mutex_);
  // Recorded before the checks, so tests also see requests that were refused.
  requests_.push_back(std::move(line));
  if (fail_text_) return std::unexpected(*fail_text_);
  // The injected failure comes first, so an unknown window is reported only when no failure is
  // set.
  if (!windows_.contains(label)) return std::unexpected(fmt::format("window {} not found", label));
  return {};
}

std::expected<void, std::string> FakeAppHandle::create_window(const vek_desktop_lib::WindowSpec& spec) {
  std::lock_guard lock(mutex_);
  requests_.push_back(fmt::format("create {} {}", spec.label, spec.route));
  // Keeps every attempt, including refused ones; windows_ gains the label only on success.
  created_.push_back(spec);
  if (fail_text_) return std::unexpected(*fail_text_);
  if (windows_.contains(spec.label)) return std::unexpected(fmt::format("a window labelled {} already exists", spec.label));
  windows_.insert(spec.label);
  return {};
}

std::expected<void, std::string> FakeAppHandle::set_title(const std::string& label, const std::string& title) {
  return request(fmt::format("title {} {}", label, title), label);
}

std::expected<void, std::string> FakeAppHandle::show(const std::string& label) {
  return request("show " + label, label);
}

std::expected<void, std::string> FakeAppHandle::unminimize(const std::string& label) {
  return request("unminimize " + label, label);
}

std::expected<void, std::string> FakeAppHandle::focus(const std::string& label) {
  return request("focus " + label, label);
}

std::expected<void, std::string> FakeAppHandle::set_fullscreen(const std::string& label, bool on) {
  return request(fmt::format("fullscreen {} {}", label, on), label);
}

std::expected<void, std::string> FakeAppHandle::print_dialog(const std::string& label) {
  return request("print " + label, label);
}

std::optional<std::filesystem::path> FakeAppHandle::data_dir() const {
  // Read without the mutex, as only the constructor assigns it.
  return data_dir_;
}

std::filesystem::path FakeAppHandle::log_dir() const {
  return data_dir_ ? *data_dir_ / "logs" : std::filesystem::temp_directory_path();
}

std::optional<std::filesystem::path> FakeAppHandle::documents_dir() const {
  std::lock_guard lock(mutex_);
  return documents_dir_;
}

void FakeAppHandle::set_state(vek_desktop_lib::AppStatePtr state) {
  std::lock_guard lock(mutex_);
  state_ = std::move(state);
}

void FakeAppHandle::add_window(const std::string& label) {
  std::lock_guard lock(mutex_);
  windows_.insert(label);
}

void FakeAppHandle::remove_window(const std::string& label) {
  std::lock_guard lock(mutex_);
  windows_.erase(label);
}

void FakeAppHandle::set_documents_dir(std::optional<std::filesystem::path> dir) {
  std::lock_guard lock(mutex_);
  documents_dir_ = std::move(dir);
}

void FakeAppHandle::fail_requests(std::optional<std::string> text, bool emits) {
  std::lock_guard lock(mutex_);
  // No text switches the failures off again, whatever the flag says.
  fail_text_ = std::move(text);
  fail_emits_ = emits;
}

std::vector<EmittedEvent> FakeAppHandle::events() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so the caller can walk it while further events arrive.
  return events_;
}

std::vector<EmittedEvent> FakeAppHandle::events_named(const std::string& event) const {
  std::lock_guard lock(mutex_);
  std::vector<EmittedEvent> out;
  for (const auto& e : events_) {
    if (e.event == event) out.push_back(e);
  }
  return out;
}

std::vector<std::string> FakeAppHandle::window_requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void FakeAppHandle::clear_records() {
  std::lock_guard lock(mutex_);
  // Only the records are cleared; open windows and an injected failure stay in force.
  events_.clear();
  requests_.clear();
  created_.clear();
}

std::vector<vek_desktop_lib::WindowSpec> FakeAppHandle::created_windows() const {
  std::lock_guard lock(mutex_);
  return created_;
}

std::shared_ptr<std::optional<vek_platform::Reply>> FakeAppHandle::start(vek_desktop_lib::Dispatcher& dispatcher,
                                                                         const std::string& command,
                                                                         nlohmann::json args,
                                                                         const std::string& window) {
  // Shared with the reply callback, so an answer that arrives after wait() has given up still has
  // a place to go.
  auto slot = std::make_shared<std::optional<vek_platform::Reply>>();
  vek_platform::Invoke call(command, std::move(args), window, loop_,
                            [slot](vek_platform::Reply reply) { *slot = std::move(reply); });
  // When the dispatcher doesn't take the command, the call is still held here and is rejected with
  // the not-found text, which fills the slot like any other answer.
  if (!dispatcher.dispatch(call)) std::move(call).reject(vek_platform::command_not_found_text(command));
  return slot;
}

vek_platform::Reply FakeAppHandle::wait(const std::shared_ptr<std::optional<vek_platform::Reply>>& slot) {
  // Runs the loop on the calling thread, so posted work gets done meanwhile. After ten seconds a
  // missing answer becomes an error instead of a hang.
  if (!loop_.run_until([&] { return slot->has_value(); }, std::chrono::seconds(10))) {
    return std::unexpected(std::string("test: no answer"));
  }
  // The first star follows the shared pointer, the second opens the optional. The answer is copied
  // out, so the slot keeps it.
  return **slot;
}

vek_platform::Reply FakeAppHandle::call(vek_desktop_lib::Dispatcher& dispatcher, const std::string& command,
                                        nlohmann::json args, const std::string& window) {
  return wait(start(dispatcher, command, std::move(args), window));
}

// ---- TestApp -------------------------------------------------------------------

TestApp::TestApp() : TestApp(vek_desktop_lib::build_command_table()) {}

// State and handle use the same folder. The dispatcher keeps to the handle made just before it, so
// the handle must exist first.
TestApp::TestApp(vek_desktop_lib::CommandTable table)
    : secrets_(std::make_shared<MemorySecretStore>()),
      state_(std::make_shared<vek_desktop_lib::state::AppState>(dir_.path(), secrets_)),
      handle_(std::make_unique<FakeAppHandle>(dir_.path())),
      dispatcher_(std::make_unique<vek_desktop_lib::Dispatcher>(*handle_, std::move(table))) {
  handle_->set_state(state_);
  // Requests for this window succeed from the start; any other label has to be added or created.
  handle_->add_window("main");
}

// Sets the session directly, without the sign-in command: config.json isn't written and no token
// is stored. The database is real, so opening it may store a key in the secret store.
void TestApp::sign_in(const std::string& user_id, const std::string& business_id) {
  auto db = state_->open_db(user_id);
  if (!db) throw std::runtime_error("test sign-in: " + db.error());
  vek_desktop_lib::state::Live live;
  live.server_url = "https://shop.example/v1";
  live.token = "token-" + user_id;
  live.user.id = user_id;
  live.user.email = user_id + "@shop.example";
  // An empty id leaves the business unset, which differs from a business whose id is empty.
  if (!business_id.empty()) {
    vek_core::api::ActiveBusiness b;
    b.id = business_id;
    b.name = "Shop " + business_id;
    b.business_type = "retail";
    b.country_code = "UG";
    b.base_currency = "UGX";
    b.timezone = "Africa/Kampala";
    b.membership_role = "owner";
    live.business = b;
  }
  live.db = *db;
  state_->set_live(std::move(live));
}

void TestApp::sign_out() {
  // Ends the session only; config.json and the stored keys stay as they are.
  state_->set_live(std::nullopt);
}

vek_core::db::SharedDb TestApp::db() const {
  auto live = state_->live();
  // Null when signed out, so callers that lock the result must sign in first.
  return live ? live->db : nullptr;
}

}  // namespace vek_test
