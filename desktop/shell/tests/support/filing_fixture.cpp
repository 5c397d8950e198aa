/*
 * Runs filing commands against a temporary folder tree and records open and reveal requests as
 * text instead of launching anything. The constructor prepares the folders, installs the recorder
 * and gives the state to the fake app; sign_in must then supply a session for commands that need
 * one. Calls go through the real command table, and files_under shows what reached the disk.
 */
#include "support/filing_fixture.h"

#include <algorithm>

namespace vek_test {

namespace db = vek_core::db;
namespace fs = std::filesystem;

std::optional<fs::path> RecordingShell::documents_dir() const {
  std::lock_guard lock(mutex_);
  return documents_;
}

std::optional<fs::path> RecordingShell::home_dir() const {
  std::lock_guard lock(mutex_);
  return home_;
}

std::expected<void, std::string> RecordingShell::open(const fs::path& path) {
  std::lock_guard lock(mutex_);
  // The failure check comes before the record, so a refused launch leaves no entry in launches().
  if (fail_) return std::unexpected(*fail_);
  launches_.push_back("open " + path.string());
  return {};
}

std::expected<void, std::string> RecordingShell::reveal(const fs::path& path) {
  std::lock_guard lock(mutex_);
  if (fail_) return std::unexpected(*fail_);
  launches_.push_back("reveal " + path.string());
  return {};
}

void RecordingShell::set_documents(std::optional<fs::path> dir) {
  std::lock_guard lock(mutex_);
  documents_ = std::move(dir);
}

void RecordingShell::set_home(std::optional<fs::path> dir) {
  std::lock_guard lock(mutex_);
  home_ = std::move(dir);
}

void RecordingShell::fail_launch(std::optional<std::string> text) {
  std::lock_guard lock(mutex_);
  fail_ = std::move(text);
}

std::vector<std::string> RecordingShell::launches() const {
  std::lock_guard lock(mutex_);
  return launches_;
}

// Only the data folder is created here; the home and Documents paths are merely answers for the
// shell. The recorder stays installed until the destructor replaces it with null.
FilingFixture::FilingFixture()
    : state(std::make_shared<vek_desktop_lib::state::AppState>(dir / "data", secrets)),
      dispatcher(app, vek_desktop_lib::build_command_table()) {
  fs::create_directories(data_dir());
  shell->set_documents(docs());
  shell->set_home(dir / "home");
  vek_desktop_lib::filing::set_system_shell(shell);
  app.set_state(state);
}

FilingFixture::~FilingFixture() { vek_desktop_lib::filing::set_system_shell(nullptr); }

// Builds the session by hand, without a sign-in request. The business id is "b1" whatever name is
// passed, so two names still mean one business id. Throws if the database can't be opened.
db::SharedDb FilingFixture::sign_in(const std::optional<std::string>& business, const std::string& user_id) {
  auto conn = state->open_db(user_id);
  if (!conn) throw std::runtime_error(conn.error());
  vek_desktop_lib::state::Live live;
  live.server_url = "https://shop.example/v1";
  live.token = "tok";
  live.user.id = user_id;
  if (business) {
    vek_core::api::ActiveBusiness b;
    b.id = "b1";
    b.name = *business;
    b.base_currency = "UGX";
    live.business = b;
  }
  live.db = *conn;
  state->set_live(live);
  return *conn;
}

void FilingFixture::sign_out() { state->set_live(std::nullopt); }

vek_platform::Reply FilingFixture::call(const std::string& command, nlohmann::json args) {
  return app.call(dispatcher, command, std::move(args));
}

std::vector<std::string> files_under(const std::filesystem::path& root) {
  std::vector<std::string> out;
  if (!std::filesystem::exists(root)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), root).string());
  }
  // Directory iteration has no fixed order, so sorting keeps comparisons stable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace vek_test
