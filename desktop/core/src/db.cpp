/*
 * Wraps SQLite with SQLCipher in owning types and opens the encrypted local database. `open` works
 * in a fixed order: file handle, key, cipher check, proof of the key, engine settings, migration.
 * A Connection hands out statements, either one-off from `prepare` or borrowed from its cache
 * through `cached`, and failures travel back as DbError inside a Result. Transaction runs its
 * BEGIN, COMMIT and ROLLBACK through that cache and rolls back when destroyed uncommitted. The
 * meta table serves as a key-value store, with device settings kept in it as JSON under a prefix.
 */
#include "vek_core/db.h"

#include <openssl/crypto.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "vek_core/random.h"

namespace vek_core::db {

DatabaseLock database_lock;

DbError DbError::sqlite(std::string message) { return DbError{Kind::Sqlite, std::move(message)}; }
DbError DbError::wrong_key() { return DbError{Kind::WrongKey, {}}; }
DbError DbError::bad_key() { return DbError{Kind::BadKey, {}}; }

std::string DbError::text() const {
  switch (kind) {
    case Kind::WrongKey:
      return "the local database key doesn't open this file (wrong key or not a database)";
    case Kind::BadKey:
      return "the encryption key must be 64 hex characters";
    case Kind::Sqlite:
      break;
  }
  return "local database: " + message;
}

namespace {

// SQLite leaves the handle null when it cannot allocate one. The message is copied at once because
// later calls on the connection overwrite it.
DbError engine_error(sqlite3* db) {
  return DbError::sqlite(db != nullptr ? sqlite3_errmsg(db) : "out of memory");
}

}  // namespace

// ---- Statement ----

Statement::~Statement() {
  if (stmt_ != nullptr) sqlite3_finalize(stmt_);
}

// The source is left with null pointers, so its destructor does not finalise the statement a
// second time.
Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      bind_error_(std::move(other.bind_error_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    if (stmt_ != nullptr) sqlite3_finalize(stmt_);
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
    bind_error_ = std::move(other.bind_error_);
  }
  return *this;
}

// Binds are chained and cannot return an error, so the first failure is kept here and `step`
// reports it. Later failures don't replace it.
void Statement::note_bind(int rc) {
  if (rc != SQLITE_OK && !bind_error_) bind_error_ = engine_error(db_);
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need only live for this call. A view
  // with a null data pointer binds NULL, while a view of an empty string binds an empty text.
  note_bind(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Statement& Statement::bind(int index, int64_t value) {
  note_bind(sqlite3_bind_int64(stmt_, index, value));
  return *this;
}

Statement& Statement::bind(int index, double value) {
  note_bind(sqlite3_bind_double(stmt_, index, value));
  return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& text) {
  // The explicit view selects the text overload; a plain std::string would convert to this
  // overload's parameter just as well.
  return text ? bind(index, std::string_view(*text)) : bind_null(index);
}

Statement& Statement::bind(int index, const std::optional<int64_t>& value) {
  return value ? bind(index, *value) : bind_null(index);
}

Statement& Statement::bind_null(int index) {
  note_bind(sqlite3_bind_null(stmt_, index));
  return *this;
}

// True means a row is ready to read, false that the statement has finished. A pending bind error
// is returned before SQLite is called, so a statement with a failed parameter never runs.
Result<bool> Statement::step() {
  if (bind_error_) return std::unexpected(*bind_error_);
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The statement's own message; the connection's may already be reset.
  DbError err = engine_error(db_);
  // The reset comes after the message is taken and keeps the failed statement from staying active.
  sqlite3_reset(stmt_);
  return std::unexpected(std::move(err));
}

// Steps until done and discards any rows. The statement is not reset at the end, so a caller that
// wants to run it again must call `reset` before binding.
Result<void> Statement::run() {
  while (true) {
    auto more = step();
    if (!more) return std::unexpected(more.error());
    if (!*more) return {};
  }
}

// Bindings and a noted bind error survive this; `clear_bindings` removes both.
void Statement::reset() { sqlite3_reset(stmt_); }

void Statement::clear_bindings() {
  sqlite3_clear_bindings(stmt_);
  bind_error_.reset();
}

bool Statement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

int Statement::type(int column) const { return sqlite3_column_type(stmt_, column); }

std::string Statement::text(int column) const {
  // The text is fetched before its length, because this call may convert the value to UTF-8 and
  // the byte count must describe the converted form. NULL reads as an empty string; `opt_text`
  // tells the two apart.
  const unsigned char* p = sqlite3_column_text(stmt_, column);
  if (p == nullptr) return {};
  int n = sqlite3_column_bytes(stmt_, column);
  return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
}

// The view points into SQLite's own memory. It ends with the next step, reset or finalise, or when
// the column is read in a way that converts its type.
std::string_view Statement::text_view(int column) const {
  const unsigned char* p = sqlite3_column_text(stmt_, column);
  if (p == nullptr) return {};
  int n = sqlite3_column_bytes(stmt_, column);
  return std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
}

std::optional<std::string> Statement::opt_text(int column) const {
  if (is_null(column)) return std::nullopt;
  return text(column);
}

// NULL reads as 0 here; `opt_int64` keeps the difference.
int64_t Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

std::optional<int64_t> Statement::opt_int64(int column) const {
  if (is_null(column)) return std::nullopt;
  return int64(column);
}

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

// ---- CachedStatement ----

struct StatementCache {
  struct Entry {
    Statement st;
    // True while a CachedStatement has the entry on loan. The loan holds raw pointers to both
    // members, so the entry must not move or be erased meanwhile.
    bool busy = false;
  };
  // Node-based: an entry stays where it is while others are added.
  std::unordered_map<std::string, Entry> entries;
};

// A one-off statement has no busy flag, and `st_` points at the object's own member.
CachedStatement::CachedStatement(Statement own) : own_(std::move(own)), st_(&own_) {}

CachedStatement::CachedStatement(CachedStatement&& other) noexcept
    : own_(std::move(other.own_)),
      st_(other.busy_ != nullptr ? other.st_ : &own_),
      busy_(std::exchange(other.busy_, nullptr)) {
  other.st_ = nullptr;
}

CachedStatement::~CachedStatement() {
  if (busy_ == nullptr) return;  // a one-off finalises itself
  // The next borrower must find a rewound statement with no old parameters and no old bind error,
  // so both are cleared before the entry is marked free.
  st_->reset();
  st_->clear_bindings();
  *busy_ = false;
}

// ---- Connection ----

Connection::Connection() = default;

Connection::Connection(sqlite3* db) : db_(db), cache_(std::make_unique<StatementCache>()) {}

// The cache goes first so that its statements are finalised before the handle. With statements
// still alive, sqlite3_close_v2 would put off the actual closing until the last of them is gone.
void Connection::close() {
  cache_.reset();
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

Connection::~Connection() { close(); }

// The cache moves as a pointer, so borrowed statements stay valid. A Transaction, however, keeps
// the address of the Connection it began on and does not follow the move.
Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), cache_(std::move(other.cache_)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
    cache_ = std::move(other.cache_);
  }
  return *this;
}

Result<Connection> Connection::open_file(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  // NOMUTEX turns off SQLite's own locking for this connection, so two threads must not use it at
  // the same time. With URI enabled, a path that starts with "file:" is read as a URI.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  Connection conn(db);  // closes the handle on every path
  if (rc != SQLITE_OK) return std::unexpected(engine_error(db));
  sqlite3_extended_result_codes(db, 1);
  return conn;
}

// Accepts exactly one statement. "SELECT 1; " passes, "SELECT 1; SELECT 2" is refused, and so is a
// comment after the semicolon.
Result<Statement> Connection::prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
  if (rc != SQLITE_OK) return std::unexpected(engine_error(db_));
  // Ownership is taken before the checks, so the early returns below still finalise the statement.
  Statement st(db_, stmt);
  // SQLite reports success with no statement for text that is blank or only a comment.
  if (stmt == nullptr) return std::unexpected(DbError::sqlite("empty statement"));
  for (const char* p = tail; p != nullptr && p < sql.data() + sql.size(); ++p) {
    if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r' && *p != ';') {
      return std::unexpected(DbError::sqlite("more than one statement in one call"));
    }
  }
  return st;
}

// The key is the exact SQL text, so a difference in spacing makes another entry. A free entry is
// lent out and marked busy until the CachedStatement is destroyed.
Result<CachedStatement> Connection::cached(std::string_view sql) {
  if (!cache_) cache_ = std::make_unique<StatementCache>();
  auto it = cache_->entries.find(std::string(sql));
  if (it == cache_->entries.end()) {
    auto st = prepare(sql);
    if (!st) return std::unexpected(st.error());
    it = cache_->entries.emplace(std::string(sql), StatementCache::Entry{std::move(*st), false}).first;
  } else if (it->second.busy) {
    // The same SQL is in use further up the call chain. Sharing it would reset the outer reader,
    // so this caller gets a one-off.
    auto st = prepare(sql);
    if (!st) return std::unexpected(st.error());
    return CachedStatement(std::move(*st));
  }
  it->second.busy = true;
  return CachedStatement(&it->second.st, &it->second.busy);
}

// Unlike `prepare`, this runs several statements in one string and stops at the first that fails;
// those before it keep their effect unless a transaction is open.
Result<void> Connection::exec(const std::string& sql) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
  if (rc == SQLITE_OK) return {};
  std::string text = msg != nullptr ? msg : sqlite3_errmsg(db_);
  sqlite3_free(msg);
  return std::unexpected(DbError::sqlite(std::move(text)));
}

int64_t Connection::last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }

int64_t Connection::changes() const { return sqlite3_changes64(db_); }

bool Connection::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::string Connection::error_message() const { return sqlite3_errmsg(db_); }

// ---- Transaction ----

namespace {

// Runs a kept statement that returns no rows (BEGIN, COMMIT, ROLLBACK).
Result<void> run_cached(Connection& conn, std::string_view sql) {
  auto st = conn.cached(sql);
  if (!st) return std::unexpected(st.error());
  return (*st)->run();
}

}  // namespace

// Immediate takes the write lock at once, while Deferred waits for the first access. SQLite does
// not nest BEGIN, so a second one on the same connection returns an error.
Result<Transaction> Transaction::begin(Connection& conn, Mode mode) {
  auto done = run_cached(conn, mode == Mode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
  if (!done) return std::unexpected(done.error());
  return Transaction(&conn);
}

Transaction::~Transaction() { rollback(); }

Transaction::Transaction(Transaction&& other) noexcept : conn_(std::exchange(other.conn_, nullptr)) {}

Result<void> Transaction::commit() {
  if (conn_ == nullptr) return std::unexpected(DbError::sqlite("no transaction is open"));
  auto done = run_cached(*conn_, "COMMIT");
  if (!done) return done;  // still open: the destructor rolls it back
  // Clearing the pointer turns the destructor's rollback into a no-op and makes a second `commit`
  // fail.
  conn_ = nullptr;
  return {};
}

void Transaction::rollback() {
  if (conn_ == nullptr) return;
  // A failed statement may already have ended the transaction.
  if (conn_->in_transaction()) (void)run_cached(*conn_, "ROLLBACK");
  conn_ = nullptr;
}

// ---- keys, opening ----

std::string new_key_hex() { return random::to_hex(random::bytes(32)); }

namespace {

// 64 hex digits are 32 bytes, the length `new_key_hex` produces.
bool is_hex_key(std::string_view key) {
  if (key.size() != 64) return false;
  for (char c : key) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

// Validates the key text and hands it to SQLCipher in raw-key form. The key is
// checked to be pure hex first, so formatting it into the PRAGMA is safe.
Result<void> apply_key(Connection& conn, std::string_view key) {
  if (!is_hex_key(key)) return std::unexpected(DbError::bad_key());
  std::string sql = fmt::format("PRAGMA key = \"x'{}'\";", key);
  // Success here does not mean the key is right: SQLCipher only finds out when it first reads the
  // file, which `prove_key` forces.
  auto done = conn.exec(sql);
  // Wipe the copy of the key in the statement text.
  OPENSSL_cleanse(sql.data(), sql.size());
  return done;
}

// A plain SQLite ignores PRAGMA key and would write the file in the clear.
Result<void> require_cipher(Connection& conn) {
  auto st = conn.prepare("PRAGMA cipher_version");
  if (!st) return std::unexpected(st.error());
  auto row = st->step();
  if (!row) return std::unexpected(row.error());
  if (!*row || st->text(0).empty()) {
    return std::unexpected(DbError::sqlite("the database engine has no encryption support"));
  }
  return {};
}

// Counting the schema table forces a read of the first page, which fails under a wrong key. A new,
// empty file passes with a count of 0. Any failure at this point is reported as a wrong key.
Result<void> prove_key(Connection& conn) {
  auto st = conn.prepare("SELECT count(*) FROM sqlite_master");
  if (!st) return std::unexpected(DbError::wrong_key());
  auto row = st->step();
  if (!row || !*row) return std::unexpected(DbError::wrong_key());
  return {};
}

// These run after the key is proven because switching the journal mode touches the file. WAL is
// remembered in the file; the other three hold for this connection only and must be set on every
// open. A locked database is retried for up to 5000 ms.
const char* const kEngineSettings =
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;"
    "PRAGMA foreign_keys = ON;"
    "PRAGMA busy_timeout = 5000;";

}  // namespace

Result<Connection> open(const std::filesystem::path& path, std::string_view key_hex, const MigrationHook& hook) {
  auto conn = Connection::open_file(path);
  if (!conn) return conn;
  if (auto done = apply_key(*conn, key_hex); !done) return std::unexpected(done.error());
  if (auto done = require_cipher(*conn); !done) return std::unexpected(done.error());
  if (auto done = prove_key(*conn); !done) return std::unexpected(done.error());
  if (auto done = conn->exec(kEngineSettings); !done) return std::unexpected(done.error());
  if (auto done = migrate(*conn, hook); !done) return std::unexpected(done.error());
  return conn;
}

// ---- meta ----

Result<std::optional<std::string>> get_meta(Connection& conn, std::string_view key) {
  auto st = conn.cached("SELECT value FROM meta WHERE key = ?1");
  if (!st) return std::unexpected(st.error());
  (*st)->bind(1, key);
  auto row = (*st)->step();
  if (!row) return std::unexpected(row.error());
  // A missing key is a success with an empty optional, the same answer as for a key whose stored
  // value is NULL.
  if (!*row) return std::optional<std::string>();
  return (*st)->opt_text(0);
}

// Inserts or overwrites. An empty optional stores NULL and keeps the row.
Result<void> set_meta(Connection& conn, std::string_view key, const std::optional<std::string>& value) {
  auto st = conn.cached(
      "INSERT INTO meta (key, value) VALUES (?1, ?2)\n"
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  if (!st) return std::unexpected(st.error());
  (*st)->bind(1, key).bind(2, value);
  return (*st)->run();
}

Result<json::Json> get_device_setting(Connection& conn, std::string_view key) {
  // The prefix keeps device settings apart from other meta entries such as "id_map:" ones. A
  // missing setting reads as JSON null.
  auto stored = get_meta(conn, "device:" + std::string(key));
  if (!stored) return std::unexpected(stored.error());
  if (!*stored) return json::Json(nullptr);
  // Any JSON value round-trips; only text that does not parse reads as null.
  auto parsed = json::parse_value(**stored);
  if (!parsed) return json::Json(nullptr);
  return std::move(*parsed);
}

Result<void> set_device_setting(Connection& conn, std::string_view key, const json::Json& value) {
  return set_meta(conn, "device:" + std::string(key), json::dump_sorted(value));
}

}  // namespace vek_core::db
