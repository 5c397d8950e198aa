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

// The updater: checks a signed update manifest, downloads the package with
// progress events to the page, checks its minisign signature against the
// application's key and installs it. Its settings come from the application
// context (`AppContext::updater`).
namespace vek_platform {

// One offered update, from the manifest.
struct Update {
  std::string version;
  std::optional<std::string> date;
  std::optional<std::string> body;
  std::string url;
  std::string signature;  // Base64 of the .minisig file
};

enum class InstallKind { user, system };

// Semantic-version order of `a` and `b` (<0, 0, >0); a leading "v" is allowed.
std::expected<int, std::string> compare_versions(std::string_view a, std::string_view b);

// The update the manifest offers over `current` for `platform`, none when it
// offers nothing newer; the error is the failure text.
std::expected<std::optional<Update>, std::string> read_manifest(std::string_view text, std::string_view current,
                                                                std::string_view platform);

// A .deb puts the executable under /usr or /opt; anything else is a copy the user owns.
InstallKind install_kind(const std::filesystem::path& executable);

// True for https addresses and plain http to localhost or 127.0.0.1.
bool update_address_allowed(std::string_view url);

// Replaces `target` with `bytes` atomically: written beside it, flushed, renamed over it.
std::expected<void, std::string> replace_file(const std::filesystem::path& target, std::string_view bytes);

// Checks a downloaded package against the Base64 public key file and the
// manifest's Base64 signature; the error is the failure text.
std::expected<void, std::string> check_signature(std::string_view pubkey_base64, std::string_view signature_base64,
                                                 std::string_view package);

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
  void stop(Application& app);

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
