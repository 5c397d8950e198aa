// The SQL import: a fixed subset of SQLite statements on the backup's own tables.
// The file's text never reaches sqlite3_exec: every statement is checked, then
// prepared once on its own and refused when anything but white space follows it.
#include <array>

#include <fmt/core.h>

#include "backup_sql.h"
#include "vek_core/backup.h"
#include "vek_core/unicode.h"

namespace vek_core::backup {
namespace {

// Compared with the upper-cased statement, so letter case doesn't matter, but the spacing inside a
// prefix must match exactly. The trailing space is part of the match, and the prefix length
// becomes the offset where the table name is looked for.
constexpr std::array<std::string_view, 3> kPrefixes = {"CREATE TABLE IF NOT EXISTS ", "INSERT OR REPLACE INTO ",
                                                       "INSERT INTO "};
// Kept in lower case because the name taken from a statement is lowered before it is compared.
constexpr std::array<std::string_view, 10> kTables = {"vek_backup_info", "meta",       "products",
                                                      "money_locations", "customers",  "sales",
                                                      "held_sales",      "outbox",     "local_overrides",
                                                      "api_snapshots"};

// Changes letters in place and keeps the byte length, so an offset found in the result also fits
// the original text.
std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Quotes, brackets and dots are not name characters. A quoted table name therefore reads as empty,
// and `main.sales` reads as `main`; both are refused.
bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The trimmed view points into `buf`, so it must be copied out before the clear. Pieces of white
// space alone, as between two semicolons, are dropped.
void push_statement(std::vector<std::string>& out, std::string& buf) {
  std::string_view trimmed = unicode::trim(buf);
  if (!trimmed.empty()) out.emplace_back(trimmed);
  buf.clear();
}

// The backup's business id or name as the file left it; none on any failure.
std::optional<std::string> backup_info(sqlite3* db, std::string_view key) {
  // A NULL value also reads as none, since `opt_text` accepts only a text column.
  detail::Stmt st;
  if (st.prepare(db, "SELECT value FROM vek_backup_info WHERE key = ?1") != SQLITE_OK) return std::nullopt;
  st.bind_text(1, key);
  if (st.step() != SQLITE_ROW) return std::nullopt;
  return st.opt_text(0);
}

// A row statement of a backup takes a few dozen engine steps; a statement that
// runs for millions (a recursive SELECT feeding an INSERT) is stopped, so a
// crafted file cannot hold the database forever.
constexpr int kStepsPerTick = 1000;
// 2000 ticks of 1000 steps allow about two million engine steps; the 2001st tick stops the
// statement.
constexpr int kTicksPerStatement = 2000;

// A non-zero return makes SQLite interrupt the statement, which `run_one` then sees as a failed
// step.
int stop_runaway(void* ticks) { return ++*static_cast<int*>(ticks) > kTicksPerStatement ? 1 : 0; }

// Prepares and runs one statement; the engine's message (or ours) on failure.
std::expected<void, std::string> run_one(sqlite3* db, std::string_view sql) {
  int ticks = 0;
  sqlite3_progress_handler(db, kStepsPerTick, stop_runaway, &ticks);
  // The handler holds a pointer to the local `ticks`, so it must be removed on every return path
  // before that variable is gone.
  struct Off {
    sqlite3* db;
    ~Off() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
  } off{db};
  detail::Stmt st;
  const char* tail = nullptr;
  if (st.prepare(db, sql, &tail) != SQLITE_OK) return std::unexpected(detail::engine_message(db));
  if (!st) return std::unexpected(std::string("the statement holds no SQL"));
  // SQLite compiles one statement and points `tail` just past it. The splitter knows only single
  // quotes and `--`, so an apostrophe inside a block comment can keep two statements in one piece;
  // the second shows up here.
  std::string_view rest(tail, static_cast<size_t>(sql.data() + sql.size() - tail));
  if (!unicode::trim(rest).empty()) {
    return std::unexpected(std::string("the statement holds more than one SQL statement"));
  }
  // Rows a statement returns are stepped over and discarded; only SQLITE_DONE counts as success.
  for (;;) {
    int rc = st.step();
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) return std::unexpected(detail::engine_message(db));
  }
}

}  // namespace

// Semicolons separate statements only outside single quotes. For example, `'a;b'';c';` gives one
// piece, `'a;b'';c'`, because the doubled quote doesn't close the literal.
std::vector<std::string> split_sql_statements(std::string_view text) {
  std::vector<std::string> out;
  std::string buf;
  bool in_quotes = false;
  size_t i = 0;
  const size_t n = text.size();
  // Every special character is ASCII, and UTF-8 never reuses ASCII bytes
  // inside a multi-byte character, so walking bytes walks characters here.
  while (i < n) {
    const char c = text[i];
    if (in_quotes) {
      buf.push_back(c);
      if (c == '\'') {
        // Both quotes are kept and skipped together; taken singly, the first would end the literal
        // and a later semicolon would split it.
        if (i + 1 < n && text[i + 1] == '\'') {
          buf.push_back('\'');
          i += 2;
          continue;
        }
        in_quotes = false;
      }
      ++i;
      continue;
    }
    // Reached only outside quotes, so `--` within a value survives. A comment without a newline
    // runs to the end of the text.
    if (c == '-' && i + 1 < n && text[i + 1] == '-') {
      size_t eol = text.find('\n', i + 2);
      i = eol == std::string_view::npos ? n : eol + 1;
      continue;
    }
    if (c == '\'') {
      in_quotes = true;
      buf.push_back(c);
    } else if (c == ';') {
      push_statement(out, buf);
    } else {
      buf.push_back(c);
    }
    ++i;
  }
  // The last statement needs no closing semicolon.
  push_statement(out, buf);
  return out;
}

// Expects a trimmed statement without its semicolon, as the splitter delivers it. Transaction
// words must be the whole statement; `ROLLBACK`, for one, is refused.
std::expected<StatementKind, std::string> validate_safe_statement(std::string_view statement) {
  const std::string upper = ascii_upper(statement);
  if (upper == "BEGIN" || upper == "BEGIN TRANSACTION" || upper == "COMMIT" || upper == "END") {
    return StatementKind::kTransactionControl;
  }
  size_t after = 0;
  for (std::string_view prefix : kPrefixes) {
    if (upper.rfind(prefix, 0) == 0) {
      after = prefix.size();
      break;
    }
  }
  // No prefix is empty, so zero can only mean that none matched.
  if (after == 0) {
    return std::unexpected(fmt::format("Refused unsafe SQL statement in backup file: {}", unicode::take_chars(statement, 80)));
  }
  // Further white space after the prefix is allowed: `INSERT INTO   Sales (id)` yields `sales`,
  // the name ending at the next space.
  size_t pos = after;
  while (pos < statement.size()) {
    size_t next = pos;
    if (!unicode::is_white_space(unicode::next_char(statement, next))) break;
    pos = next;
  }
  std::string table;
  while (pos < statement.size() && is_name_char(statement[pos])) {
    char c = statement[pos++];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    table.push_back(c);
  }
  for (std::string_view known : kTables) {
    if (table == known) return StatementKind::kRun;
  }
  return std::unexpected(fmt::format("Backup file references unknown table '{}'.", table));
}

std::expected<ImportReport, std::string> import_sql_str(db::Connection& conn, std::string_view text,
                                                        const std::optional<std::string>& active_business_id) {
  const std::vector<std::string> statements = split_sql_statements(text);
  if (statements.empty()) return std::unexpected(std::string("That SQL file is empty."));
  // These pointers refer to elements of `statements`, which must not change while they are in use.
  // All statements are checked before the database is touched, so one refusal means nothing runs.
  std::vector<const std::string*> to_run;
  for (const auto& s : statements) {
    auto kind = validate_safe_statement(s);
    if (!kind) return std::unexpected(kind.error());
    // The file's own BEGIN and COMMIT are accepted but skipped, since the import runs inside its
    // own transaction.
    if (*kind == StatementKind::kRun) to_run.push_back(&s);
  }
  if (to_run.empty()) return std::unexpected(std::string("No VEK backup records were found in that SQL file."));

  sqlite3* db = conn.raw();
  // Extensions stay off whatever the connection was given before.
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  auto tx = db::Transaction::begin(conn, db::Transaction::Mode::Deferred);
  if (!tx) return std::unexpected(tx.error().message);
  for (size_t i = 0; i < to_run.size(); ++i) {
    if (auto ok = run_one(db, *to_run[i]); !ok) {
      tx->rollback();
      // The number counts only statements that are run: with a BEGIN first, a failing second
      // statement is reported as #1.
      return std::unexpected(fmt::format("SQL import failed on statement #{}: {}", i + 1, ok.error()));
    }
  }
  const std::optional<std::string> file_business = backup_info(db, "business_id");
  const std::optional<std::string> file_name = backup_info(db, "business_name");
  // The active business wins here, while the report below prefers the file's. With `b1` active and
  // `b2` in the file, the catalog id is `b1` and the reported id `b2`.
  const std::optional<std::string> catalog = active_business_id ? active_business_id : file_business;
  if (catalog && !catalog->empty()) (void)db::set_meta(conn, "catalog_business_id", *catalog);
  if (auto ok = tx->commit(); !ok) return std::unexpected(ok.error().message);

  // Counting follows the commit, so an error here leaves the imported rows in place.
  auto counts = count_records(conn, catalog);
  if (!counts) return std::unexpected(counts.error());
  ImportReport report;
  report.statements_executed = to_run.size();
  report.business_id = file_business ? file_business : active_business_id;
  report.business_name = file_name;
  report.counts = *counts;
  return report;
}

json::OrderedJson to_json(const ImportReport& r) {
  json::OrderedJson j = json::OrderedJson::object();
  j["statements_executed"] = r.statements_executed;
  j["business_id"] = r.business_id ? json::OrderedJson(*r.business_id) : json::OrderedJson(nullptr);
  j["business_name"] = r.business_name ? json::OrderedJson(*r.business_name) : json::OrderedJson(nullptr);
  j["counts"] = to_json(r.counts);
  return j;
}

}  // namespace vek_core::backup
