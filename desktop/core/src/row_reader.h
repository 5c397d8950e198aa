#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

#include <fmt/core.h>

#include "vek_core/db.h"

// Reads one result row column by column, refusing a value of the wrong storage
// class (text where an integer belongs, say) instead of quietly converting it.
// The first failure is kept; later reads answer defaults; `finish` reports it.
namespace vek_core::strict {

class RowReader {
 public:
  explicit RowReader(const db::Statement& row) : row_(row) {}

  std::string text(int column) {
    if (!expect(column, SQLITE_TEXT, false)) return {};
    return row_.text(column);
  }
  std::optional<std::string> opt_text(int column) {
    if (!expect(column, SQLITE_TEXT, true) || row_.is_null(column)) return std::nullopt;
    return row_.text(column);
  }
  int64_t int64(int column) {
    if (!expect(column, SQLITE_INTEGER, false)) return 0;
    return row_.int64(column);
  }
  std::optional<int64_t> opt_int64(int column) {
    if (!expect(column, SQLITE_INTEGER, true) || row_.is_null(column)) return std::nullopt;
    return row_.int64(column);
  }

  db::Result<void> finish() const {
    if (error_) return std::unexpected(*error_);
    return {};
  }

 private:
  static const char* name_of(int type) {
    switch (type) {
      case SQLITE_INTEGER: return "an integer";
      case SQLITE_FLOAT: return "a real number";
      case SQLITE_TEXT: return "text";
      case SQLITE_BLOB: return "a blob";
      default: return "NULL";
    }
  }

  bool expect(int column, int want, bool null_ok) {
    if (error_) return false;
    int got = row_.type(column);
    if (got == want || (null_ok && got == SQLITE_NULL)) return true;
    error_ = db::DbError::sqlite(
        fmt::format("column {} holds {} where {} belongs", column, name_of(got), name_of(want)));
    return false;
  }

  const db::Statement& row_;
  std::optional<db::DbError> error_;
};

}  // namespace vek_core::strict
