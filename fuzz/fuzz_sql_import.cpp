// Feeds arbitrary scripts to the SQL import: the splitter and the statement
// check must never crash, and whatever runs against a fresh in-memory store
// must leave its schema holding only the backup's own tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vek_core/backup.h"
#include "vek_core/db.h"
#include "vek_core/unicode.h"

namespace {

std::string schema_outside_whitelist(vek_core::db::Connection& conn) {
  auto st = conn.prepare(
      "SELECT type || ' ' || name FROM sqlite_master WHERE NOT (type = 'table' AND name IN ('vek_backup_info', "
      "'meta', 'products', 'money_locations', 'customers', 'sales', 'held_sales', 'outbox', 'local_overrides', "
      "'api_snapshots', 'sync_log', 'sqlite_sequence')) AND name NOT LIKE 'sqlite_autoindex_%' AND name NOT LIKE 'ix_%'");
  std::string out;
  if (!st) return out;
  while (true) {
    auto row = st->step();
    if (!row || !*row) break;
    out += st->text(0) + "\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto statements = vek_core::backup::split_sql_statements(text);
  for (const auto& s : statements) {
    if (s.empty() || vek_core::unicode::trim(s).size() != s.size()) std::abort();  // trimmed and never empty
    (void)vek_core::backup::validate_safe_statement(s);
  }

  auto opened = vek_core::db::Connection::open_file(":memory:");
  if (!opened || !vek_core::db::migrate(*opened)) std::abort();
  vek_core::db::Connection& conn = *opened;
  auto report = vek_core::backup::import_sql_str(conn, text, std::string("b1"));
  (void)report;
  if (conn.in_transaction()) std::abort();
  if (!schema_outside_whitelist(conn).empty()) std::abort();
  return 0;
}
