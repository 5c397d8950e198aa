#pragma once

// Small SQLite helpers shared by the backup and legacy modules (private).

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vek_core::backup::detail {

// One prepared statement, finalized on scope exit.
class Stmt {
 public:
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(stmt_); }

  // Prepares exactly `sql`; the engine's return code.
  int prepare(sqlite3* db, std::string_view sql, const char** tail = nullptr) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, tail);
  }
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

  void bind_text(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bind_opt_text(int index, const std::optional<std::string>& text) {
    if (text) {
      bind_text(index, *text);
    } else {
      sqlite3_bind_null(stmt_, index);
    }
  }
  void bind_int64(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
  int step() { return sqlite3_step(stmt_); }

  // Column helpers: NULL reads as none; text is the stored bytes.
  std::optional<std::string> opt_text(int col) const {
    if (sqlite3_column_type(stmt_, col) != SQLITE_TEXT) return std::nullopt;
    return text(col);
  }
  std::string text(int col) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }
  int type(int col) const { return sqlite3_column_type(stmt_, col); }
  int64_t int64(int col) const { return sqlite3_column_int64(stmt_, col); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The engine's message for the connection's last failure.
inline std::string engine_message(sqlite3* db) { return sqlite3_errmsg(db); }

// "local database: {}" with the engine's message.
std::string db_error(sqlite3* db);
std::string db_error_text(std::string_view message);

}  // namespace vek_core::backup::detail
