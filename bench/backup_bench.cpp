// The SQL backup export of a busy till: 20,000 products and 50,000 sales.
// Budget: the live backup (export streamed to the live and dated files) within
// 2 s with memory bounded. Limit: the same rows read by hand with no encoding.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include "temp_dir.h"
#include "vek_core/backup.h"
#include "vek_core/db.h"

namespace {

using namespace vek_core;

// Times the live backup, the bare export and a plain read of the same rows on one shared store.
// The first benchmark to call store() fills it, outside its timed loop, and later calls get the
// same connection and rows. Every inserted row belongs to business b1, which meta() also names and
// the plain read filters on. The two backup benchmarks also report sizes, so a run shows how much
// is held at once as well as how long it takes.
constexpr const char* kKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

struct Store {
  vek_test::TempDir dir;
  db::Connection conn;
};

Store& store() {
  static Store* s = [] {
    auto* st = new Store;
    auto opened = db::open(st->dir / "store.db", kKey);
    if (!opened) std::abort();
    st->conn = std::move(*opened);
    // One transaction spans all 70,000 inserts; without it SQLite would commit each row by itself,
    // and filling the store would take far longer.
    auto tx = db::Transaction::begin(st->conn);
    auto prod = st->conn.prepare(
        "INSERT INTO products (id, business_id, name, category, price_minor, currency, sku, barcode, unit_label, "
        "track_stock, available_qty, image_thumb_url, is_active, raw_json) VALUES (?1, 'b1', ?2, 'Food', ?3, 'UGX', ?4, "
        "?5, 'pc', 1, 40, ?6, 1, ?7)");
    for (int n = 0; n < 20000; ++n) {
      // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
      // reset comes first in each round.
      prod->reset();
      prod->bind(1, fmt::format("prod-{:05}", n)).bind(2, fmt::format("Product {} O'Neil", n)).bind(3, 1000 + n);
      // An apostrophe must be escaped inside a SQL string literal, so every name carries one.
      prod->bind(4, fmt::format("SKU{}", n)).bind(5, fmt::format("600{:010}", n));
      prod->bind(6, fmt::format("https://cdn.example/p/{}.webp", n));
      prod->bind(7, fmt::format(R"({{"id":"prod-{:05}","price_minor":{}}})", n, 1000 + n));
      if (!prod->run()) std::abort();
    }
    auto sale = st->conn.prepare(
        "INSERT INTO sales (client_ref, business_id, provisional_no, money_location_id, money_location_label, currency, "
        "total_minor, tendered_minor, lines_json, created_at) VALUES (?1, 'b1', ?2, 'cash', 'Cash', 'UGX', ?3, ?3, ?4, "
        "?5)");
    for (int n = 0; n < 50000; ++n) {
      sale->reset();
      sale->bind(1, fmt::format("dsk-{:08}", n)).bind(2, fmt::format("P-{:04}", n % 10000)).bind(3, 3000 + n);
      // The lines add up to the total bound above. For n = 25000 they are 2 x 1500 = 3000 for
      // prod-05000 and 25000 for the bag, and the total is 3000 + 25000 = 28000.
      sale->bind(4, fmt::format(R"([{{"product_id":"prod-{:05}","name":"Product","qty":2,"unit_price_minor":1500,)"
                                R"("line_total_minor":3000}},{{"product_id":"prod-00001","name":"Bag","qty":1,)"
                                R"("unit_price_minor":{},"line_total_minor":{}}}])",
                                n % 20000, n, n));
      // Day, hour and minute together repeat every 840 sales, so many sales share a time and only
      // client_ref gives them a fixed order. For n = 29 the time is 2026-01-02T05:29:00.000Z.
      sale->bind(5, fmt::format("2026-01-{:02}T{:02}:{:02}:00.000Z", 1 + n % 28, n % 24, n % 60));
      if (!sale->run()) std::abort();
    }
    if (!tx->commit()) std::abort();
    return st;
  }();
  return *s;
}

backup::BackupMeta meta() {
  backup::BackupMeta m;
  m.app_version = "2.0.6";
  m.exported_at = "2026-03-04T05:06:07.089Z";
  m.user_id = "u1";
  m.business_id = "b1";
  m.business_name = "Bench Shop";
  m.base_currency = "UGX";
  return m;
}

// Linux gives this peak in KiB, and it never falls during the life of the process.
long max_rss_kib() {
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

// The live backup: export streamed into the live file and the day's copy, prune, status.
void BM_LiveBackup(benchmark::State& state) {
  Store& s = store();
  // Read after store() so that filling the store is not counted. Growth shows only when a backup
  // pushes the process above its earlier peak.
  const long rss_before = max_rss_kib();
  uint64_t bytes = 0;
  for (auto _ : state) {
    auto st = backup::write_live_backup(s.conn, s.dir / "sql_backups", std::nullopt, meta());
    if (!st) state.SkipWithError(st.error().c_str());
    bytes = st ? st->live_bytes : 0;
  }
  state.counters["file_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["peak_rss_growth_MiB"] = static_cast<double>(max_rss_kib() - rss_before) / 1024.0;
}
BENCHMARK(BM_LiveBackup)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);

// The export alone into a sink that only counts, with the largest piece it was handed.
void BM_ExportStream(benchmark::State& state) {
  Store& s = store();
  size_t largest = 0;
  for (auto _ : state) {
    // The sink keeps only the size of each piece. An export that built its whole text first would
    // show up here as one piece as large as the file.
    auto n = backup::export_sql(s.conn, meta(), [&](std::string_view chunk) -> std::expected<void, std::string> {
      largest = std::max(largest, chunk.size());
      return {};
    });
    benchmark::DoNotOptimize(n);
  }
  state.counters["largest_chunk_KiB"] = static_cast<double>(largest) / 1024.0;
}
BENCHMARK(BM_ExportStream)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);

// The limit: every exported column of the same rows read by hand, nothing encoded or written.
void BM_RawRead(benchmark::State& state) {
  Store& s = store();
  for (auto _ : state) {
    size_t total = 0;
    for (const char* sql : {"SELECT * FROM meta", "SELECT * FROM products WHERE business_id = 'b1' ORDER BY id",
                            "SELECT * FROM sales WHERE business_id = 'b1' ORDER BY created_at, client_ref"}) {
      auto st = s.conn.prepare(sql);
      while (true) {
        auto row = st->step();
        // Both an error and the end of the rows stop this query's loop.
        if (!row || !*row) break;
        for (int c = 0; c < 17; ++c) total += st->text(c).size();
      }
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);

}  // namespace

BENCHMARK_MAIN();
