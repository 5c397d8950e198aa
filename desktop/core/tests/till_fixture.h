#pragma once

// A real encrypted store in a temp dir with a small catalog, for the till and
// catalog tests.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "vek_core/catalog.h"
#include "vek_core/db.h"
#include "vek_core/json.h"

namespace vek_test {

inline constexpr const char* kTestKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

struct Store {
  TempDir dir;
  vek_core::db::Connection conn;

  Store() {
    auto opened = vek_core::db::open(dir / "vek-u1.db", kTestKey);
    if (!opened) ADD_FAILURE() << opened.error().text();
    else conn = std::move(*opened);
  }

  // Runs fixed SQL, failing the test on error.
  void sql(const std::string& text) {
    auto done = conn.exec(text);
    ASSERT_TRUE(done) << done.error().text() << "\n" << text;
  }

  // One integer (or text) from a query.
  int64_t count(const std::string& query) {
    auto st = conn.prepare(query);
    EXPECT_TRUE(st) << (st ? "" : st.error().text());
    if (!st) return -1;
    auto row = st->step();
    return (row && *row) ? st->int64(0) : -1;
  }
  std::string text(const std::string& query) {
    auto st = conn.prepare(query);
    EXPECT_TRUE(st) << (st ? "" : st.error().text());
    if (!st) return "<error>";
    auto row = st->step();
    return (row && *row) ? st->text(0) : "<none>";
  }

  // Replaces the catalog with the given JSON arrays through the real apply.
  void catalog(std::string_view products, std::string_view locations = "[]", std::string_view customers = "[]",
               std::string_view business = "b1") {
    vek_core::catalog::Snapshot snap;
    auto list = [](std::string_view text) {
      auto parsed = vek_core::json::parse_strict(text);
      EXPECT_TRUE(parsed && parsed->is_array()) << text;
      std::vector<vek_core::json::Json> out;
      if (parsed && parsed->is_array()) out.assign(parsed->begin(), parsed->end());
      return out;
    };
    snap.products = list(products);
    snap.locations = list(locations);
    snap.customers = list(customers);
    auto done = vek_core::catalog::apply(conn, business, snap, "2026-01-01T00:00:00.000Z");
    ASSERT_TRUE(done) << done.error().text();
  }
};

}  // namespace vek_test
