// The catalog apply of a pull: 20,000 products, 5,000 customers and a few
// money locations replacing the cache in one transaction, with overrides and
// queued sales laid over it.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <fmt/core.h>

#include "temp_dir.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/db.h"

namespace {

using namespace vek_core;

constexpr const char* kKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

catalog::Snapshot server_catalog() {
  catalog::Snapshot snap;
  for (int n = 0; n < 20000; ++n) {
    snap.products.push_back(json::Json{
        {"id", fmt::format("prod-{:05}", n)},
        {"name", fmt::format("Product {}", n)},
        {"category_label", fmt::format("Category {}", n % 40)},
        {"price_minor", 1000 + n},
        {"currency", "UGX"},
        {"sku", fmt::format("SKU{}", n)},
        {"barcode", fmt::format("600{:010}", n)},
        {"unit_label", "pc"},
        {"track_stock", n % 2 == 0},
        {"location_stocks", json::Json::array({json::Json{{"qty", 40}, {"reserved_qty", 2}},
                                               json::Json{{"qty", 9}, {"reserved_qty", 0}}})},
        {"image_thumb_url", fmt::format("https://cdn.example/p/{}.webp", n)},
        {"is_active", true},
        {"unit", "each"},
        {"unit_scale", 1}});
  }
  for (int n = 0; n < 5000; ++n) {
    snap.customers.push_back(json::Json{{"id", fmt::format("cust-{:05}", n)},
                                        {"name", fmt::format("Customer {}", n)},
                                        {"phone", fmt::format("+2567{:08}", n)},
                                        {"credit_balance_minor", n * 10},
                                        {"credit_limit_minor", 500000},
                                        {"is_active", true}});
  }
  for (const char* type : {"cash", "bank", "mobile_money", "receivable"}) {
    snap.locations.push_back(json::Json{{"id", type}, {"type", type}, {"label", type}, {"currency", "UGX"}});
  }
  return snap;
}

void BM_CatalogApply(benchmark::State& state) {
  vek_test::TempDir dir;
  auto conn = db::open(dir / "vek-bench.db", kKey);
  if (!conn) {
    state.SkipWithError(conn.error().text().c_str());
    return;
  }
  // A few local changes and queued sales, as a working till has.
  for (int n = 0; n < 20; ++n) {
    auto obj = json::Json{{"id", fmt::format("prod-{:05}", n * 7)}, {"name", "Edited"}, {"price_minor", 5}};
    (void)catalog::upsert_product_local(*conn, "b1", obj, true, now_utc());
  }
  for (int n = 0; n < 50; ++n) {
    auto st = conn->prepare(
        "INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at)"
        " VALUES (?1, 'b1', 'pos_sale', 'POST', '/pos/sales', ?2, 't')");
    if (!st) std::abort();
    st->bind(1, fmt::format("q-{}", n))
        .bind(2, fmt::format(R"({{"lines":[{{"product_id":"prod-{:05}","qty":2}}]}})", n * 11));
    if (!st->run()) std::abort();
  }
  const catalog::Snapshot snap = server_catalog();
  for (auto _ : state) {
    auto done = catalog::apply(*conn, "b1", snap, now_utc());
    if (!done) {
      state.SkipWithError(done.error().text().c_str());
      break;
    }
  }
}

BENCHMARK(BM_CatalogApply)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The full product listing a sync run reads under the database lock before and
// after its pull, to tell the interface which rows the pull changed.
void BM_ListProducts(benchmark::State& state) {
  vek_test::TempDir dir;
  auto conn = db::open(dir / "vek-bench.db", kKey);
  if (!conn) {
    state.SkipWithError(conn.error().text().c_str());
    return;
  }
  if (!catalog::apply(*conn, "b1", server_catalog(), now_utc())) std::abort();
  for (auto _ : state) {
    auto rows = catalog::products(*conn, "b1");
    if (!rows) {
      state.SkipWithError(rows.error().text().c_str());
      break;
    }
    benchmark::DoNotOptimize(rows);
  }
}

BENCHMARK(BM_ListProducts)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
