// The backup commands: write the live backup now, report it, export the
// store to a file the user chose and import one.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "backup_commands_internal.h"
#include "backup_internal.h"
#include "vek_core/atomic_file.h"
#include "vek_core/catalog.h"
#include "vek_core/filing.h"
#include "vek_core/unicode.h"
#include "vek_desktop_lib/backup.h"
#include "vek_desktop_lib/commands/backup_commands.h"
#include "vek_desktop_lib/filing.h"
#include "vek_desktop_lib/session_view.h"

namespace vek_desktop_lib::commands {
namespace {

namespace fs = std::filesystem;
namespace core_backup = vek_core::backup;
using backup::BackupMeta;
using backup::BackupStatus;
using backup::backup_dir;
using backup::build_backup_meta;
using backup::kSignInFirst;
using backup::live_file_name;
using backup::mirror_sql_dir;
using backup::run_live_backup;

// The export's file: streamed into a new temporary file beside the target and
// renamed over it only when the whole script is written, so a failure leaves a
// file the user already had as it was. The missing folders and the temporary
// file are made when the first piece arrives, so a database that fails before
// writing anything touches nothing; a later failure removes what was made.
class ExportFile {
 public:
  explicit ExportFile(fs::path target) : target_(std::move(target)) {}
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;
  ~ExportFile() { discard(); }

  std::expected<void, std::string> write(std::string_view chunk) {
    if (!file_) {
      if (auto opened = open(); !opened) return opened;
    }
    if (auto ok = file_->write(chunk); !ok) return std::unexpected(write_error(ok.error().err));
    return {};
  }

  // Renames the finished file over the target (an empty script still makes the file).
  std::expected<void, std::string> commit() {
    if (!file_) {
      if (auto opened = open(); !opened) return opened;
    }
    if (auto ok = file_->commit(); !ok) {
      discard();
      return std::unexpected(write_error(ok.error().err));
    }
    file_.reset();
    made_.clear();
    return {};
  }

 private:
  std::string write_error(int err) const {
    return fmt::format("Couldn't write {}: {}", core_backup::path_text(target_), std::strerror(err));
  }

  std::expected<void, std::string> open() {
    if (target_.has_parent_path()) {
      // Remember which folders are new, so a failed export can take them away again.
      for (fs::path dir = target_.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        std::error_code ec;
        if (fs::exists(dir, ec) || ec) break;
        made_.push_back(dir);
        if (dir == dir.parent_path()) break;
      }
      std::error_code ec;
      fs::create_directories(target_.parent_path(), ec);
      if (ec) {
        remove_made();
        return std::unexpected(fmt::format("Couldn't create folder: {}", ec.message()));
      }
    }
    auto file = vek_core::atomic_file::AtomicFile::create(target_);
    if (!file) {
      remove_made();
      return std::unexpected(write_error(file.error().err));
    }
    file_.emplace(std::move(*file));
    return {};
  }

  void discard() {
    file_.reset();  // removes the temporary file
    remove_made();
  }

  // Deepest first; a folder that is no longer empty stays.
  void remove_made() {
    for (const fs::path& dir : made_) ::rmdir(dir.c_str());
    made_.clear();
  }

  fs::path target_;
  std::optional<vek_core::atomic_file::AtomicFile> file_;
  std::vector<fs::path> made_;  // folders created for the export, deepest first
};

// Streams the export into `path`; the database error, or a folder or write
// failure, leaves the user's folders and any file at `path` as they were.
std::expected<uint64_t, std::string> write_export(vek_core::db::Connection& conn, const BackupMeta& meta,
                                                  const fs::path& path) {
  ExportFile file(path);
  auto written = core_backup::export_sql(
      conn, meta, [&](std::string_view chunk) -> std::expected<void, std::string> { return file.write(chunk); });
  if (!written) return written;
  if (auto done = file.commit(); !done) return std::unexpected(done.error());
  return written;
}

// The whole file as UTF-8 text, or the reason it cannot be read.
std::expected<std::string, std::string> read_utf8(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return std::unexpected(std::string(std::strerror(err)));
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!vek_core::unicode::is_valid_utf8(text)) {
    return std::unexpected(std::string("stream did not contain valid UTF-8"));
  }
  return text;
}

CommandResult status_json(const std::expected<BackupStatus, std::string>& st) {
  if (!st) return std::unexpected(st.error());
  return core_backup::to_json(*st);
}

CommandResult backup_run_now(AppHandle& app, const Args&) {
  return blocking(app, [](AppHandle& app) -> CommandResult {
    auto state = app.state();
    if (!state) return std::unexpected(std::string(kSignInFirst));
    return status_json(run_live_backup(app, *state));
  });
}

CommandResult backup_status(AppHandle& app, const Args&) {
  return blocking(app, [](AppHandle& app) -> CommandResult {
    auto state = app.state();
    auto live = require_session(app);
    if (!live) return std::unexpected(live.error());
    const BackupMeta meta = build_backup_meta(*state);
    std::optional<fs::path> mirror_file;
    if (auto dir = mirror_sql_dir(*state, meta.business_name)) {
      fs::path file = *dir / live_file_name(*state, meta);
      std::error_code ec;
      (void)fs::status(file, ec);
      if (!ec && fs::exists(file, ec)) mirror_file = std::move(file);
    }
    std::expected<BackupStatus, std::string> st;
    {
      auto conn = live->db->lock();
      st = core_backup::status(*conn, backup_dir(*state), mirror_file, meta);
    }
    if (!st) return std::unexpected(st.error());
    if (st->live_bytes != 0) return core_backup::to_json(*st);
    return status_json(run_live_backup(app, *state));
  });
}

CommandResult backup_export_sql(AppHandle& app, const Args& args) {
  auto path_arg = args.text("path");
  if (!path_arg) return std::unexpected(path_arg.error());
  return blocking(app, [raw = *path_arg](AppHandle& app) -> CommandResult {
    const std::string trimmed(vek_core::unicode::trim(raw));
    if (trimmed.empty()) return std::unexpected(std::string("Choose where to save the SQL export first."));
    auto state = app.state();
    auto live = require_session(app);
    if (!live) return std::unexpected(live.error());
    const BackupMeta meta = build_backup_meta(*state);
    const fs::path path(trimmed);
    std::expected<uint64_t, std::string> bytes;
    {
      auto conn = live->db->lock();
      bytes = write_export(*conn, meta, path);
    }
    if (!bytes) return std::unexpected(bytes.error());

    vek_core::filing::SavedEntry entry;
    entry.path = core_backup::path_text(path);
    entry.folder = path.has_parent_path() ? core_backup::path_text(path.parent_path()) : std::string();
    entry.filename = path.has_filename() ? core_backup::path_text(path.filename()) : std::string("vek-backup.sql");
    entry.activity = "documents";
    entry.activity_folder = "SQL Backups";
    entry.bytes = *bytes;
    entry.saved_at = meta.exported_at;
    filing::push_recent(*state, entry);
    (void)app.emit_all("vek:file-saved", vek_core::filing::to_json(entry));
    return vek_core::filing::to_json(entry);
  });
}

CommandResult backup_import_sql(AppHandle& app, const Args& args) {
  auto path_arg = args.text("path");
  if (!path_arg) return std::unexpected(path_arg.error());
  auto result = blocking(app, [raw = *path_arg](AppHandle& app) -> CommandResult {
    const std::string trimmed(vek_core::unicode::trim(raw));
    auto text = read_utf8(fs::path(trimmed));
    if (!text) return std::unexpected(fmt::format("Couldn't read {}: {}", trimmed, text.error()));
    auto state = app.state();
    auto live = require_session(app);
    if (!live) return std::unexpected(live.error());
    std::optional<std::string> active;
    if (live->business) active = live->business->id;

    OrderedJson answer;
    {
      auto conn = live->db->lock();
      auto report = core_backup::import_sql_str(*conn, *text, active);
      if (!report) return std::unexpected(report.error());
      OrderedJson snaps = OrderedJson::array();
      const std::optional<std::string> business = active ? active : report->business_id;
      if (business) {
        if (auto rows = vek_core::catalog::snapshots(*conn, *business)) {
          for (auto& [key, data] : *rows) snaps.push_back(OrderedJson::array({key, OrderedJson(data)}));
        }
      }
      answer = OrderedJson::object();
      answer["report"] = core_backup::to_json(*report);
      answer["snapshots"] = std::move(snaps);
    }
    state->catalog_versions().bump_all();
    state->kick_backup();
    state->kick_sync();
    return answer;
  });
  if (result) session_view::announce(app);
  return result;
}

}  // namespace

void register_backup_commands(CommandTable& table) {
  table.add("backup_run_now", backup_run_now);
  table.add("backup_status", backup_status);
  table.add("backup_export_sql", backup_export_sql);
  table.add("backup_import_sql", backup_import_sql);
  register_backup_mirror_commands(table);
}

}  // namespace vek_desktop_lib::commands
