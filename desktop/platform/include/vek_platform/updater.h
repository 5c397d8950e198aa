#pragma once

#include <atomic>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_platform/app.h"
#include "vek_platform/update_manifest.h"

// The updater: checks a signed update manifest, downloads the package with
// progress events to the page, checks its minisign signature against the
// application's key and installs it. Its settings come from the application
// context (`AppContext::updater`).
namespace vek_platform {

enum class InstallKind { user, system };

// A .deb puts the executable under /usr or /opt; anything else is a copy the user owns.
InstallKind install_kind(const std::filesystem::path& executable);

// Replaces `target` with `bytes` atomically: written beside it, flushed, renamed over it.
std::expected<void, std::string> replace_file(const std::filesystem::path& target, std::string_view bytes);

class UpdaterService : public Service {
 public:
  struct Options {
    // The installed executable; default: the running one.
    std::optional<std::filesystem::path> executable;
    // The command a system install runs with the package path appended.
    std::vector<std::string> privileged_install = {"pkexec", "/usr/bin/dpkg", "-i"};
    std::string platform = "linux-x86_64";
  };

  UpdaterService();
  explicit UpdaterService(Options options);
  std::string_view name() const override { return "updater"; }
  void start(Application& app) override;
  bool handle(Application& app, std::string_view op, Invoke& call) override;
  // Once the event loop has ended: a download still running stops, so the
  // process does not wait for it to finish.
  void stop(Application& app) override;

 private:
  std::expected<nlohmann::ordered_json, std::string> check(Application& app);
  std::expected<void, std::string> download(Application& app, const std::string& label);
  std::expected<void, std::string> install();
  std::expected<void, std::string> install_deb(const std::string& bytes);
  std::filesystem::path executable() const;
  std::string platform_key() const;

  Options options_;
  UpdaterSettings settings_;
  std::string current_version_;
  std::string user_agent_;
  std::string identifier_;

  std::mutex mu_;
  std::optional<Update> found_;
  std::optional<Update> downloaded_update_;
  std::string downloaded_;
  bool downloading_ = false;
  std::atomic<bool> stopping_{false};
};

}  // namespace vek_platform
