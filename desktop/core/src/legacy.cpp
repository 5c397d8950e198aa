// Finding and summarising the older version's database.
#include "vek_core/legacy.h"

#include <sqlite3.h>

#include <utility>

#include <fmt/core.h>

#include "backup_sql.h"
#include "vek_core/backup.h"

namespace vek_core::legacy {
namespace fs = std::filesystem;
using backup::detail::Stmt;

SearchRoots search_roots(const fs::path& home, const std::optional<fs::path>& appdata,
                         const std::optional<std::string>& xdg_config_home,
                         const std::optional<std::string>& xdg_data_home) {
  // The XDG rule: a variable counts only when it holds an absolute path.
  auto xdg = [](const std::optional<std::string>& v, fs::path fallback) {
    // An unset, empty or relative value falls back to the folder under home, so a variable holding
    // "config" gives home/.config.
    if (v && !v->empty() && fs::path(*v).is_absolute()) return fs::path(*v);
    return fallback;
  };
  return SearchRoots{appdata, xdg(xdg_config_home, home / ".config"), xdg(xdg_data_home, home / ".local/share")};
}

// The order is the priority, since find() takes the first hit. The paths under one folder name all
// come before those under the next: six candidates with appdata, four without.
std::vector<fs::path> candidate_paths(const SearchRoots& roots) {
  std::vector<fs::path> out;
  for (const char* folder : {"vek-desktop", "VEK Desktop"}) {
    if (roots.appdata) out.push_back(*roots.appdata / folder / "vek.db");
    out.push_back(roots.config_dir / folder / "vek.db");
    out.push_back(roots.data_dir / folder / "vek.db");
  }
  return out;
}

std::optional<fs::path> find(const SearchRoots& roots) {
  for (const auto& p : candidate_paths(roots)) {
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined counts as not
    // found and the search goes on.
    if (fs::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

// OldDb owns its connection. A moved-from object holds null, so the handle is closed once.
OldDb::~OldDb() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
}
OldDb::OldDb(OldDb&& o) noexcept : db_(std::exchange(o.db_, nullptr)) {}
OldDb& OldDb::operator=(OldDb&& o) noexcept {
  if (this != &o) {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = std::exchange(o.db_, nullptr);
  }
  return *this;
}

std::expected<OldDb, std::string> open_old(const fs::path& path) {
  const std::string shown = backup::path_text(path);
  // c_str() would end at an embedded NUL and SQLite would open a different, shorter path, so such
  // a name is refused first.
  if (path.native().find('\0') != std::string::npos) {
    return std::unexpected(fmt::format("couldn't open {}: file name contained an unexpected NUL byte", shown));
  }
  sqlite3* raw = nullptr;
  // Read-only and without a key: the old file is plain SQLite and is never written.
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite can return a handle even when opening fails. Wrapping it before rc is tested closes it
  // on each return path.
  OldDb db(raw);
  if (rc != SQLITE_OK) {
    // A null handle has no message of its own, so the text then comes from the result code.
    std::string why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return std::unexpected(fmt::format("couldn't open {}: {}", shown, why));
  }
  sqlite3_busy_timeout(raw, 300);
  Stmt st;
  // Opening does not read the file yet. This first query does, so a file that is not a database,
  // or one that is locked, shows up here.
  rc = st.prepare(raw, "SELECT count(*) FROM sqlite_master");
  if (rc == SQLITE_OK) rc = st.step();
  if (rc == SQLITE_ROW) return db;
  // Extended codes carry the primary code in the low byte: SQLITE_BUSY_RECOVERY is 261, and 261 &
  // 0xff is 5, SQLITE_BUSY.
  const int primary = sqlite3_extended_errcode(raw) & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
    return std::unexpected(std::string("The old VEK Desktop is still open. Close it, then try again."));
  }
  return std::unexpected(std::string("That file isn't a v0.37 database."));
}

bool has_table(const OldDb& db, std::string_view table) {
  Stmt st;
  // Only real tables match, so a view of the same name gives false. A failed query also reads as
  // "no such table".
  if (st.prepare(db.raw(), "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1") != SQLITE_OK) return false;
  st.bind_text(1, table);
  return st.step() == SQLITE_ROW;
}

bool has_column(const OldDb& db, std::string_view table, std::string_view column) {
  Stmt st;
  if (st.prepare(db.raw(), fmt::format("PRAGMA table_info({})", table)) != SQLITE_OK) return false;
  for (;;) {
    int rc = st.step();
    if (rc != SQLITE_ROW) return false;
    // Column 1 of table_info is the column name.
    if (st.type(1) != SQLITE_TEXT) return false;
    if (st.text(1) == column) return true;
  }
}

// A missing table, a missing row, a NULL and an empty text all come back as nullopt, so a caller
// that gets a value knows it is not empty.
std::optional<std::string> old_meta(const OldDb& db, std::string_view key) {
  if (!has_table(db, "meta")) return std::nullopt;
  Stmt st;
  if (st.prepare(db.raw(), "SELECT value FROM meta WHERE key = ?1") != SQLITE_OK) return std::nullopt;
  st.bind_text(1, key);
  if (st.step() != SQLITE_ROW) return std::nullopt;
  auto v = st.opt_text(0);
  if (!v || v->empty()) return std::nullopt;
  return v;
}

std::optional<std::string> old_business(const OldDb& db) {
  auto me = old_meta(db, "me_json");
  if (!me) return std::nullopt;
  auto parsed = json::parse_strict(*me);
  if (!parsed) return std::nullopt;
  const json::Json::json_pointer ptr("/active_business/id");
  // The path is tested first because [] on a non-const value would add missing members, or throw
  // when a parent is a scalar.
  if (!parsed->contains(ptr)) return std::nullopt;
  const auto& v = (*parsed)[ptr];
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

// Any failure counts as 0, so 0 can mean an absent table as well as an empty queue. The table name
// is formatted into the SQL and must be a constant.
int64_t count(const OldDb& db, std::string_view table, std::string_view status) {
  if (!has_table(db, table)) return 0;
  Stmt st;
  if (st.prepare(db.raw(), fmt::format("SELECT count(*) FROM {} WHERE status = ?1", table)) != SQLITE_OK) return 0;
  st.bind_text(1, status);
  if (st.step() != SQLITE_ROW) return 0;
  return st.int64(0);
}

std::expected<Summary, std::string> inspect(const fs::path& path) {
  auto db = open_old(path);
  if (!db) return std::unexpected(db.error());
  Summary s;
  auto mode = old_meta(*db, "printer_mode");
  auto host = old_meta(*db, "escpos_host");
  // A printer is shown only in escpos mode with a host. Host "till" with no stored port gives
  // "till:9100".
  if (mode == "escpos" && host) s.printer = *host + ":" + old_meta(*db, "escpos_port").value_or("9100");
  if (auto user = old_meta(*db, "user_json")) {
    auto parsed = json::parse_strict(*user);
    if (parsed && parsed->is_object()) {
      // The phone number is used only when there is no email member at all.
      const char* key = parsed->contains("email") ? "email" : "phone_number";
      auto it = parsed->find(key);
      if (it != parsed->end() && it->is_string()) s.signed_in_as = it->get<std::string>();
    }
  }
  s.path = backup::path_text(path);
  s.queued_sales = count(*db, "pending_sales", "queued");
  for (const char* t : {"pending_customers", "pending_products", "pending_stock_moves", "pending_cash_movements"}) {
    // A table the old file lacks adds 0, so files with fewer tables can still be summarised.
    s.queued_other += count(*db, t, "queued");
  }
  s.failed = count(*db, "pending_sales", "failed");
  if (has_table(*db, "held_sales")) {
    Stmt st;
    // Held tickets are counted without a status filter, unlike the queues above.
    if (st.prepare(db->raw(), "SELECT count(*) FROM held_sales") == SQLITE_OK && st.step() == SQLITE_ROW) {
      s.held = st.int64(0);
    }
  }
  s.business_id = old_business(*db);
  return s;
}

namespace {
using json::opt;
}  // namespace

json::OrderedJson to_json(const Summary& s) {
  // Members are written in the order of the assignments below, which dump_ordered() then keeps.
  json::OrderedJson j = json::OrderedJson::object();
  j["path"] = s.path;
  j["queued_sales"] = s.queued_sales;
  j["queued_other"] = s.queued_other;
  j["failed"] = s.failed;
  j["held"] = s.held;
  j["printer"] = opt(s.printer);
  j["signed_in_as"] = opt(s.signed_in_as);
  j["business_id"] = opt(s.business_id);
  return j;
}

json::OrderedJson to_json(const Report& r) {
  json::OrderedJson j = json::OrderedJson::object();
  j["sales"] = r.sales;
  j["other_writes"] = r.other_writes;
  j["held"] = r.held;
  j["printer"] = r.printer;
  j["already_here"] = r.already_here;
  j["renamed_to"] = opt(r.renamed_to);
  return j;
}

}  // namespace vek_core::legacy
