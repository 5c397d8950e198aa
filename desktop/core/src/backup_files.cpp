// The backup folder: live file, dated copies, mirror copy, pruning and status.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fmt/core.h>

#include "backup_sql.h"
#include "vek_core/atomic_file.h"
#include "vek_core/backup.h"
#include "vek_core/filing.h"
#include "vek_core/unicode.h"

namespace vek_core::backup {
namespace fs = std::filesystem;

namespace {

constexpr size_t kKeepDaily = 30;

std::string os_error(int err) { return std::strerror(err); }

// The text of a failed backup write: the temporary file's, or the target's when
// the rename failed.
std::string write_error_text(const atomic_file::WriteError& e) {
  if (e.step == atomic_file::WriteError::Step::Rename) {
    return fmt::format("Couldn't finalise {}: {}", path_text(e.path), os_error(e.err));
  }
  return fmt::format("Couldn't write {}: {}", path_text(e.path), os_error(e.err));
}

// A backup file, written as the target with its extension replaced by "sql.tmp"
// and renamed over it on commit; dropped uncommitted, the temporary file is removed.
class BackupFile {
 public:
  static std::expected<BackupFile, std::string> create(const fs::path& target) {
    if (target.has_parent_path()) {
      std::error_code ec;
      fs::create_directories(target.parent_path(), ec);
      if (ec) return std::unexpected(fmt::format("Couldn't create {}: {}", path_text(target.parent_path()), ec.message()));
    }
    fs::path tmp = target;
    tmp.replace_extension("sql.tmp");
    auto file = atomic_file::AtomicFile::create_at(target, tmp);
    if (!file) return std::unexpected(write_error_text(file.error()));
    return BackupFile(std::move(*file));
  }

  std::expected<void, std::string> write(std::string_view bytes) {
    if (auto ok = file_.write(bytes); !ok) return std::unexpected(write_error_text(ok.error()));
    return {};
  }

  std::expected<void, std::string> commit() {
    if (auto ok = file_.commit(); !ok) return std::unexpected(write_error_text(ok.error()));
    return {};
  }

  const fs::path& target() const { return file_.target(); }

 private:
  explicit BackupFile(atomic_file::AtomicFile file) : file_(std::move(file)) {}
  atomic_file::AtomicFile file_;
};

// Copies `source` to `target` through a temporary file beside the target.
std::expected<void, std::string> copy_atomically(const fs::path& source, const fs::path& target) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return std::unexpected(fmt::format("Couldn't read {}: {}", path_text(source), os_error(errno)));
  auto file = BackupFile::create(target);
  if (!file) {
    ::close(in);
    return std::unexpected(file.error());
  }
  std::vector<char> buf(65536);
  for (;;) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(in);
      return std::unexpected(fmt::format("Couldn't read {}: {}", path_text(source), os_error(err)));
    }
    if (n == 0) break;
    if (auto ok = file->write(std::string_view(buf.data(), static_cast<size_t>(n))); !ok) {
      ::close(in);
      return ok;
    }
  }
  ::close(in);
  return file->commit();
}

std::string live_name(std::string_view slug) { return fmt::format("vek-{}-live.sql", slug); }

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string iso_seconds(time_t t) {
  struct tm tm {};
  if (gmtime_r(&t, &tm) == nullptr) return {};
  char buf[32];
  if (std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm) == 0) return {};
  return buf;
}

// ---- Whose backup a file is ------------------------------------------------
//
// The backup folder is shared by every user of this installation, and slugs
// come from business names, so two users (or two businesses) can meet on one
// file name. Each script names its user and business in its header rows, which
// is how a run tells its own files from another's.

struct Owner {
  std::optional<std::string> user_id;
  std::optional<std::string> business_id;
  bool operator==(const Owner&) const = default;
};

Owner owner_of(const BackupMeta& meta) { return Owner{meta.user_id, meta.business_id}; }

// Reads one SQL literal ('text' with '' for a quote, or NULL) at `pos`.
std::optional<std::optional<std::string>> read_literal(std::string_view text, size_t& pos) {
  if (text.substr(pos, 4) == "NULL") {
    pos += 4;
    return std::optional<std::string>();
  }
  if (pos >= text.size() || text[pos] != '\'') return std::nullopt;
  std::string out;
  for (size_t i = pos + 1; i < text.size(); ++i) {
    if (text[i] != '\'') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\'') {
      out.push_back('\'');
      ++i;
      continue;
    }
    pos = i + 1;
    return std::optional<std::string>(std::move(out));
  }
  return std::nullopt;
}

// The user and business a backup file names in its header; none when the file
// is missing or its header does not read (only the first 64 KiB are looked at).
std::optional<Owner> file_owner(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string head(65536, '\0');
  size_t got = 0;
  while (got < head.size()) {
    ssize_t n = ::read(fd, head.data() + got, head.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  head.resize(got);

  // The rows follow the table's creation, after the one-line comments of the header.
  constexpr std::string_view kTable =
      "\nCREATE TABLE IF NOT EXISTS vek_backup_info (\n  key   TEXT PRIMARY KEY,\n  value TEXT\n);\n";
  constexpr std::string_view kRow = "INSERT OR REPLACE INTO vek_backup_info (key, value) VALUES (";
  const std::string_view text = head;
  size_t pos = text.find(kTable);
  if (pos == std::string_view::npos) return std::nullopt;
  pos += kTable.size();
  Owner owner;
  bool saw_user = false;
  bool saw_business = false;
  while (text.substr(pos, kRow.size()) == kRow) {
    pos += kRow.size();
    auto key = read_literal(text, pos);
    if (!key || !*key || text.substr(pos, 2) != ", ") return std::nullopt;
    pos += 2;
    auto value = read_literal(text, pos);
    if (!value || text.substr(pos, 3) != ");\n") return std::nullopt;
    pos += 3;
    if (**key == "user_id") {
      owner.user_id = std::move(*value);
      saw_user = true;
    } else if (**key == "business_id") {
      owner.business_id = std::move(*value);
      saw_business = true;
    }
  }
  if (!saw_user || !saw_business) return std::nullopt;
  return owner;
}

// True when `file` holds another user's or business's backup. A missing file, or
// one whose header does not read, is nobody else's.
bool belongs_to_another(const fs::path& file, const Owner& owner) {
  auto found = file_owner(file);
  return found && *found != owner;
}

// A short, stable tag of the owner for names that would otherwise meet (FNV-1a).
std::string owner_tag(const Owner& owner, size_t hex_digits) {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](std::string_view part, bool present) {
    for (unsigned char c : part) h = (h ^ c) * 1099511628211ull;
    h = (h ^ (present ? 1u : 2u)) * 1099511628211ull;
  };
  mix(owner.user_id.value_or(""), owner.user_id.has_value());
  mix(owner.business_id.value_or(""), owner.business_id.has_value());
  return fmt::format("{:016x}", h).substr(0, hex_digits);
}

// The day of a dated copy, when `exported_at` has one whole ten-byte prefix.
std::optional<std::string> dated_day(const std::string& exported_at) {
  if (exported_at.size() < 10) return std::nullopt;
  if (exported_at.size() > 10 && (static_cast<unsigned char>(exported_at[10]) & 0xC0) == 0x80) return std::nullopt;
  return exported_at.substr(0, 10);
}

}  // namespace

std::string business_slug(const BackupMeta& meta) {
  std::string source = "workspace";
  if (meta.business_name && !unicode::trim(*meta.business_name).empty()) {
    source = *meta.business_name;
  } else if (meta.business_id) {
    source = *meta.business_id;
  }
  std::string safe = filing::sanitize_segment(source);
  // Every character that is not an ASCII letter or digit separates words.
  std::string dashed;
  size_t pos = 0;
  while (pos < safe.size()) {
    char32_t cp = unicode::next_char(safe, pos);
    if (cp >= 'A' && cp <= 'Z') cp = cp - 'A' + 'a';
    bool keep = (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9');
    dashed.push_back(keep ? static_cast<char>(cp) : '-');
  }
  std::string slug;
  size_t i = 0;
  while (i < dashed.size()) {
    size_t j = dashed.find('-', i);
    if (j == std::string::npos) j = dashed.size();
    if (j > i) {
      if (!slug.empty()) slug.push_back('-');
      slug.append(dashed, i, j - i);
    }
    i = j + 1;
  }
  if (slug.empty()) return "workspace";
  if (slug.size() > 48) slug.resize(48);
  return slug;
}

std::expected<void, std::string> atomic_write(const fs::path& target, std::string_view bytes) {
  auto file = BackupFile::create(target);
  if (!file) return std::unexpected(file.error());
  if (auto ok = file->write(bytes); !ok) return ok;
  return file->commit();
}

std::optional<std::string> file_modified_iso(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  std::string text = iso_seconds(st.st_mtim.tv_sec);
  if (text.empty()) return std::nullopt;
  return text;
}

namespace {

// Pruning of the slug's dated copies; with `owner`, copies that name another
// user or business are neither counted nor deleted.
void prune_dated(const fs::path& backup_dir, std::string_view slug, const Owner* owner) {
  const std::string prefix = fmt::format("vek-{}-20", slug);
  const size_t dated_len = fmt::format("vek-{}-YYYY-MM-DD.sql", slug).size();
  std::error_code ec;
  fs::directory_iterator it(backup_dir, ec);
  if (ec) return;
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    if (p.extension() != ".sql") continue;
    std::string name = p.filename().native();
    if (!unicode::is_valid_utf8(name) || name.rfind(prefix, 0) != 0 || ends_with(name, "-live.sql")) continue;
    if (name.size() != dated_len) continue;
    if (owner != nullptr && belongs_to_another(p, *owner)) continue;
    names.push_back(std::move(name));
  }
  if (names.size() <= kKeepDaily) return;
  std::stable_sort(names.begin(), names.end());
  for (size_t i = 0; i + kKeepDaily < names.size(); ++i) {
    fs::remove(backup_dir / names[i], ec);
  }
}

}  // namespace

void prune_daily_snapshots(const fs::path& backup_dir, std::string_view slug) { prune_dated(backup_dir, slug, nullptr); }

std::string backup_slug(const fs::path& backup_dir, const BackupMeta& meta) {
  const std::string base = business_slug(meta);
  const Owner owner = owner_of(meta);
  std::string slug = base;
  for (size_t digits : {size_t(8), size_t(16)}) {
    if (!belongs_to_another(backup_dir / live_name(slug), owner)) return slug;
    slug = fmt::format("{}-{}", base, owner_tag(owner, digits));
  }
  return slug;
}

std::expected<BackupStatus, std::string> status(db::Connection& conn, const fs::path& backup_dir,
                                                const std::optional<fs::path>& mirror_file, const BackupMeta& meta) {
  BackupStatus s;
  const fs::path live = backup_dir / live_name(backup_slug(backup_dir, meta));
  struct stat st {};
  s.live_bytes = ::stat(live.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  if (auto stored = db::get_meta(conn, "last_sql_backup_at"); stored && stored->has_value()) {
    s.last_updated_at = **stored;
  } else {
    s.last_updated_at = file_modified_iso(live);
  }
  auto counts = count_records(conn, meta.business_id);
  if (!counts) return std::unexpected(counts.error());
  s.counts = *counts;

  std::error_code ec;
  fs::directory_iterator it(backup_dir, ec);
  if (!ec) {
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const fs::path& p = it->path();
      if (p.extension() != ".sql") continue;
      struct stat own {};
      if (::lstat(p.c_str(), &own) != 0) continue;
      BackupFileEntry e;
      e.filename = path_text(p.filename());
      e.is_live = ends_with(e.filename, "-live.sql");
      e.path = path_text(p);
      e.bytes = static_cast<uint64_t>(own.st_size);
      e.modified_at = file_modified_iso(p).value_or("");
      s.files.push_back(std::move(e));
    }
  }
  std::stable_sort(s.files.begin(), s.files.end(), [](const BackupFileEntry& a, const BackupFileEntry& b) {
    if (a.is_live != b.is_live) return a.is_live;
    return a.modified_at > b.modified_at;
  });
  s.backup_dir = path_text(backup_dir);
  s.live_path = path_text(live);
  if (mirror_file) s.mirror_path = path_text(*mirror_file);
  return s;
}

std::expected<BackupStatus, std::string> write_live_backup(db::Connection& conn, const fs::path& backup_dir,
                                                           const std::optional<fs::path>& mirror_dir,
                                                           const BackupMeta& meta) {
  std::error_code ec;
  fs::create_directories(backup_dir, ec);
  if (ec) return std::unexpected(fmt::format("Couldn't create SQL backup folder: {}", ec.message()));

  // Never replace or prune another user's or business's files that share the name.
  const Owner owner = owner_of(meta);
  const std::string slug = backup_slug(backup_dir, meta);
  const fs::path live_target = backup_dir / live_name(slug);
  if (belongs_to_another(live_target, owner)) {
    return std::unexpected(
        fmt::format("Couldn't write {}: it holds another account's backup", path_text(live_target)));
  }
  auto live = BackupFile::create(live_target);
  if (!live) return std::unexpected(live.error());

  // The script is streamed once into the live file and the day's copy; only the
  // live file's failures count, a dated copy that fails is simply dropped.
  const std::optional<std::string> day = dated_day(meta.exported_at);
  std::optional<BackupFile> dated;
  if (day) {
    const fs::path dated_target = backup_dir / fmt::format("vek-{}-{}.sql", slug, *day);
    if (!belongs_to_another(dated_target, owner)) {
      if (auto f = BackupFile::create(dated_target)) dated.emplace(std::move(*f));
    }
  }
  auto written = export_sql(conn, meta, [&](std::string_view chunk) -> std::expected<void, std::string> {
    if (auto ok = live->write(chunk); !ok) return ok;
    if (dated && !dated->write(chunk)) dated.reset();
    return {};
  });
  if (!written) return std::unexpected(written.error());
  const fs::path live_path = live->target();
  if (auto ok = live->commit(); !ok) return std::unexpected(ok.error());

  if (day) {
    if (dated) (void)dated->commit();
    prune_dated(backup_dir, slug, &owner);
  }
  // The mirror lies in the user's own folders: its folder and temporary file are
  // made only now that the live file is whole, copied from it.
  std::optional<fs::path> mirror_file;
  if (mirror_dir) {
    fs::path target = *mirror_dir / live_name(slug);
    if (copy_atomically(live_path, target)) mirror_file = std::move(target);
  }
  (void)db::set_meta(conn, "last_sql_backup_at", meta.exported_at);
  return status(conn, backup_dir, mirror_file, meta);
}

json::OrderedJson to_json(const BackupStatus& s) {
  json::OrderedJson files = json::OrderedJson::array();
  for (const auto& f : s.files) {
    json::OrderedJson e = json::OrderedJson::object();
    e["filename"] = f.filename;
    e["path"] = f.path;
    e["bytes"] = f.bytes;
    e["modified_at"] = f.modified_at;
    e["is_live"] = f.is_live;
    files.push_back(std::move(e));
  }
  json::OrderedJson j = json::OrderedJson::object();
  j["backup_dir"] = s.backup_dir;
  j["live_path"] = s.live_path;
  j["mirror_path"] = s.mirror_path ? json::OrderedJson(*s.mirror_path) : json::OrderedJson(nullptr);
  j["last_updated_at"] = s.last_updated_at ? json::OrderedJson(*s.last_updated_at) : json::OrderedJson(nullptr);
  j["live_bytes"] = s.live_bytes;
  j["counts"] = to_json(s.counts);
  j["files"] = std::move(files);
  return j;
}

}  // namespace vek_core::backup
