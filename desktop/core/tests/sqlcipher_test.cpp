// The linked engine must be SQLCipher: files are encrypted and a wrong key fails.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

// The x'...' form with 64 hex digits gives SQLCipher the 32-byte key directly, with no passphrase
// derivation. The second key differs only in its first byte.
const char* kKeyA = "PRAGMA key = \"x'000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f'\"";
const char* kKeyB = "PRAGMA key = \"x'ff0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f'\"";

// The caller owns the handle and must close it. A failed open is recorded here but doesn't end the
// test.
sqlite3* open(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  return db;
}

TEST(SqlCipher, RawKeyFileIsEncryptedAndWrongKeyFailsOnFirstRead) {
  vek_test::TempDir dir;
  std::string path = (dir / "t.db").string();
  sqlite3* db = open(path);
  // The key has to be set before anything touches the database pages.
  ASSERT_EQ(sqlite3_exec(db, kKeyA, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  std::string version = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  EXPECT_EQ(version.rfind("4.", 0), 0u) << version;
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x TEXT); INSERT INTO t VALUES ('secret till data')", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  std::string bytes = vek_test::read_file(path);
  ASSERT_GE(bytes.size(), 16u);
  // The explicit length keeps the trailing NUL of the 16-byte magic that starts an unencrypted
  // database.
  EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_EQ(bytes.find("secret till data"), std::string::npos);

  db = open(path);
  // Setting a wrong key succeeds, because nothing is decrypted yet. The mismatch shows up as
  // SQLITE_NOTADB at the first read.
  ASSERT_EQ(sqlite3_exec(db, kKeyB, nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_NOTADB);
  sqlite3_close(db);

  db = open(path);
  ASSERT_EQ(sqlite3_exec(db, kKeyA, nullptr, nullptr, nullptr), SQLITE_OK);
  // Reading with the right key again shows that the failed attempt left the file usable.
  EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

}  // namespace
