#pragma once

#include <cstdint>
#include <string>

#include "vek_core/db.h"

namespace vek_test {

// A local store laid out like the shop server's business "b1", and small reads
// of it, for the sync suites of the core and the shell.

// Applies the shop server's products and money locations to business "b1";
// fails the running test when the catalog is refused.
void seed_shop_catalog(const vek_core::db::SharedDb& db);

// Rings up `qty` pens paid to "cash" in business "b1" and answers the sale's
// client reference ("" after failing the running test).
std::string sell_pens(const vek_core::db::SharedDb& db, int64_t qty = 1);

// Runs `text`; fails the running test on an error.
void exec_sql(const vek_core::db::SharedDb& db, const std::string& text);

// The first column of the first row of `query` as text: "<error>" when it
// cannot be prepared, "<none>" without a row, "<null>" for NULL.
std::string sql_text(const vek_core::db::SharedDb& db, const std::string& query);

// `column` of the outbox row `ref`, and the meta value of `key`, as sql_text answers.
std::string outbox_column(const vek_core::db::SharedDb& db, const std::string& ref, const std::string& column);
std::string meta_value(const vek_core::db::SharedDb& db, const std::string& key);

}  // namespace vek_test
