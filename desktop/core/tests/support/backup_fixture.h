#pragma once

// A real keyed store in a temp folder for the backup tests, with helpers to
// seed rows and to compare whole stores.
#include <string>
#include <string_view>
#include <vector>

#include "temp_dir.h"
#include "vek_core/db.h"

namespace vek_test {

class TestStore {
 public:
  TestStore();
  vek_core::db::Connection& conn() { return conn_; }
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::filesystem::path db_path() const { return dir_ / "store.db"; }
  const std::string& key() const { return key_; }
  // Runs fixed test SQL; fails the test on error.
  void exec(const std::string& sql);
  // One value of a one-row query ("" for none/NULL).
  std::string scalar(const std::string& sql);

 private:
  TempDir dir_;
  std::string key_;
  vek_core::db::Connection conn_;
};

// Two businesses' worth of rows in every exported table, with awkward texts
// (quotes, line feeds, a NUL, non-ASCII), NULLs, negative numbers, private meta keys.
void seed_sample(TestStore& store);

// Every row of the exported tables (outbox without its id), one quoted line a row.
std::string dump_rows(vek_core::db::Connection& conn);
// The rows, the vek_backup_info rows and the schema objects: equal texts mean equal stores.
std::string dump_store(vek_core::db::Connection& conn);
// The same rows as a stock `sqlite3` CLI prints them for the file at `path`.
std::string dump_with_cli(const std::filesystem::path& db_path);
// The queries both dumps use, one per table.
std::vector<std::string> dump_queries();

// Runs a shell command line; its standard output, and its exit status in `status`.
std::string run_command(const std::string& command, int* status = nullptr);

}  // namespace vek_test
