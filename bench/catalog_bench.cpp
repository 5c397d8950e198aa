// The catalog apply of a pull: 20,000 products, 5,000 customers and a few
// money locations made the cache's contents in one transaction, with overrides
// and queued sales laid over it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

#include <fmt/core.h>

#include "temp_dir.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/db.h"

namespace {

using namespace vek_core;

constexpr const char* kKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// `price_step` moves every price, so two catalogs differ in every product row.
catalog::Snapshot server_catalog(int price_step = 0) {
  catalog::Snapshot snap;
  for (int n = 0; n < 20000; ++n) {
    snap.products.push_back(json::Json{
        {"id", fmt::format("prod-{:05}", n)},
        {"name", fmt::format("Product {}", n)},
        {"category_label", fmt::format("Category {}", n % 40)},
        {"price_minor", 1000 + n + price_step},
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

// A store with a first pull, a few local changes and queued sales, as a working till has.
std::optional<db::Connection> working_store(const vek_test::TempDir& dir) {
  auto conn = db::open(dir / "vek-bench.db", kKey);
  if (!conn) return std::nullopt;
  if (!catalog::apply(*conn, "b1", server_catalog(), now_utc())) std::abort();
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
  return std::move(*conn);
}

// Reading the pulled objects into rows, done before the database lock is taken.
void BM_CatalogPrepare(benchmark::State& state) {
  const catalog::Snapshot snap = server_catalog();
  for (auto _ : state) {
    auto rows = catalog::prepare(snap);
    benchmark::DoNotOptimize(rows);
  }
}

BENCHMARK(BM_CatalogPrepare)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

// The lock-held part of the pull after a sale: the server's catalog as the
// store already holds it, so only the laid-over rows are written.
void BM_CatalogApplyUnchanged(benchmark::State& state) {
  vek_test::TempDir dir;
  auto conn = working_store(dir);
  if (!conn) {
    state.SkipWithError("open");
    return;
  }
  const catalog::PreparedCatalog rows = catalog::prepare(server_catalog());
  for (auto _ : state) {
    auto done = catalog::apply(*conn, "b1", rows, now_utc());
    if (!done) {
      state.SkipWithError(done.error().text().c_str());
      break;
    }
  }
}

BENCHMARK(BM_CatalogApplyUnchanged)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The lock-held part when every product row changed (a price list moved).
void BM_CatalogApplyAllChanged(benchmark::State& state) {
  vek_test::TempDir dir;
  auto conn = working_store(dir);
  if (!conn) {
    state.SkipWithError("open");
    return;
  }
  const catalog::PreparedCatalog rows[] = {catalog::prepare(server_catalog(1)), catalog::prepare(server_catalog())};
  int turn = 0;
  for (auto _ : state) {
    auto done = catalog::apply(*conn, "b1", rows[turn++ % 2], now_utc());
    if (!done) {
      state.SkipWithError(done.error().text().c_str());
      break;
    }
  }
}

BENCHMARK(BM_CatalogApplyAllChanged)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
