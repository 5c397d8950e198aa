#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/filing.h"
#include "vek_desktop_lib/app_handle.h"
#include "vek_desktop_lib/dispatcher.h"
#include "vek_desktop_lib/state.h"

// The desktop filing service: where the filing settings and the recent saves
// are kept, filing a document with `save_and_record` and opening filed
// documents with the desktop's own programs. The commands are in commands/.
namespace vek_desktop_lib::filing {

using vek_core::filing::FilingSettings;
using vek_core::filing::FolderPreview;
using vek_core::filing::SavedEntry;

// What filing needs of the desktop session: folder look-ups and handing a path
// to the file manager. Tests install a recorder with `set_system_shell`.
class SystemShell {
 public:
  virtual ~SystemShell() = default;
  // The user's configured Documents folder; none when the desktop names none.
  virtual std::optional<std::filesystem::path> documents_dir() const = 0;
  // The user's home folder; none when unknown.
  virtual std::optional<std::filesystem::path> home_dir() const = 0;
  // Opens an absolute path with its default application (a folder in the file
  // manager). Returns once the program has started; the error is the system's text.
  virtual std::expected<void, std::string> open(const std::filesystem::path& path) = 0;
  // Shows an existing file selected in its folder; same contract as `open`.
  virtual std::expected<void, std::string> reveal(const std::filesystem::path& path) = 0;
};

// The Linux desktop: the XDG Documents folder, $HOME, "xdg-open" started with an
// argument list, and the file manager's D-Bus "ShowItems" (else its folder opened).
std::shared_ptr<SystemShell> linux_system_shell();
// The shell filing uses from now on; null restores the Linux one. Thread-safe.
void set_system_shell(std::shared_ptr<SystemShell> shell);
std::shared_ptr<SystemShell> system_shell();

// The result of the three settings commands.
struct FilingView {
  FilingSettings settings;
  std::string resolved_root;
  std::string default_root;
  std::optional<std::string> business_name;
  std::vector<FolderPreview> folders;
  std::vector<SavedEntry> recent;
};

vek_core::json::OrderedJson to_json(const FilingView& view);

// The settings of the signed-in user's database ("device:filing"), else those of
// "filing.json", else the defaults. Takes the database lock itself; never fails.
FilingSettings read_settings(const state::AppState& state) VEK_EXCLUDES(vek_core::db::database_lock);

// Stores the settings in the user's database (when signed in), then replaces
// "filing.json" through a temporary file. A database failure is returned and no
// file is written; a file failure is returned only while signed out.
std::expected<void, std::string> write_settings(const state::AppState& state, const FilingSettings& settings);

// The platform's Documents folder, else home/"Documents", else data dir/"Documents".
// Never created here; never fails.
std::filesystem::path default_docs_dir(const state::AppState& state);

// The filing view as stored right now (settings read back, this UTC month's preview).
FilingView build_view(const state::AppState& state);

// The user's recent saves, newest first; empty when signed out or unreadable.
std::vector<SavedEntry> read_recent(const state::AppState& state);

// Puts `entry` first in the user's recent saves (one per path, at most 30).
// Does nothing while signed out; failures are ignored. Takes the database lock.
void push_recent(const state::AppState& state, const SavedEntry& entry) VEK_EXCLUDES(vek_core::db::database_lock);

// A document to file. The texts it points at must outlive the call.
struct FilingRequest {
  std::string_view bytes = {};
  std::string_view suggested_name = {};
  std::string_view default_ext = {};  // used when the name has no extension
  std::optional<std::string> activity = std::nullopt;
  std::optional<std::string> route = std::nullopt;
  std::optional<std::string> title = std::nullopt;
  bool quiet = false;  // no "vek:file-saved" event
};

// Files the request's bytes into the folder tree under the current settings,
// business and time, enters it in the recent saves and, unless quiet, emits
// "vek:file-saved". Does not look at the automatic-filing flags: callers do.
// The caller must not hold the database lock.
std::expected<SavedEntry, std::string> save_and_record(AppHandle& app, const state::AppState& state,
                                                       const FilingRequest& doc)
    VEK_EXCLUDES(vek_core::db::database_lock);

// True when `path`, resolved through links, lies in the filing root, the default
// root or the data directory, or is a recent save's file or folder.
bool is_allowed_open_target(const std::string& path, const state::AppState& state);

}  // namespace vek_desktop_lib::filing
