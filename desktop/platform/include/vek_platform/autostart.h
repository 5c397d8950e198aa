#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "vek_platform/app.h"

// Launch at login: an XDG autostart entry "<identifier>.desktop" in
// $XDG_CONFIG_HOME/autostart that starts the executable with no arguments.
namespace vek_platform {

// `path` quoted for a desktop entry's Exec key (quoting and escaping rules of
// the desktop entry format); none for a path with a control character.
std::optional<std::string> desktop_exec_quote(const std::string& path);

class AutostartService : public Service {
 public:
  struct Options {
    std::optional<std::filesystem::path> executable;  // default: the running one
    std::optional<std::filesystem::path> folder;      // default: $XDG_CONFIG_HOME/autostart
  };

  AutostartService();
  explicit AutostartService(Options options);
  std::string_view name() const override { return "autostart"; }
  bool handle(Application& app, std::string_view op, Invoke& call) override;

  std::filesystem::path entry_path(const Application& app) const;
  std::expected<void, std::string> enable(const Application& app) const;
  std::expected<void, std::string> disable(const Application& app) const;
  bool is_enabled(const Application& app) const;

 private:
  Options options_;
};

// Writes the application icon (the largest of `AppContext::icons`) where
// desktop entries can name it: "<data folder>/icon.png". Its path, or none.
std::optional<std::filesystem::path> install_icon_file(const Application& app);

}  // namespace vek_platform
