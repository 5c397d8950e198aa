#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "vek_core/json.h"
#include "vek_core/thread_annotations.h"

struct sqlite3;
struct sqlite3_stmt;

// The user's encrypted local database: a small RAII layer over the SQLCipher C
// API, opening and keying a file, the schema steps, and the `meta` table.
// A connection has no engine mutex: use it from one thread at a time, which in
// the application means under `SharedConnection::lock`.
namespace vek_core::db {

// Every local-store failure; `text()` is what the user reads.
struct DbError {
  enum class Kind { Sqlite, WrongKey, BadKey };
  Kind kind = Kind::Sqlite;
  std::string message;  // the engine's own message, for Sqlite

  static DbError sqlite(std::string message);
  static DbError wrong_key();
  static DbError bad_key();

  // "local database: {}", or the fixed sentence of WrongKey / BadKey.
  std::string text() const;
};

template <class T>
using Result = std::expected<T, DbError>;

class Connection;
struct StatementCache;

// One prepared statement. Values are bound by 1-based index; the first bind
// failure is kept and reported by the next `step`/`run`. Columns are 0-based.
class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, const std::optional<std::string>& text);  // none binds NULL
  Statement& bind(int index, const std::optional<int64_t>& value);     // none binds NULL
  Statement& bind_null(int index);

  // Advances one row: true when a row is ready to read, false when done.
  Result<bool> step();
  // Steps until done, ignoring any rows.
  Result<void> run();
  // Makes the statement ready to run again; bindings are kept unless cleared.
  void reset();
  void clear_bindings();

  bool is_null(int column) const;
  // The storage class of the column's value in the current row (SQLITE_INTEGER,
  // SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL), for strict readers.
  int type(int column) const;
  std::string text(int column) const;                  // NULL reads as ""
  // The same text without a copy; valid until the statement steps or resets.
  std::string_view text_view(int column) const;
  std::optional<std::string> opt_text(int column) const;
  int64_t int64(int column) const;                     // NULL reads as 0
  std::optional<int64_t> opt_int64(int column) const;
  double real(int column) const;

 private:
  friend class Connection;
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  void note_bind(int rc);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  std::optional<DbError> bind_error_;
};

// A connection's kept statement, lent for one use (see `Connection::cached`).
// When it goes it resets the statement and clears its bindings, so no read it
// started stays open. Must not outlive the connection that lent it.
class CachedStatement {
 public:
  CachedStatement(CachedStatement&& other) noexcept;
  CachedStatement& operator=(CachedStatement&&) = delete;
  CachedStatement(const CachedStatement&) = delete;
  CachedStatement& operator=(const CachedStatement&) = delete;
  ~CachedStatement();

  Statement& operator*() { return *st_; }
  Statement* operator->() { return st_; }

 private:
  friend class Connection;
  CachedStatement(Statement* kept, bool* busy) : st_(kept), busy_(busy) {}
  explicit CachedStatement(Statement own);

  Statement own_;              // a one-off, when the kept one is already lent
  Statement* st_ = nullptr;    // the kept statement or `own_`
  bool* busy_ = nullptr;       // the kept statement's lent flag; null for a one-off
};

// An open database handle; closes it when destroyed. Move-only.
class Connection {
 public:
  Connection();
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens (creating if missing) without keying: read-write, create, URI names,
  // no engine mutex. Only `open` and tests call this directly.
  static Result<Connection> open_file(const std::filesystem::path& path);

  // Prepares one statement; text after the first statement is refused.
  Result<Statement> prepare(std::string_view sql);
  // The statement for `sql`, prepared on first use and kept for the
  // connection's life: the calls the till and the sync make again and again
  // skip the parse. A text already lent out (a nested use) gets a one-off.
  Result<CachedStatement> cached(std::string_view sql);
  // Runs fixed SQL text (one or more statements) that carries no outside values.
  Result<void> exec(const std::string& sql);

  int64_t last_insert_rowid() const;
  // Rows changed by the last INSERT, UPDATE or DELETE.
  int64_t changes() const;
  bool in_transaction() const;
  // The engine's current error message.
  std::string error_message() const;
  sqlite3* raw() const { return db_; }

 private:
  explicit Connection(sqlite3* db);
  void close();
  sqlite3* db_ = nullptr;
  std::unique_ptr<StatementCache> cache_;  // finalised before the handle closes
};

// A transaction that rolls back when it goes away uncommitted. `conn` must
// outlive the guard; transactions do not nest.
class Transaction {
 public:
  enum class Mode { Deferred, Immediate };
  static Result<Transaction> begin(Connection& conn, Mode mode = Mode::Deferred);
  ~Transaction();
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  Result<void> commit();
  void rollback();

 private:
  explicit Transaction(Connection* conn) : conn_(conn) {}
  Connection* conn_ = nullptr;  // null once committed or rolled back
};

// The session's connection behind its own mutex, shared by every copy of the
// session. The lock is not re-entrant; a holder that fails releases it on unwind.
class SharedConnection {
 public:
  explicit SharedConnection(Connection conn) : conn_(std::move(conn)) {}

  // Exclusive access for the guard's lifetime.
  class VEK_SCOPED_CAPABILITY Guard {
   public:
    Guard(Guard&&) = default;
    ~Guard() VEK_RELEASE() VEK_NO_THREAD_SAFETY_ANALYSIS {}
    Connection& operator*() { return *conn_; }
    Connection* operator->() { return conn_; }

   private:
    friend class SharedConnection;
    Guard(std::mutex& m, Connection& c) : lock_(m), conn_(&c) {}
    std::unique_lock<std::mutex> lock_;
    Connection* conn_;
  };

  // Blocks until the connection is free.
  Guard lock() VEK_ACQUIRE(database_lock) VEK_NO_THREAD_SAFETY_ANALYSIS { return Guard(mutex_, conn_); }

 private:
  std::mutex mutex_;
  Connection conn_;
};

using SharedDb = std::shared_ptr<SharedConnection>;

// A fresh key: 32 bytes of OS randomness as 64 lowercase hex characters.
// Stops the program if the random source is unavailable.
std::string new_key_hex();

// Called before each statement of a schema step (step 1..7, statement 0..n;
// the last two are the version write and the COMMIT). An error it returns
// fails that statement. For tests; empty in the application.
using MigrationHook = std::function<Result<void>(int step, int statement)>;

// Opens or creates the file, keys it with the 64-hex raw key, proves the key,
// sets the engine settings and migrates. A bad key text is BadKey (an empty
// file may already exist); a key that does not open the file is WrongKey.
Result<Connection> open(const std::filesystem::path& path, std::string_view key_hex,
                        const MigrationHook& hook = {});

// Brings the schema to version 7, each step in its own committed transaction.
// A failing step is rolled back and ends the migration; earlier steps stay.
// A file of a newer (or negative) version is left unchanged.
Result<void> migrate(Connection& conn, const MigrationHook& hook = {});

// The number of schema steps; a fully migrated file has this user_version.
inline constexpr int kSchemaVersion = 7;

// The file's `user_version`.
Result<int64_t> user_version(Connection& conn);

// The value stored under `key`; none when there is no row or its value is NULL.
// Opens no transaction: inside a caller's transaction it belongs to it.
Result<std::optional<std::string>> get_meta(Connection& conn, std::string_view key);

// Inserts or replaces the value of `key`; none stores NULL.
Result<void> set_meta(Connection& conn, std::string_view key, const std::optional<std::string>& value);

// The JSON value of device setting "device:{key}"; null when unset, NULL or
// not valid JSON (the bad text stays stored).
Result<json::Json> get_device_setting(Connection& conn, std::string_view key);

// Stores `value` under "device:{key}" as compact JSON, object members sorted.
Result<void> set_device_setting(Connection& conn, std::string_view key, const json::Json& value);

}  // namespace vek_core::db
