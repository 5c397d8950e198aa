#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_app_handle.h"
#include "support/memory_secret_store.h"
#include "temp_dir.h"
#include "vek_core/db.h"
#include "vek_desktop_lib/dispatcher.h"
#include "vek_desktop_lib/filing.h"
#include "vek_desktop_lib/state.h"

namespace vek_test {

// Stands in for the desktop: answers the folder look-ups it is given and
// records every open / reveal instead of starting a program.
class RecordingShell : public vek_desktop_lib::filing::SystemShell {
 public:
  std::optional<std::filesystem::path> documents_dir() const override;
  std::optional<std::filesystem::path> home_dir() const override;
  std::expected<void, std::string> open(const std::filesystem::path& path) override;
  std::expected<void, std::string> reveal(const std::filesystem::path& path) override;

  void set_documents(std::optional<std::filesystem::path> dir);
  void set_home(std::optional<std::filesystem::path> dir);
  // Every later open / reveal fails with `text`; none clears.
  void fail_launch(std::optional<std::string> text);
  // "open {path}" / "reveal {path}" in order.
  std::vector<std::string> launches() const;

 private:
  mutable std::mutex mutex_;
  std::optional<std::filesystem::path> documents_;
  std::optional<std::filesystem::path> home_;
  std::optional<std::string> fail_;
  std::vector<std::string> launches_;
};

// A data directory, a Documents folder, the application state, a recording
// shell installed for filing and the real dispatcher over a fake app handle.
// The Documents folder is <tmp>/home/Documents; the data dir <tmp>/data.
struct FilingFixture {
  FilingFixture();
  ~FilingFixture();

  std::filesystem::path data_dir() const { return dir / "data"; }
  std::filesystem::path docs() const { return dir / "home" / "Documents"; }
  std::filesystem::path default_root() const { return docs() / "Corvessa"; }

  // Signs user `user_id` in with a fresh encrypted database and, unless none,
  // an active business of that name. Returns the database.
  vek_core::db::SharedDb sign_in(const std::optional<std::string>& business = "Corner Stores",
                                 const std::string& user_id = "u1");
  void sign_out();

  vek_platform::Reply call(const std::string& command, nlohmann::json args = nlohmann::json::object());

  TempDir dir;
  std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
  std::shared_ptr<vek_desktop_lib::state::AppState> state;
  std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
  FakeAppHandle app;
  vek_desktop_lib::Dispatcher dispatcher;
};

// The regular files under `root` as sorted relative paths; none when it is missing.
std::vector<std::string> files_under(const std::filesystem::path& root);

}  // namespace vek_test
