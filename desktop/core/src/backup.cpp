// The SQL backup script: header, schema, one INSERT OR REPLACE per row.
#include "vek_core/backup.h"

#include <array>

#include <fmt/core.h>

#include "backup_sql.h"

namespace vek_core::backup {
namespace detail {

// Gives database errors one common prefix: "no such table: sales" becomes "local database: no such
// table: sales".
std::string db_error_text(std::string_view message) { return fmt::format("local database: {}", message); }

// sqlite3_errmsg describes the latest call on the connection, so this has to run before anything
// else uses that connection.
std::string db_error(sqlite3* db) { return db_error_text(sqlite3_errmsg(db)); }


}  // namespace detail

namespace {

using detail::Stmt;

// Flush threshold in bytes, not a maximum: the buffer is tested only between rows, so a chunk can
// be larger.
constexpr size_t kChunk = 65536;

// Column value kinds of the data sections.
enum class Kind { kText, kOptText, kInt, kOptInt };

// The kind says which storage class a row must hold and whether NULL is accepted; append_value
// enforces both.
struct Column {
  const char* name;
  Kind kind;
};

// One exported table. The column list builds the SELECT and the INSERT alike, so a column's
// position here is also its index in the result row.
struct Section {
  const char* table;
  std::vector<Column> columns;
  const char* order_by;           // when limited to a business
  const char* order_by_all;       // across every business
};

// One line of a CREATE TABLE body: name padded to the table's width, then the declaration.
struct SchemaLine {
  const char* name;  // nullptr for an unpadded key line
  const char* decl;
};

struct SchemaTable {
  const char* table;
  // Must exceed the longest column name in the table, because nothing else separates name and
  // declaration. In "customers", credit_balance_minor has 20 characters and the width is 21, which
  // leaves one space.
  int width;
  std::vector<SchemaLine> lines;
};

// The tables as the script creates them. A column added here also belongs in sections() if its
// data is to be exported, and a NOT NULL column without a default that is missing there would make
// the script's INSERTs fail.
const std::vector<SchemaTable>& schema_tables() {
  static const std::vector<SchemaTable> tables = {
      {"meta", 6, {{"key", "TEXT PRIMARY KEY"}, {"value", "TEXT"}}},
      {"products",
       16,
       {{"id", "TEXT PRIMARY KEY"},
        {"business_id", "TEXT NOT NULL"},
        {"name", "TEXT NOT NULL"},
        {"category", "TEXT"},
        {"price_minor", "INTEGER NOT NULL DEFAULT 0"},
        {"currency", "TEXT NOT NULL"},
        {"sku", "TEXT"},
        {"barcode", "TEXT"},
        {"unit_label", "TEXT"},
        {"track_stock", "INTEGER NOT NULL DEFAULT 0"},
        {"available_qty", "INTEGER NOT NULL DEFAULT 0"},
        {"image_thumb_url", "TEXT"},
        {"is_active", "INTEGER NOT NULL DEFAULT 1"},
        {"raw_json", "TEXT"},
        {"unit", "TEXT NOT NULL DEFAULT 'each'"},
        {"unit_scale", "INTEGER NOT NULL DEFAULT 1"}}},
      {"money_locations",
       14,
       {{"id", "TEXT PRIMARY KEY"},
        {"business_id", "TEXT NOT NULL"},
        {"type", "TEXT NOT NULL"},
        {"label", "TEXT NOT NULL"},
        {"currency", "TEXT NOT NULL"},
        {"balance_minor", "INTEGER NOT NULL DEFAULT 0"},
        {"branch_id", "TEXT"},
        {"sort_order", "INTEGER NOT NULL DEFAULT 0"}}},
      {"customers",
       21,
       {{"id", "TEXT PRIMARY KEY"},
        {"business_id", "TEXT NOT NULL"},
        {"name", "TEXT NOT NULL"},
        {"phone", "TEXT"},
        {"credit_balance_minor", "INTEGER NOT NULL DEFAULT 0"},
        {"credit_limit_minor", "INTEGER"}}},
      {"outbox",
       13,
       {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"client_ref", "TEXT NOT NULL UNIQUE"},
        {"business_id", "TEXT NOT NULL"},
        {"kind", "TEXT NOT NULL"},
        {"method", "TEXT NOT NULL"},
        {"path", "TEXT NOT NULL"},
        {"payload_json", "TEXT NOT NULL"},
        {"status", "TEXT NOT NULL DEFAULT 'queued'"},
        {"attempts", "INTEGER NOT NULL DEFAULT 0"},
        {"error", "TEXT"},
        {"result_json", "TEXT"},
        {"created_at", "TEXT NOT NULL"},
        {"synced_at", "TEXT"}}},
      {"sales",
       21,
       {{"client_ref", "TEXT PRIMARY KEY"},
        {"business_id", "TEXT NOT NULL"},
        {"provisional_no", "TEXT NOT NULL"},
        {"receipt_no", "TEXT"},
        {"transaction_id", "TEXT"},
        {"money_location_id", "TEXT NOT NULL"},
        {"money_location_label", "TEXT NOT NULL"},
        {"customer_name", "TEXT"},
        {"currency", "TEXT NOT NULL"},
        {"total_minor", "INTEGER NOT NULL"},
        {"tendered_minor", "INTEGER"},
        {"lines_json", "TEXT NOT NULL"},
        {"fiscal_json", "TEXT"},
        {"created_at", "TEXT NOT NULL"},
        {"returned_at", "TEXT"},
        {"return_reason", "TEXT"},
        {"rounding_minor", "INTEGER NOT NULL DEFAULT 0"}}},
      {"held_sales",
       14,
       {{"id", "TEXT PRIMARY KEY"},
        {"business_id", "TEXT NOT NULL"},
        {"label", "TEXT NOT NULL"},
        {"customer_name", "TEXT"},
        {"lines_json", "TEXT NOT NULL"},
        {"total_minor", "INTEGER NOT NULL"},
        {"currency", "TEXT NOT NULL"},
        {"created_at", "TEXT NOT NULL"}}},
      {"local_overrides",
       13,
       {{"business_id", "TEXT NOT NULL"},
        {"entity_kind", "TEXT NOT NULL"},
        {"entity_id", "TEXT NOT NULL"},
        {"op", "TEXT NOT NULL"},
        {"data_json", "TEXT"},
        {"updated_at", "TEXT NOT NULL"},
        {nullptr, "PRIMARY KEY (business_id, entity_kind, entity_id)"}}},
      {"api_snapshots",
       13,
       {{"business_id", "TEXT NOT NULL"},
        {"path", "TEXT NOT NULL"},
        {"data_json", "TEXT NOT NULL"},
        {"updated_at", "TEXT NOT NULL"},
        {nullptr, "PRIMARY KEY (business_id, path)"}}},
  };
  return tables;
}

// The data to export, in script order. Column names must exist both in the live database, for the
// SELECT, and in schema_tables(), for the INSERT. Nullable columns need an optional kind, since a
// NULL under kText or kInt stops the export. The outbox id is used for sorting but not written, so
// on loading, the rows get new ids and are matched by their unique client_ref.
const std::vector<Section>& sections() {
  using K = Kind;
  static const std::vector<Section> list = {
      {"meta", {{"key", K::kText}, {"value", K::kOptText}}, "key", "key"},
      {"products",
       {{"id", K::kText},
        {"business_id", K::kText},
        {"name", K::kText},
        {"category", K::kOptText},
        {"price_minor", K::kInt},
        {"currency", K::kText},
        {"sku", K::kOptText},
        {"barcode", K::kOptText},
        {"unit_label", K::kOptText},
        {"track_stock", K::kInt},
        {"available_qty", K::kInt},
        {"image_thumb_url", K::kOptText},
        {"is_active", K::kInt},
        {"raw_json", K::kOptText},
        {"unit", K::kText},
        {"unit_scale", K::kInt}},
       "id",
       "id"},
      {"money_locations",
       {{"id", K::kText},
        {"business_id", K::kText},
        {"type", K::kText},
        {"label", K::kText},
        {"currency", K::kText},
        {"balance_minor", K::kInt},
        {"branch_id", K::kOptText},
        {"sort_order", K::kInt}},
       "sort_order, id",
       "sort_order, id"},
      {"customers",
       {{"id", K::kText},
        {"business_id", K::kText},
        {"name", K::kText},
        {"phone", K::kOptText},
        {"credit_balance_minor", K::kInt},
        {"credit_limit_minor", K::kOptInt}},
       "id",
       "id"},
      {"sales",
       {{"client_ref", K::kText},
        {"business_id", K::kText},
        {"provisional_no", K::kText},
        {"receipt_no", K::kOptText},
        {"transaction_id", K::kOptText},
        {"money_location_id", K::kText},
        {"money_location_label", K::kText},
        {"customer_name", K::kOptText},
        {"currency", K::kText},
        {"total_minor", K::kInt},
        {"tendered_minor", K::kOptInt},
        {"lines_json", K::kText},
        {"fiscal_json", K::kOptText},
        {"created_at", K::kText},
        {"returned_at", K::kOptText},
        {"return_reason", K::kOptText},
        {"rounding_minor", K::kInt}},
       "created_at, client_ref",
       "created_at, client_ref"},
      {"held_sales",
       {{"id", K::kText},
        {"business_id", K::kText},
        {"label", K::kText},
        {"customer_name", K::kOptText},
        {"lines_json", K::kText},
        {"total_minor", K::kInt},
        {"currency", K::kText},
        {"created_at", K::kText}},
       "created_at",
       "created_at"},
      {"outbox",
       {{"client_ref", K::kText},
        {"business_id", K::kText},
        {"kind", K::kText},
        {"method", K::kText},
        {"path", K::kText},
        {"payload_json", K::kText},
        {"status", K::kText},
        {"attempts", K::kInt},
        {"error", K::kOptText},
        {"result_json", K::kOptText},
        {"created_at", K::kText},
        {"synced_at", K::kOptText}},
       "id",
       "id"},
      {"local_overrides",
       {{"business_id", K::kText},
        {"entity_kind", K::kText},
        {"entity_id", K::kText},
        {"op", K::kText},
        {"data_json", K::kOptText},
        {"updated_at", K::kText}},
       "updated_at",
       "updated_at"},
      {"api_snapshots",
       {{"business_id", K::kText}, {"path", K::kText}, {"data_json", K::kText}, {"updated_at", K::kText}},
       "path",
       "business_id, path"},
  };
  return list;
}

// Comment values stay on one line.
std::string one_line(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\n') c = ' ';
  }
  return out;
}

// The meta keys that never leave the device: the cached sign-in and the lock's PIN records.
bool is_private_meta_key(std::string_view key) {
  if (key == "session_json" || key == "lock_pin") return true;
  // Shorter keys cannot hold the five-character prefix, and returning here keeps key[i] in bounds
  // below.
  if (key.size() < 5) return false;
  static constexpr std::string_view kLock = "lock:";
  for (size_t i = 0; i < kLock.size(); ++i) {
    char c = key[i];
    // Folds ASCII capitals only, so "Lock:a" matches like "lock:a". "lock_pin" differs at index 4,
    // '_' against ':', which is why it is compared by name above.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kLock[i]) return false;
  }
  return true;
}

// Names a storage class for the type mismatch message; SQLITE_NULL falls to the default.
const char* type_label(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    case SQLITE_BLOB: return "Blob";
    default: return "Null";
  }
}

// Buffers the script and hands it to the sink in pieces.
class Out {
 public:
  // The extra 4096 bytes let a row cross the threshold without a reallocation in the usual case.
  // Only a reference to the sink is kept, so the sink must outlive this object.
  explicit Out(const ChunkSink& sink) : sink_(sink) { buf_.reserve(kChunk + 4096); }

  std::string& buf() { return buf_; }
  void line(std::string_view text) {
    buf_.append(text);
    buf_.push_back('\n');
  }
  // Called after a complete row, so a chunk never ends inside a statement. With 65500 bytes
  // buffered, a row of 200 brings it to 65700 and the whole buffer goes out at once.
  std::expected<void, std::string> maybe_flush() {
    if (buf_.size() < kChunk) return {};
    return flush();
  }
  std::expected<void, std::string> flush() {
    if (buf_.empty()) return {};
    // Counted before the sink runs, and the buffer is cleared whatever the sink answers. After a
    // failure the total therefore includes bytes that were not accepted, and the chunk cannot be
    // sent again.
    total_ += buf_.size();
    auto ok = sink_(buf_);
    buf_.clear();
    return ok;
  }
  uint64_t total() const { return total_; }

 private:
  const ChunkSink& sink_;
  std::string buf_;
  uint64_t total_ = 0;
};

// Quotes text as an SQL literal by doubling each single quote: O'Neil becomes 'O''Neil'. NUL bytes
// are dropped, since a consumer that handles the script as a C string would stop at the first one.
void append_sql_str(std::string& out, std::string_view text) {
  out.push_back('\'');
  for (char c : text) {
    if (c == '\0') continue;
    if (c == '\'') out.push_back('\'');
    out.push_back(c);
  }
  out.push_back('\'');
}

void write_header(Out& out, const BackupMeta& meta) {
  const std::string rule = "-- " + std::string(76, '=');
  out.line(rule);
  out.line("-- Corvessa (VEK Desktop) \u2014 Automatic Local SQL Backup & Export");
  // Values in these "--" lines pass through one_line because a newline would end the comment and
  // leave the rest of the value to be parsed as SQL.
  out.line("-- Generated UTC : " + one_line(meta.exported_at));
  out.line("-- App Version   : " + one_line(meta.app_version));
  if (meta.business_name) out.line("-- Business      : " + one_line(*meta.business_name));
  if (meta.business_id && !meta.business_id->empty()) out.line("-- Business ID   : " + one_line(*meta.business_id));
  if (meta.user_email) out.line("-- Signed-in User: " + one_line(*meta.user_email));
  out.line("-- Format        : Standard SQLite / ANSI SQL (safe for backup, export & migration)");
  out.line(rule);
  out.line("");
  // Closed by the COMMIT that export_sql adds after the last section. A script cut short by an
  // error has no COMMIT, so its rows are not committed by running it.
  out.line("BEGIN TRANSACTION;");
  out.line("");
  out.line("CREATE TABLE IF NOT EXISTS vek_backup_info (");
  out.line("  key   TEXT PRIMARY KEY,");
  out.line("  value TEXT");
  out.line(");");
  // Unlike the comment lines above, which are left out when a value is absent, each key here gets
  // a row: a missing value is stored as NULL and an empty business_id as ''.
  const std::array<std::pair<const char*, std::optional<std::string>>, 8> info = {{
      {"format_version", std::string("1")},
      {"app_version", meta.app_version},
      {"exported_at", meta.exported_at},
      {"user_id", meta.user_id},
      {"user_email", meta.user_email},
      {"business_id", meta.business_id},
      {"business_name", meta.business_name},
      {"base_currency", meta.base_currency},
  }};
  for (const auto& [key, value] : info) {
    out.line(fmt::format("INSERT OR REPLACE INTO vek_backup_info (key, value) VALUES ({}, {});", sql_str(key),
                         sql_opt_str(value)));
  }
  out.line("");
}

void write_schema(Out& out) {
  for (const auto& table : schema_tables()) {
    out.line(fmt::format("CREATE TABLE IF NOT EXISTS {} (", table.table));
    for (size_t i = 0; i < table.lines.size(); ++i) {
      const auto& l = table.lines[i];
      // The width is itself a format argument, taken between name and declaration. For "key" with
      // width 6 the result is two spaces, "key", three spaces, then TEXT PRIMARY KEY. A key line
      // has no name and is only indented.
      std::string text = l.name ? fmt::format("  {:<{}}{}", l.name, table.width, l.decl) : fmt::format("  {}", l.decl);
      // No comma after the last line, as SQL does not allow a trailing one.
      if (i + 1 < table.lines.size()) text.push_back(',');
      out.line(text);
    }
    out.line(");");
    out.line("");
  }
}

// Appends one encoded value; the engine-style error when the column does not hold its kind.
std::expected<void, std::string> append_value(std::string& out, const Stmt& st, int col, const Column& c) {
  // Read before the text is fetched, because SQLite may convert the value in place and its
  // reported type is then no longer reliable.
  const int type = st.type(col);
  const bool optional = c.kind == Kind::kOptText || c.kind == Kind::kOptInt;
  // A NULL in a column of a required kind is not caught here; it falls through to the mismatch
  // below and is reported as type Null.
  if (type == SQLITE_NULL && optional) {
    out.append("NULL");
    return {};
  }
  const bool want_text = c.kind == Kind::kText || c.kind == Kind::kOptText;
  const int wanted = want_text ? SQLITE_TEXT : SQLITE_INTEGER;
  // SQLite columns can hold values of other types than declared, so the stored type is checked
  // rather than converted silently. A price_minor of 12.5 gives "Invalid column type Real at
  // index: 4, name: price_minor" and ends the export.
  if (type != wanted) {
    return std::unexpected(
        detail::db_error_text(fmt::format("Invalid column type {} at index: {}, name: {}", type_label(type), col, c.name)));
  }
  if (!want_text) {
    out.append(std::to_string(st.int64(col)));
    return {};
  }
  auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), col));
  // The byte count is asked for after the text pointer, so it describes the UTF-8 form. Using it
  // instead of strlen keeps text that follows an embedded NUL; the NUL itself is dropped when
  // quoting.
  std::string_view text(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st.get(), col)));
  if (!unicode::is_valid_utf8(text)) {
    return std::unexpected(detail::db_error_text(fmt::format("invalid UTF-8 text in column {} at index: {}", c.name, col)));
  }
  append_sql_str(out, text);
  return {};
}

std::expected<void, std::string> write_section(Out& out, sqlite3* conn, const Section& s,
                                               const std::optional<std::string>& business) {
  // The meta table has no business_id column, so it is exported unfiltered even when a business is
  // given.
  const bool filtered = business.has_value() && std::string_view(s.table) != "meta";
  std::string cols;
  for (size_t i = 0; i < s.columns.size(); ++i) {
    if (i) cols.append(", ");
    cols.append(s.columns[i].name);
  }
  // Only the filtered form contains ?1, and the bind below is made under the same condition. The
  // sort order matters for api_snapshots, where several businesses can share a path and
  // business_id has to come first.
  std::string sql = filtered ? fmt::format("SELECT {} FROM {} WHERE business_id = ?1 ORDER BY {}", cols, s.table, s.order_by)
                             : fmt::format("SELECT {} FROM {} ORDER BY {}", cols, s.table, s.order_by_all);
  Stmt st;
  if (st.prepare(conn, sql) != SQLITE_OK) return std::unexpected(detail::db_error(conn));
  if (filtered) st.bind_text(1, *business);
  const std::string prefix = fmt::format("INSERT OR REPLACE INTO {} ({}) VALUES (", s.table, cols);
  const bool is_meta = std::string_view(s.table) == "meta";
  for (;;) {
    int rc = st.step();
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return std::unexpected(detail::db_error(conn));
    // The type test comes first so that a key that is not text is not skipped: it goes on to
    // append_value, which reports it as an error. Private keys are passed over before any of the
    // row reaches the buffer.
    if (is_meta && st.type(0) == SQLITE_TEXT && is_private_meta_key(st.text(0))) continue;
    std::string& buf = out.buf();
    // An offset rather than a pointer, since appending can move the buffer. If a value fails, the
    // buffer is cut back to this point and holds whole statements only. This relies on no flush
    // happening within a row.
    const size_t mark = buf.size();
    buf.append(prefix);
    for (size_t i = 0; i < s.columns.size(); ++i) {
      if (i) buf.append(", ");
      auto ok = append_value(buf, st, static_cast<int>(i), s.columns[i]);
      if (!ok) {
        buf.resize(mark);
        return ok;
      }
    }
    buf.append(");\n");
    if (auto ok = out.maybe_flush(); !ok) return ok;
  }
  out.line("");
  return {};
}

}  // namespace

json::OrderedJson to_json(const BackupCounts& c) {
  json::OrderedJson j = json::OrderedJson::object();
  j["products"] = c.products;
  j["customers"] = c.customers;
  j["money_locations"] = c.money_locations;
  j["sales"] = c.sales;
  j["held_sales"] = c.held_sales;
  j["queued_outbox"] = c.queued_outbox;
  j["local_overrides"] = c.local_overrides;
  j["snapshots"] = c.snapshots;
  return j;
}

std::string sql_str(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  append_sql_str(out, text);
  return out;
}

// Absent and empty stay distinct: nullopt gives NULL, an empty string gives ''.
std::string sql_opt_str(const std::optional<std::string>& text) { return text ? sql_str(*text) : std::string("NULL"); }

std::string sql_opt_i64(std::optional<int64_t> value) { return value ? fmt::format("{}", *value) : std::string("NULL"); }

// Writes header, schema and sections through one buffer and returns the number of bytes handed to
// the sink. On an error the sink may already have received earlier chunks, so the caller has to
// discard what it collected.
std::expected<uint64_t, std::string> export_sql(db::Connection& conn, const BackupMeta& meta, const ChunkSink& sink) {
  Out out(sink);
  write_header(out, meta);
  write_schema(out);
  std::optional<std::string> business;
  // An empty id counts as none, and the export then covers the rows of every business.
  if (meta.business_id && !meta.business_id->empty()) business = meta.business_id;
  for (const auto& section : sections()) {
    if (auto ok = write_section(out, conn.raw(), section, business); !ok) return std::unexpected(ok.error());
  }
  out.line("COMMIT;");
  // Sends what remains below the threshold; for a small database this is the only chunk, and
  // without it the script would lose its end.
  if (auto ok = out.flush(); !ok) return std::unexpected(ok.error());
  return out.total();
}

// Collects the chunks in memory instead of streaming them. The sink itself never fails, so an
// error here comes from reading the database, and the partial text is dropped.
std::expected<std::string, std::string> export_sql_string(db::Connection& conn, const BackupMeta& meta) {
  std::string text;
  text.reserve(kChunk);
  auto done = export_sql(conn, meta, [&text](std::string_view chunk) -> std::expected<void, std::string> {
    text.append(chunk);
    return {};
  });
  if (!done) return std::unexpected(done.error());
  return text;
}

// Treats an empty id as no filter, like export_sql. The figures can still be lower than the
// exported rows, because inactive products and synced outbox entries are written but not counted:
// 10 products with 2 inactive count as 8.
std::expected<BackupCounts, std::string> count_records(db::Connection& conn, const std::optional<std::string>& business_id) {
  std::optional<std::string> business = business_id;
  if (business && business->empty()) business.reset();
  struct Query {
    const char* table;
    const char* condition;
    // A pointer to member, so one loop can store each result in its own field of BackupCounts.
    uint64_t BackupCounts::*field;
  };
  static const std::array<Query, 8> queries = {{
      {"products", "is_active = 1", &BackupCounts::products},
      {"customers", nullptr, &BackupCounts::customers},
      {"money_locations", nullptr, &BackupCounts::money_locations},
      {"sales", nullptr, &BackupCounts::sales},
      {"held_sales", nullptr, &BackupCounts::held_sales},
      {"outbox", "status != 'synced'", &BackupCounts::queued_outbox},
      {"local_overrides", nullptr, &BackupCounts::local_overrides},
      {"api_snapshots", nullptr, &BackupCounts::snapshots},
  }};
  BackupCounts counts;
  for (const auto& q : queries) {
    std::string sql;
    // The four forms differ in whether a WHERE is needed and what joins it. Those with a business
    // contain ?1, which matches the condition on the bind below.
    if (business && q.condition) {
      sql = fmt::format("SELECT count(*) FROM {} WHERE business_id = ?1 AND {}", q.table, q.condition);
    } else if (business) {
      sql = fmt::format("SELECT count(*) FROM {} WHERE business_id = ?1", q.table);
    } else if (q.condition) {
      sql = fmt::format("SELECT count(*) FROM {} WHERE {}", q.table, q.condition);
    } else {
      sql = fmt::format("SELECT count(*) FROM {}", q.table);
    }
    Stmt st;
    if (st.prepare(conn.raw(), sql) != SQLITE_OK) return std::unexpected(detail::db_error(conn.raw()));
    if (business) st.bind_text(1, *business);
    // count(*) without GROUP BY yields one row even when nothing matches, so any other result is a
    // failure and not a zero.
    if (st.step() != SQLITE_ROW) return std::unexpected(detail::db_error(conn.raw()));
    int64_t n = st.int64(0);
    // A negative number cast to uint64_t would wrap to a huge count, -1 becoming
    // 18446744073709551615, so it is held at 0.
    counts.*q.field = n < 0 ? 0 : static_cast<uint64_t>(n);
  }
  return counts;
}

}  // namespace vek_core::backup
