// The schema steps of the local database and the migration that applies them.
#include <array>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "vek_core/db.h"

namespace vek_core::db {
namespace {

using Batch = std::vector<std::string>;

// The base tables, taking a new file from version 0 to 1. CREATE has no IF NOT EXISTS here, so
// running a step twice fails; the stored version is what prevents it. Files that have passed a
// step never run it again, so a later change to the schema needs a new step and a higher
// kSchemaVersion.
Batch step1() {
  // `products` starts with 14 columns and step5 appends two, which makes the 16 that bind_product
  // fills. In `outbox`, AUTOINCREMENT means ids are not reused and the unique `client_ref` refuses
  // a second entry for one reference. The index ix_outbox_status lets one business's entries of
  // one status be read in id order.
  return {
      "CREATE TABLE meta (\n"
      "  key TEXT PRIMARY KEY,\n"
      "  value TEXT\n"
      ")",
      "CREATE TABLE products (\n"
      "  id TEXT PRIMARY KEY,\n"
      "  business_id TEXT NOT NULL,\n"
      "  name TEXT NOT NULL,\n"
      "  category TEXT,\n"
      "  price_minor INTEGER NOT NULL DEFAULT 0,\n"
      "  currency TEXT NOT NULL,\n"
      "  sku TEXT,\n"
      "  barcode TEXT,\n"
      "  unit_label TEXT,\n"
      "  track_stock INTEGER NOT NULL DEFAULT 0,\n"
      "  available_qty INTEGER NOT NULL DEFAULT 0,\n"
      "  image_thumb_url TEXT,\n"
      "  is_active INTEGER NOT NULL DEFAULT 1,\n"
      "  raw_json TEXT\n"
      ")",
      "CREATE INDEX ix_products_barcode ON products (barcode)",
      "CREATE INDEX ix_products_sku ON products (sku)",
      "CREATE TABLE money_locations (\n"
      "  id TEXT PRIMARY KEY,\n"
      "  business_id TEXT NOT NULL,\n"
      "  type TEXT NOT NULL,\n"
      "  label TEXT NOT NULL,\n"
      "  currency TEXT NOT NULL,\n"
      "  balance_minor INTEGER NOT NULL DEFAULT 0,\n"
      "  branch_id TEXT,\n"
      "  sort_order INTEGER NOT NULL DEFAULT 0\n"
      ")",
      "CREATE TABLE customers (\n"
      "  id TEXT PRIMARY KEY,\n"
      "  business_id TEXT NOT NULL,\n"
      "  name TEXT NOT NULL,\n"
      "  phone TEXT,\n"
      "  credit_balance_minor INTEGER NOT NULL DEFAULT 0,\n"
      "  credit_limit_minor INTEGER\n"
      ")",
      "CREATE TABLE outbox (\n"
      "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
      "  client_ref TEXT NOT NULL UNIQUE,\n"
      "  business_id TEXT NOT NULL,\n"
      "  kind TEXT NOT NULL,\n"
      "  method TEXT NOT NULL,\n"
      "  path TEXT NOT NULL,\n"
      "  payload_json TEXT NOT NULL,\n"
      "  status TEXT NOT NULL DEFAULT 'queued',\n"
      "  attempts INTEGER NOT NULL DEFAULT 0,\n"
      "  error TEXT,\n"
      "  result_json TEXT,\n"
      "  created_at TEXT NOT NULL,\n"
      "  synced_at TEXT\n"
      ")",
      "CREATE INDEX ix_outbox_status ON outbox (business_id, status, id)",
      "CREATE TABLE sales (\n"
      "  client_ref TEXT PRIMARY KEY,\n"
      "  business_id TEXT NOT NULL,\n"
      "  provisional_no TEXT NOT NULL,\n"
      "  receipt_no TEXT,\n"
      "  transaction_id TEXT,\n"
      "  money_location_id TEXT NOT NULL,\n"
      "  money_location_label TEXT NOT NULL,\n"
      "  customer_name TEXT,\n"
      "  currency TEXT NOT NULL,\n"
      "  total_minor INTEGER NOT NULL,\n"
      "  tendered_minor INTEGER,\n"
      "  lines_json TEXT NOT NULL,\n"
      "  fiscal_json TEXT,\n"
      "  created_at TEXT NOT NULL\n"
      ")",
      "CREATE INDEX ix_sales_created ON sales (business_id, created_at)",
  };
}

Batch step2() {
  // `lines_json` has the same name as in `sales`, which lets rewrite_lines in the remap serve both
  // tables. Only the key differs: `id` here, `client_ref` there.
  return {
      "CREATE TABLE held_sales (\n"
      "  id TEXT PRIMARY KEY,\n"
      "  business_id TEXT NOT NULL,\n"
      "  label TEXT NOT NULL,\n"
      "  customer_name TEXT,\n"
      "  lines_json TEXT NOT NULL,\n"
      "  total_minor INTEGER NOT NULL,\n"
      "  currency TEXT NOT NULL,\n"
      "  created_at TEXT NOT NULL\n"
      ")",
      "CREATE INDEX ix_held_business ON held_sales (business_id, created_at)",
  };
}

// Both columns may be NULL, so sales stored before this step read as having no return time and no
// reason.
Batch step3() {
  return {
      "ALTER TABLE sales ADD COLUMN returned_at TEXT",
      "ALTER TABLE sales ADD COLUMN return_reason TEXT",
  };
}

// SQLite accepts a NOT NULL column in ALTER TABLE only with a non-null default. Existing sales
// read 0.
Batch step4() { return {"ALTER TABLE sales ADD COLUMN rounding_minor INTEGER NOT NULL DEFAULT 0"}; }

// Existing products become unit 'each' with scale 1. The columns land at the end of the table,
// matching ?15 and ?16 of the product insert.
Batch step5() {
  return {
      "ALTER TABLE products ADD COLUMN unit TEXT NOT NULL DEFAULT 'each'",
      "ALTER TABLE products ADD COLUMN unit_scale INTEGER NOT NULL DEFAULT 1",
  };
}

// The primary keys allow one override per business, kind and entity, and one snapshot per business
// and path. A writer that stores a second one must replace the first.
Batch step6() {
  return {
      "CREATE TABLE local_overrides (\n"
      "  business_id TEXT NOT NULL,\n"
      "  entity_kind TEXT NOT NULL,\n"
      "  entity_id TEXT NOT NULL,\n"
      "  op TEXT NOT NULL,\n"
      "  data_json TEXT,\n"
      "  updated_at TEXT NOT NULL,\n"
      "  PRIMARY KEY (business_id, entity_kind, entity_id)\n"
      ")",
      "CREATE TABLE api_snapshots (\n"
      "  business_id TEXT NOT NULL,\n"
      "  path TEXT NOT NULL,\n"
      "  data_json TEXT NOT NULL,\n"
      "  updated_at TEXT NOT NULL,\n"
      "  PRIMARY KEY (business_id, path)\n"
      ")",
  };
}

// The counters have defaults, so an insert needs only the business and the two times. The index
// serves reading one business's entries in id order.
Batch step7() {
  return {
      "CREATE TABLE sync_log (\n"
      "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
      "  business_id TEXT NOT NULL,\n"
      "  at TEXT NOT NULL,\n"
      "  last_at TEXT NOT NULL,\n"
      "  repeats INTEGER NOT NULL DEFAULT 1,\n"
      "  pushed INTEGER NOT NULL DEFAULT 0,\n"
      "  failed INTEGER NOT NULL DEFAULT 0,\n"
      "  pulled INTEGER NOT NULL DEFAULT 0,\n"
      "  error TEXT\n"
      ")",
      "CREATE INDEX ix_sync_log_business ON sync_log (business_id, id)",
  };
}

Batch step_batch(int step) {
  switch (step) {
    case 1: return step1();
    case 2: return step2();
    case 3: return step3();
    case 4: return step4();
    case 5: return step5();
    case 6: return step6();
    case 7: return step7();
    // An unknown number gives an empty batch, and run_step would then raise the version without
    // changing a table. Raising kSchemaVersion therefore needs a new case here.
    default: return {};
  }
}

// One step in its own transaction: the batch, the new version, COMMIT. Any
// failure rolls the whole step back (the guard), so the file stays at step - 1.
Result<void> run_step(Connection& conn, int step, const MigrationHook& hook) {
  // Deferred is enough to begin with: the write lock is taken when the first statement changes the
  // file.
  auto tx = Transaction::begin(conn, Transaction::Mode::Deferred);
  if (!tx) return std::unexpected(tx.error());
  Batch batch = step_batch(step);
  // The step number is ours, never outside input.
  batch.push_back(fmt::format("PRAGMA user_version = {}", step));
  int index = 0;
  for (const std::string& sql : batch) {
    if (hook) {
      if (auto ok = hook(step, index); !ok) return ok;
    }
    if (auto done = conn.exec(sql); !done) return done;
    ++index;
  }
  // This last call comes when all statements have run but nothing is committed, so an error here
  // still undoes the whole step.
  if (hook) {
    if (auto ok = hook(step, index); !ok) return ok;
  }
  return tx->commit();
}

}  // namespace

// A new file answers 0, so every step applies to it. The version sits in the database header and
// is rolled back with its transaction.
Result<int64_t> user_version(Connection& conn) {
  auto st = conn.prepare("PRAGMA user_version");
  if (!st) return std::unexpected(st.error());
  auto row = st->step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::unexpected(DbError::sqlite("PRAGMA user_version answered no row"));
  return st->int64(0);
}

Result<void> migrate(Connection& conn, const MigrationHook& hook) {
  auto version = user_version(conn);
  if (!version) return std::unexpected(version.error());
  // A newer schema (or a negative version) is used as it is.
  if (static_cast<uint64_t>(*version) >= static_cast<uint64_t>(kSchemaVersion)) return {};
  // With version 5 stored and a kSchemaVersion of 7, steps 6 and 7 run. If 7 fails, 6 stays
  // committed and the next open resumes at 7.
  for (int step = static_cast<int>(*version) + 1; step <= kSchemaVersion; ++step) {
    if (auto done = run_step(conn, step, hook); !done) return done;
  }
  return {};
}

}  // namespace vek_core::db
