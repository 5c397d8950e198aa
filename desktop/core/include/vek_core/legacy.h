#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/db.h"
#include "vek_core/json.h"

struct sqlite3;

// The older desktop version's unencrypted "vek.db": where it lies, what it
// holds, and bringing its queued work, held tickets and printer across.
// The old file is only ever read; a write-lock probe takes and drops a lock.
namespace vek_core::legacy {

// Where to look. On this platform the older version kept its folder under the
// XDG config folder (~/.config) or the XDG data folder (~/.local/share).
struct SearchRoots {
  std::optional<std::filesystem::path> appdata;
  std::filesystem::path config_dir;
  std::filesystem::path data_dir;
};

// The roots for a home folder: $XDG_CONFIG_HOME / $XDG_DATA_HOME when given
// (absolute), else home/".config" and home/".local/share".
SearchRoots search_roots(const std::filesystem::path& home, const std::optional<std::filesystem::path>& appdata,
                         const std::optional<std::string>& xdg_config_home,
                         const std::optional<std::string>& xdg_data_home);

// The candidate files in search order: the "vek-desktop" folders first, then
// the "VEK Desktop" ones; the APPDATA rows only when APPDATA is given.
std::vector<std::filesystem::path> candidate_paths(const SearchRoots& roots);

// The first candidate that is an existing regular file (links followed).
std::optional<std::filesystem::path> find(const SearchRoots& roots);

// A read-only connection to the old file, closed when destroyed.
class OldDb {
 public:
  OldDb() = default;
  ~OldDb();
  OldDb(OldDb&& o) noexcept;
  OldDb& operator=(OldDb&& o) noexcept;
  OldDb(const OldDb&) = delete;
  OldDb& operator=(const OldDb&) = delete;
  sqlite3* raw() const { return db_; }

 private:
  friend std::expected<OldDb, std::string> open_old(const std::filesystem::path& path);
  explicit OldDb(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

// Opens the file read-only without a key (a plain SQLite file) with a 300 ms
// busy time-out and reads its schema. "couldn't open {}: {}", "The old VEK
// Desktop is still open. Close it, then try again." or "That file isn't a
// v0.37 database.".
std::expected<OldDb, std::string> open_old(const std::filesystem::path& path);

// Probes of the old schema; `table` and `column` are fixed names of the program.
bool has_table(const OldDb& db, std::string_view table);
bool has_column(const OldDb& db, std::string_view table, std::string_view column);
// An old meta value; none when missing, NULL, not text or empty.
std::optional<std::string> old_meta(const OldDb& db, std::string_view key);
// The text at "/active_business/id" of old meta "me_json".
std::optional<std::string> old_business(const OldDb& db);
// Rows of `table` with that status; 0 on any failure.
int64_t count(const OldDb& db, std::string_view table, std::string_view status);

// What the old database holds.
struct Summary {
  std::string path;
  int64_t queued_sales = 0;
  int64_t queued_other = 0;
  int64_t failed = 0;
  int64_t held = 0;
  std::optional<std::string> printer;
  std::optional<std::string> signed_in_as;
  std::optional<std::string> business_id;
};

json::OrderedJson to_json(const Summary& summary);

// Opens, summarises and closes the old file. Fails only when it cannot be opened.
std::expected<Summary, std::string> inspect(const std::filesystem::path& path);

// What an import did.
struct Report {
  int64_t sales = 0;
  int64_t other_writes = 0;
  int64_t held = 0;
  bool printer = false;
  int64_t already_here = 0;
  std::optional<std::string> renamed_to;
};

json::OrderedJson to_json(const Report& report);

// Brings the old queued writes (as outbox rows and, for sales, local sales),
// held tickets and network printer into `conn` in one transaction, records
// "v037_imported_at", and with `rename` renames the old file to
// "vek.db.migrated" (and its -wal/-shm companions). The caller holds the
// user's database lock. Any failure before the commit leaves `conn` unchanged.
std::expected<Report, std::string> import(const std::filesystem::path& path, db::Connection& conn,
                                          std::string_view business_id, std::string_view imported_at, bool rename);

}  // namespace vek_core::legacy
