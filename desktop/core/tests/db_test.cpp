// Opening, keying and migrating real SQLCipher files, and the meta table.
#include "vek_core/db.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "temp_dir.h"

namespace vek_core::db {
namespace {

const std::string kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
// Differs from kKey in the first byte alone and is just as well formed, so it passes the format
// check and fails on the file itself.
const std::string kOtherKey = "ff112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// A failure is recorded and an empty Connection returned, because GoogleTest's ASSERT macros can't
// be used in a function that returns a value.
Connection open_ok(const std::filesystem::path& path, const std::string& key = kKey,
                   const MigrationHook& hook = {}) {
  auto conn = open(path, key, hook);
  EXPECT_TRUE(conn.has_value()) << (conn ? "" : conn.error().text());
  return conn ? std::move(*conn) : Connection();
}

int64_t version_of(Connection& conn) {
  auto v = user_version(conn);
  EXPECT_TRUE(v.has_value());
  // The fallback is -999 rather than -1, since -1 is a version that one of the tests stores on
  // purpose.
  return v ? *v : -999;
}

std::vector<std::string> columns(Connection& conn, const std::string& table) {
  auto st = conn.prepare("SELECT name FROM pragma_table_info(?1) ORDER BY cid");
  EXPECT_TRUE(st.has_value());
  st->bind(1, table);
  std::vector<std::string> out;
  while (*st->step()) out.push_back(st->text(0));
  return out;
}

std::vector<std::string> index_columns(Connection& conn, const std::string& index) {
  // Sorted by seqno because the order of columns in an index decides which lookups it can serve:
  // (business_id, status, id) helps a search by business, but not one by id alone.
  auto st = conn.prepare("SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
  EXPECT_TRUE(st.has_value());
  st->bind(1, index);
  std::vector<std::string> out;
  while (*st->step()) out.push_back(st->text(0));
  return out;
}

// A file left at `version` by failing the migration's next step at once.
void make_file_at(const std::filesystem::path& path, int version) {
  // The hook runs before each statement and gets the step and the statement's number within it.
  // With version 3, steps 1 to 3 pass and the first call for step 4 fails, so open returns an
  // error and the file stays at 3.
  auto stop = [version](int step, int) -> Result<void> {
    if (step > version) return std::unexpected(DbError::sqlite("stopped for the test"));
    return {};
  };
  auto conn = open(path, kKey, stop);
  ASSERT_FALSE(conn.has_value());
}

// The version of a file, read without migrating it.
int64_t raw_version(const std::filesystem::path& path) {
  // Uses open_file and not open, because open would migrate the file and change the number being
  // read.
  auto raw = Connection::open_file(path);
  EXPECT_TRUE(raw);
  // The key has to be set before the first read of the file, since SQLCipher needs it to decrypt
  // the first page.
  EXPECT_TRUE(raw->exec("PRAGMA key = \"x'" + kKey + "'\""));
  return version_of(*raw);
}

// Steps that a migration ran (each step's first statement).
struct StepRecorder {
  std::vector<int> steps;
  // The returned hook holds a pointer to this recorder, so the recorder must outlive the open call
  // that uses it.
  MigrationHook hook() {
    return [this](int step, int statement) -> Result<void> {
      // Counting statement 0 alone lists a step once, however many statements it has.
      if (statement == 0) steps.push_back(step);
      return {};
    };
  }
};

TEST(Db, NewFileGetsTheWholeSchema) {
  vek_test::TempDir dir;
  Connection conn = open_ok(dir / "vek-u1.db");
  EXPECT_EQ(version_of(conn), 7);

  using Cols = std::vector<std::string>;
  EXPECT_EQ(columns(conn, "meta"), (Cols{"key", "value"}));
  // Column order is part of the check. ADD COLUMN appends, so columns from later steps stand at
  // the end: unit and unit_scale here, rounding_minor in sales.
  EXPECT_EQ(columns(conn, "products"),
            (Cols{"id", "business_id", "name", "category", "price_minor", "currency", "sku", "barcode", "unit_label",
                  "track_stock", "available_qty", "image_thumb_url", "is_active", "raw_json", "unit", "unit_scale"}));
  EXPECT_EQ(columns(conn, "money_locations"),
            (Cols{"id", "business_id", "type", "label", "currency", "balance_minor", "branch_id", "sort_order"}));
  EXPECT_EQ(columns(conn, "customers"),
            (Cols{"id", "business_id", "name", "phone", "credit_balance_minor", "credit_limit_minor"}));
  EXPECT_EQ(columns(conn, "outbox"),
            (Cols{"id", "client_ref", "business_id", "kind", "method", "path", "payload_json", "status", "attempts",
                  "error", "result_json", "created_at", "synced_at"}));
  EXPECT_EQ(columns(conn, "sales"),
            (Cols{"client_ref", "business_id", "provisional_no", "receipt_no", "transaction_id", "money_location_id",
                  "money_location_label", "customer_name", "currency", "total_minor", "tendered_minor", "lines_json",
                  "fiscal_json", "created_at", "returned_at", "return_reason", "rounding_minor"}));
  EXPECT_EQ(columns(conn, "held_sales"), (Cols{"id", "business_id", "label", "customer_name", "lines_json",
                                               "total_minor", "currency", "created_at"}));
  EXPECT_EQ(columns(conn, "local_overrides"),
            (Cols{"business_id", "entity_kind", "entity_id", "op", "data_json", "updated_at"}));
  EXPECT_EQ(columns(conn, "api_snapshots"), (Cols{"business_id", "path", "data_json", "updated_at"}));
  EXPECT_EQ(columns(conn, "sync_log"),
            (Cols{"id", "business_id", "at", "last_at", "repeats", "pushed", "failed", "pulled", "error"}));

  EXPECT_EQ(index_columns(conn, "ix_products_barcode"), (Cols{"barcode"}));
  EXPECT_EQ(index_columns(conn, "ix_products_sku"), (Cols{"sku"}));
  EXPECT_EQ(index_columns(conn, "ix_outbox_status"), (Cols{"business_id", "status", "id"}));
  EXPECT_EQ(index_columns(conn, "ix_sales_created"), (Cols{"business_id", "created_at"}));
  EXPECT_EQ(index_columns(conn, "ix_held_business"), (Cols{"business_id", "created_at"}));
  EXPECT_EQ(index_columns(conn, "ix_sync_log_business"), (Cols{"business_id", "id"}));

  // Defaults that later code relies on.
  ASSERT_TRUE(conn.exec("INSERT INTO products (id, business_id, name, currency) VALUES ('p', 'b', 'n', 'UGX')"));
  // The insert above names four columns, none of them read here, so these values come from the
  // schema's defaults.
  auto st = conn.prepare("SELECT unit, unit_scale, is_active, price_minor FROM products");
  ASSERT_TRUE(st && *st->step());
  EXPECT_EQ(st->text(0), "each");
  EXPECT_EQ(st->int64(1), 1);
  EXPECT_EQ(st->int64(2), 1);
  EXPECT_EQ(st->int64(3), 0);

  auto mode = conn.prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode && *mode->step());
  EXPECT_EQ(mode->text(0), "wal");
}

TEST(Db, FileAtVersionThreeGetsStepsFourToSevenEachCommittedAlone) {
  vek_test::TempDir dir;
  auto path = dir / "vek-u1.db";
  make_file_at(path, 3);
  EXPECT_EQ(raw_version(path), 3);

  // Failing inside step 6 shows steps 4 and 5 were committed on their own.
  auto fail6 = [](int step, int) -> Result<void> {
    if (step == 6) return std::unexpected(DbError::sqlite("boom"));
    return {};
  };
  auto failed = open(path, kKey, fail6);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(), "local database: boom");
  EXPECT_EQ(raw_version(path), 5);

  StepRecorder rec;
  Connection conn = open_ok(path, kKey, rec.hook());
  // The run resumes from the version stored in the file: it was left at 5, so 6 and 7 remain.
  EXPECT_EQ(rec.steps, (std::vector<int>{6, 7}));
  EXPECT_EQ(version_of(conn), 7);

  // A current file runs no step at all.
  StepRecorder again;
  // The right side runs first, so the file is opened again while the earlier connection still
  // holds it.
  conn = open_ok(path, kKey, again.hook());
  EXPECT_TRUE(again.steps.empty());
}

TEST(Db, VersionThreeRunsExactlyStepsFourToSeven) {
  vek_test::TempDir dir;
  auto path = dir / "vek-u1.db";
  make_file_at(path, 3);
  StepRecorder rec;
  Connection conn = open_ok(path, kKey, rec.hook());
  // Unlike the test above, nothing fails on the way, so one open has to run the four remaining
  // steps in order.
  EXPECT_EQ(rec.steps, (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(version_of(conn), 7);
}

TEST(Db, FailureInsideStepFiveLeavesVersionFourWithoutUnitColumns) {
  vek_test::TempDir dir;
  auto path = dir / "vek-u1.db";
  make_file_at(path, 3);
  // Statement 1 of step 5 comes after `unit` was added inside the transaction.
  auto fail = [](int step, int statement) -> Result<void> {
    if (step == 5 && statement == 1) return std::unexpected(DbError::sqlite("injected"));
    return {};
  };
  auto conn = open(path, kKey, fail);
  ASSERT_FALSE(conn);
  EXPECT_EQ(conn.error().kind, DbError::Kind::Sqlite);

  // Looks at the file through a raw connection, since open would run step 5 again and hide what
  // the failure left behind.
  auto raw = Connection::open_file(path);
  ASSERT_TRUE(raw);
  ASSERT_TRUE(raw->exec("PRAGMA key = \"x'" + kKey + "'\""));
  EXPECT_EQ(version_of(*raw), 4);
  auto cols = columns(*raw, "products");
  // The missing unit column shows that the statement which had already run was rolled back with
  // its step. The rounding_minor column below comes from step 4, which had been committed and
  // stays.
  EXPECT_EQ(std::count(cols.begin(), cols.end(), "unit"), 0);
  EXPECT_EQ(std::count(cols.begin(), cols.end(), "unit_scale"), 0);
  auto sales = columns(*raw, "sales");
  EXPECT_EQ(sales.back(), "rounding_minor");
  // Gives up the raw connection before the file is opened for migration, so that it can't hold a
  // lock in its way.
  raw = Connection();

  StepRecorder rec;
  Connection again = open_ok(path, kKey, rec.hook());
  EXPECT_EQ(rec.steps, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(version_of(again), 7);
}

TEST(Db, NewerOrNegativeVersionIsUsedUnchanged) {
  // 9 lies above the current version 7 and -1 below the 0 of a new file, so neither is a point to
  // migrate from.
  for (int version : {9, -1}) {
    SCOPED_TRACE(version);
    vek_test::TempDir dir;
    auto path = dir / "vek-u1.db";
    {
      auto raw = Connection::open_file(path);
      ASSERT_TRUE(raw);
      ASSERT_TRUE(raw->exec("PRAGMA key = \"x'" + kKey + "'\""));
      ASSERT_TRUE(raw->exec("CREATE TABLE other (x); PRAGMA user_version = " + std::to_string(version)));
    }
    StepRecorder rec;
    Connection conn = open_ok(path, kKey, rec.hook());
    EXPECT_TRUE(rec.steps.empty());
    EXPECT_EQ(version_of(conn), version);
    // No meta table means that the schema wasn't created beside the unknown one.
    EXPECT_TRUE(columns(conn, "meta").empty());
  }
}

struct FileStamp {
  std::string bytes;
  // The time is kept next to the bytes so that a rewrite with the same content is noticed too.
  int64_t mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stamp(const std::filesystem::path& p) {
  // The struct keyword is needed because the function stat has the same name. Zeroed first, so a
  // failed call gives the time 0 and not garbage.
  struct stat st {};
  ::stat(p.c_str(), &st);
  // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2,000,000,005.
  return {vek_test::read_file(p), st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

TEST(Db, WrongKeyFailsAndLeavesTheFileAsItWas) {
  vek_test::TempDir dir;
  auto path = dir / "vek-u1.db";
  {
    // The inner scope closes the connection before the stamp is taken. On the last close SQLite
    // moves the write-ahead log into the main file and deletes it, so the stamp covers all data,
    // and a -wal file found later would come from the failed open.
    Connection conn = open_ok(path);
    ASSERT_TRUE(set_meta(conn, "k", std::string("v")));
  }
  FileStamp before = stamp(path);
  ASSERT_FALSE(before.bytes.empty());

  auto conn = open(path, kOtherKey);
  ASSERT_FALSE(conn);
  EXPECT_EQ(conn.error().kind, DbError::Kind::WrongKey);
  EXPECT_EQ(conn.error().text(), "the local database key doesn't open this file (wrong key or not a database)");
  EXPECT_TRUE(stamp(path) == before);
  EXPECT_FALSE(std::filesystem::exists(dir / "vek-u1.db-wal"));

  // The right key still has to open the file and find the stored value after the failed attempt.
  Connection good = open_ok(path);
  EXPECT_EQ(*get_meta(good, "k"), std::optional<std::string>("v"));
}

TEST(Db, FilesThatAreNotOursAreWrongKey) {
  vek_test::TempDir dir;
  // Plain text of 4096 bytes. SQLCipher can't tell a foreign file from a wrong key, as both fail
  // when the first page is read, so the two share one error kind.
  vek_test::write_file(dir / "text.db", std::string(4096, 'x'));
  {
    // An unencrypted SQLite file from a plain engine reads as garbage under a key.
    auto raw = Connection::open_file(dir / "plain.db");
    ASSERT_TRUE(raw);
    ASSERT_TRUE(raw->exec("CREATE TABLE t (x); INSERT INTO t VALUES (1)"));
  }
  for (const char* name : {"text.db", "plain.db"}) {
    SCOPED_TRACE(name);
    auto conn = open(dir / name, kKey);
    ASSERT_FALSE(conn);
    EXPECT_EQ(conn.error().kind, DbError::Kind::WrongKey);
  }
}

TEST(Db, KeyTextMustBeSixtyFourHexCharacters) {
  vek_test::TempDir dir;
  std::string g_key = kKey;
  // Replaces one character by the first letter after f, so the length stays 64 and the digit check
  // alone can refuse the key.
  g_key[10] = 'g';
  struct Case {
    std::string name;
    std::string key;
  } cases[] = {{"63", kKey.substr(0, 63)}, {"65", kKey + "a"}, {"g", g_key}, {"empty", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto conn = open(dir / ("vek-" + c.name + ".db"), c.key);
    ASSERT_FALSE(conn);
    EXPECT_EQ(conn.error().kind, DbError::Kind::BadKey);
    EXPECT_EQ(conn.error().text(), "the encryption key must be 64 hex characters");
  }

  // Keys are written lower-case, but an upper-case key opens the same file.
  auto path = dir / "vek-upper.db";
  { Connection conn = open_ok(path); }
  std::string upper = kKey;
  // The lambda takes an unsigned char because toupper is undefined for negative values other than
  // EOF, which a plain char may hold.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  // Letter case doesn't change the bytes that hex stands for: aa and AA are both 170.
  Connection conn = open_ok(path, upper);
  EXPECT_EQ(version_of(conn), 7);
}

TEST(Db, NewKeyIsSixtyFourLowercaseHexAndFresh) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    std::string key = new_key_hex();
    ASSERT_EQ(key.size(), 64u);
    EXPECT_TRUE(std::all_of(key.begin(), key.end(),
                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }));
    seen.insert(key);
  }
  // The set drops duplicates, so 20 entries after 20 rounds mean that no key came up twice. With
  // 256 random bits a chance repeat is out of the question in practice.
  EXPECT_EQ(seen.size(), 20u);
}

TEST(Db, MetaValuesReadBackAndNullReadsAsAbsent) {
  vek_test::TempDir dir;
  Connection conn = open_ok(dir / "vek-u1.db");
  // The star unwraps the result of the call; the optional inside it says whether there is a value.
  // A missing key is therefore a success without a value, not an error.
  EXPECT_EQ(*get_meta(conn, "never"), std::nullopt);

  ASSERT_TRUE(set_meta(conn, "last_sync_error", std::string("first")));
  ASSERT_TRUE(set_meta(conn, "last_sync_error", std::string("second")));
  EXPECT_EQ(*get_meta(conn, "last_sync_error"), std::optional<std::string>("second"));
  auto count = conn.prepare("SELECT count(*) FROM meta WHERE key = 'last_sync_error'");
  ASSERT_TRUE(count && *count->step());
  // One row after two writes shows that the second replaced the first instead of adding to it.
  EXPECT_EQ(count->int64(0), 1);

  ASSERT_TRUE(set_meta(conn, "last_sync_error", std::nullopt));
  EXPECT_EQ(*get_meta(conn, "last_sync_error"), std::nullopt);
  // get_meta gives the same answer for a missing row and for a NULL value, so plain SQL is needed
  // to show that the row is still there.
  auto null_row = conn.prepare("SELECT value IS NULL FROM meta WHERE key = 'last_sync_error'");
  ASSERT_TRUE(null_row && *null_row->step());
  EXPECT_EQ(null_row->int64(0), 1);

  // Text with quotes and odd bytes is bound, never spliced into SQL.
  std::string odd = "x'); DROP TABLE meta; --\n\"é";
  ASSERT_TRUE(set_meta(conn, odd, odd));
  EXPECT_EQ(*get_meta(conn, odd), std::optional<std::string>(odd));

  // No transaction of its own: a caller's rollback takes the write back.
  {
    // Leaves its scope without a commit, which rolls the transaction back and takes the set_meta
    // inside it along.
    auto tx = Transaction::begin(conn);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(set_meta(conn, "in_tx", std::string("1")));
  }
  EXPECT_EQ(*get_meta(conn, "in_tx"), std::nullopt);
  {
    auto tx = Transaction::begin(conn, Transaction::Mode::Immediate);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(set_meta(conn, "in_tx", std::string("1")));
    ASSERT_TRUE(tx->commit());
  }
  EXPECT_EQ(*get_meta(conn, "in_tx"), std::optional<std::string>("1"));
}

TEST(Db, DeviceSettingsStoreSortedJsonAndReadBadTextAsNull) {
  vek_test::TempDir dir;
  Connection conn = open_ok(dir / "vek-u1.db");
  // A setting that was not stored reads as JSON null, so a caller needs no separate case for it.
  EXPECT_EQ(*get_device_setting(conn, "printer"), json::Json(nullptr));

  // The keys are out of order at both levels, so the stored text below shows that nested objects
  // are sorted as well: header, paper, target outside and a, z inside.
  auto value = json::parse_strict(R"({"target":{"z":1,"a":2},"paper":"80mm","header":"Shop"})");
  ASSERT_TRUE(value);
  ASSERT_TRUE(set_device_setting(conn, "printer", *value));
  EXPECT_EQ(*get_meta(conn, "device:printer"),
            std::optional<std::string>(R"({"header":"Shop","paper":"80mm","target":{"a":2,"z":1}})"));
  EXPECT_EQ(*get_device_setting(conn, "printer"), *value);

  // Four ways to end up with null: text that isn't JSON, the JSON value null, an SQL NULL, and a
  // valid object followed by stray text, which counts as bad as a whole.
  struct Case {
    const char* key;
    std::optional<std::string> stored;
  } cases[] = {{"bad", std::string("{not json")}, {"null", std::string("null")}, {"sqlnull", std::nullopt},
               {"trailing", std::string(R"({"a":1} x)")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(set_meta(conn, std::string("device:") + c.key, c.stored));
    EXPECT_EQ(*get_device_setting(conn, c.key), json::Json(nullptr));
    EXPECT_EQ(*get_meta(conn, std::string("device:") + c.key), c.stored);  // bad text stays
  }

  // Any JSON value reads back, also what a typed record would refuse.
  ASSERT_TRUE(set_meta(conn, "device:big", std::string(R"({"a":1,"a":2,"n":10000000000000000000})")));
  // The later of two equal keys wins, so a is 2. The number 10^19 is above the signed 64-bit limit
  // of about 9.22 * 10^18 but fits in unsigned 64 bits, and has to come back digit for digit.
  EXPECT_EQ(json::dump_sorted(*get_device_setting(conn, "big")), R"({"a":2,"n":10000000000000000000})");

  // An empty key is "device:" itself.
  ASSERT_TRUE(set_device_setting(conn, "", json::Json(5)));
  EXPECT_EQ(*get_meta(conn, "device:"), std::optional<std::string>("5"));
}

TEST(Db, StatementLayerReportsErrorsAsValues) {
  vek_test::TempDir dir;
  Connection conn = open_ok(dir / "vek-u1.db");
  // Text with a second statement is refused; SQLite itself would compile the first and leave the
  // rest to the caller.
  auto two = conn.prepare("SELECT 1; SELECT 2");
  ASSERT_FALSE(two);
  auto bad = conn.prepare("SELECT FROM nowhere");
  ASSERT_FALSE(bad);
  // rfind with position 0 can match at the start alone, so this tests the prefix.
  EXPECT_EQ(bad.error().text().rfind("local database: ", 0), 0u);

  // A bind out of range surfaces at step.
  auto st = conn.prepare("SELECT ?1");
  ASSERT_TRUE(st);
  // The statement has one parameter, so index 3 doesn't exist. The bind reports nothing here; its
  // error is held until step.
  st->bind(3, int64_t{1});
  EXPECT_FALSE(st->step());

  // A constraint failure is an error, and the statement can run again.
  auto ins = conn.prepare("INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at)"
                          " VALUES (?1, 'b', 'pos_sale', 'POST', '/pos/sales', '{}', 't')");
  ASSERT_TRUE(ins);
  ins->bind(1, "dsk-1");
  ASSERT_TRUE(ins->run());
  EXPECT_EQ(conn.last_insert_rowid(), 1);
  ins->reset();
  // reset keeps the bindings, so this run inserts dsk-1 a second time and breaks the UNIQUE rule
  // on client_ref.
  auto dup = ins->run();
  ASSERT_FALSE(dup);
  EXPECT_NE(dup.error().text().find("UNIQUE"), std::string::npos) << dup.error().text();
  // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset has to
  // come before the new value.
  ins->reset();
  ins->bind(1, std::optional<std::string>("dsk-2"));
  EXPECT_TRUE(ins->run());
}

// Whether any statement of the connection is part-way through its rows.
bool any_statement_busy(Connection& conn) {
  // Passing a null statement asks for the connection's first one, and a null result ends the walk.
  for (sqlite3_stmt* st = sqlite3_next_stmt(conn.raw(), nullptr); st != nullptr; st = sqlite3_next_stmt(conn.raw(), st)) {
    // Busy means stepped at least once and neither run to its end nor reset. Such a statement can
    // hold a read open.
    if (sqlite3_stmt_busy(st) != 0) return true;
  }
  return false;
}

// A kept statement comes back clean every time it is lent: reset, no
// bindings, no read left open; lent twice at once, the second is its own.
TEST(Db, KeptStatementsComeBackCleanAndNestedUsesDoNotShareOne) {
  vek_test::TempDir dir;
  Connection conn = open_ok(dir / "vek-u1.db");
  ASSERT_TRUE(set_meta(conn, "a", std::string("1")));
  ASSERT_TRUE(set_meta(conn, "b", std::string("2")));
  // Both loans use the same SQL text, so the second one asks for the statement that is already
  // out.
  const char* sql = "SELECT key FROM meta WHERE key >= ?1 ORDER BY key";
  {
    auto first = conn.cached(sql);
    ASSERT_TRUE(first);
    (*first)->bind(1, "a");
    ASSERT_TRUE(*(*first)->step());
    EXPECT_EQ((*first)->text(0), "a");
    // Lent again while the first is on its first row: a statement of its own.
    auto nested = conn.cached(sql);
    ASSERT_TRUE(nested);
    (*nested)->bind(1, "b");
    ASSERT_TRUE(*(*nested)->step());
    EXPECT_EQ((*nested)->text(0), "b");
    // The first loan moves on from a to b, although the nested one was bound and stepped in
    // between; a shared statement would have lost its place.
    ASSERT_TRUE(*(*first)->step());
    EXPECT_EQ((*first)->text(0), "b");
  }
  // Given back part-way: no read stays open, and a writer is not held up.
  EXPECT_FALSE(any_statement_busy(conn));
  auto again = conn.cached(sql);
  ASSERT_TRUE(again);
  auto row = (*again)->step();  // ?1 unbound is NULL: no key compares
  ASSERT_TRUE(row);
  // A binding left over from the first loan would show up here: with a still bound to ?1, the step
  // would return a row.
  EXPECT_FALSE(*row);
}

// A migration killed in the middle of a step leaves the step undone; the next
// open resumes there.
TEST(Db, KilledInsideAStepResumesAtThatStep) {
  vek_test::TempDir dir;
  auto path = dir / "vek-u1.db";
  make_file_at(path, 4);

  // Through this pipe the child tells the parent that it has reached the chosen point, so the kill
  // doesn't depend on timing.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto hook = [&](int step, int statement) -> Result<void> {
      // The hook runs before statement 1, so statement 0 of step 5 has run and its transaction is
      // still open.
      if (step == 5 && statement == 1) {
        char c = 'r';
        (void)!write(ready[1], &c, 1);
        while (true) pause();  // killed here, `unit` added but not committed
      }
      return {};
    };
    (void)open(path, kKey, hook);
    // Reached when open returns without stopping in the hook. _exit skips the rest of the test run
    // and the cleanup that belong to the parent; the parent then fails its own checks.
    _exit(3);
  }
  // The parent drops its copy of the write end. If the child died early, read then returns 0 at
  // once instead of blocking for good.
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  // SIGKILL can't be caught, so no rollback code runs in the child. The next open has to ignore
  // the uncommitted change by itself.
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(raw_version(path), 4);

  StepRecorder rec;
  Connection conn = open_ok(path, kKey, rec.hook());
  EXPECT_EQ(rec.steps, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(version_of(conn), 7);
  auto cols = columns(conn, "products");
  // The column is there exactly once: the killed attempt left nothing behind, or adding it again
  // would have failed as a duplicate.
  EXPECT_EQ(std::count(cols.begin(), cols.end(), "unit"), 1);
}

}  // namespace
}  // namespace vek_core::db
