#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/db.h"
#include "vek_core/json.h"
#include "vek_core/unicode.h"

// SQL backups of the local store: the script format and its writer, the live
// and dated backup files with their status, and the guarded SQL import.
// Every function that takes a connection expects the caller to hold that
// user's database lock for the whole call.
namespace vek_core::backup {

// Header facts of one backup or export.
struct BackupMeta {
  std::string app_version;
  std::string exported_at;  // now_utc text
  std::optional<std::string> user_id;
  std::optional<std::string> user_email;
  std::optional<std::string> business_id;
  std::optional<std::string> business_name;
  std::optional<std::string> base_currency;
};

// Per-business record counts shown by the backup status and the import report.
struct BackupCounts {
  uint64_t products = 0;
  uint64_t customers = 0;
  uint64_t money_locations = 0;
  uint64_t sales = 0;
  uint64_t held_sales = 0;
  uint64_t queued_outbox = 0;
  uint64_t local_overrides = 0;
  uint64_t snapshots = 0;
};

json::OrderedJson to_json(const BackupCounts& counts);

// Value literals of the script: 'text' with NULs dropped and quotes doubled;
// NULL for an absent value; decimal digits for an integer.
std::string sql_str(std::string_view text);
std::string sql_opt_str(const std::optional<std::string>& text);
std::string sql_opt_i64(std::optional<int64_t> value);

// Receives the script in order, in pieces of about 64 KiB. An error text
// stops the export and comes back from it unchanged.
using ChunkSink = std::function<std::expected<void, std::string>(std::string_view)>;

// Streams the whole script to `sink` and answers its length in bytes. A read
// failure answers "local database: {}"; the sink may then have seen a part.
std::expected<uint64_t, std::string> export_sql(db::Connection& conn, const BackupMeta& meta, const ChunkSink& sink);

// The whole script as one text (export_sql into a growing buffer).
std::expected<std::string, std::string> export_sql_string(db::Connection& conn, const BackupMeta& meta);

// Counts for one business (none or empty: every business). A failure answers
// "local database: {}" and no counts.
std::expected<BackupCounts, std::string> count_records(db::Connection& conn, const std::optional<std::string>& business_id);

// ---- Live and dated backup files ------------------------------------------

struct BackupFileEntry {
  std::string filename;
  std::string path;
  uint64_t bytes = 0;
  std::string modified_at;  // "YYYY-MM-DDTHH:MM:SSZ" or ""
  bool is_live = false;
};

struct BackupStatus {
  std::string backup_dir;
  std::string live_path;
  std::optional<std::string> mirror_path;
  std::optional<std::string> last_updated_at;
  uint64_t live_bytes = 0;
  BackupCounts counts;
  std::vector<BackupFileEntry> files;
};

json::OrderedJson to_json(const BackupStatus& status);

// The path's bytes as UTF-8 with invalid sequences replaced by U+FFFD.
using unicode::path_text;

// The business's file-name slug: 1..48 of [a-z0-9-], or "workspace".
std::string business_slug(const BackupMeta& meta);

// The slug of the meta's user and business in `backup_dir`: `business_slug`,
// unless the live file of that name holds another user's or business's backup
// (as its header names them); then that slug, "-" and a short tag of the owner.
std::string backup_slug(const std::filesystem::path& backup_dir, const BackupMeta& meta);

// Writes the live file, the day's dated copy and (when a mirror folder is
// given, once the live file is whole) the mirror copy, prunes the dated copies,
// records the time in meta "last_sql_backup_at" and answers the folder's
// status. Files are named by `backup_slug`; a file holding another user's or
// business's backup is never replaced or pruned. Only a failure of the folder,
// the export or the live file is an error; the live file is replaced whole or
// left as it was.
std::expected<BackupStatus, std::string> write_live_backup(db::Connection& conn, const std::filesystem::path& backup_dir,
                                                           const std::optional<std::filesystem::path>& mirror_dir,
                                                           const BackupMeta& meta);

// Reads the backup folder and the counts; writes nothing. `mirror_file` is
// reported as given.
std::expected<BackupStatus, std::string> status(db::Connection& conn, const std::filesystem::path& backup_dir,
                                                const std::optional<std::filesystem::path>& mirror_file,
                                                const BackupMeta& meta);

// Writes `bytes` to "<target>.tmp" (the ".sql" becoming ".sql.tmp"), flushes it
// to disk and renames it over `target`, so readers see the old or the new file.
std::expected<void, std::string> atomic_write(const std::filesystem::path& target, std::string_view bytes);

// Modification time (symbolic links followed) as "YYYY-MM-DDTHH:MM:SSZ".
std::optional<std::string> file_modified_iso(const std::filesystem::path& path);

// Deletes all but the 30 greatest dated copies "vek-{slug}-YYYY-MM-DD.sql".
// Never fails; a file it cannot delete is skipped.
void prune_daily_snapshots(const std::filesystem::path& backup_dir, std::string_view slug);

// ---- SQL import ------------------------------------------------------------

struct ImportReport {
  uint64_t statements_executed = 0;
  std::optional<std::string> business_id;
  std::optional<std::string> business_name;
  BackupCounts counts;
};

json::OrderedJson to_json(const ImportReport& report);

// Cuts a script into trimmed, non-empty statements: "--" comments dropped up
// to and with their line feed, ";" ends a statement outside single quotes.
std::vector<std::string> split_sql_statements(std::string_view text);

enum class StatementKind { kTransactionControl, kRun };

// Whether a statement may run: BEGIN/BEGIN TRANSACTION/COMMIT/END are skipped;
// otherwise a whitelisted prefix and table, or the refusal text.
std::expected<StatementKind, std::string> validate_safe_statement(std::string_view statement);

// Checks every statement, then runs the accepted ones in one transaction, each
// prepared once and refused when anything but white space follows it. Any
// failure leaves the store as it was (except a failed count after commit).
std::expected<ImportReport, std::string> import_sql_str(db::Connection& conn, std::string_view text,
                                                        const std::optional<std::string>& active_business_id);

}  // namespace vek_core::backup
