// The till's charge of a 10-line ticket on a store of 20,000 products and
// 50,000 sales, beside a hand-written SQLite transaction that makes the same
// writes on the same file (the limit). Prints the median ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <fmt/core.h>

#include "temp_dir.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/db.h"
#include "vek_core/till.h"

#include "median_reporter.h"

namespace {

using namespace vek_core;

// Compares till::charge with hand-written SQL that stores the same kind of rows, both on the one
// store that shop() builds. main builds that store before any timing, runs both benchmarks through
// a reporter that keeps their medians, and prints the ratio. Both benchmarks commit for real, so
// the sales and outbox tables grow as they run and stock goes down. Setup failures end the
// process, since timings on a half-filled store would mean nothing.
constexpr int kProducts = 20000;
constexpr int kSales = 50000;
constexpr const char* kKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* kBusiness = "b1";

// Prints the label and the error, then aborts. The timed SQL loop uses it too, so a failed write
// there ends the whole run instead of being timed.
void must(const db::Result<void>& done, const char* what) {
  if (!done) {
    std::fprintf(stderr, "%s: %s\n", what, done.error().text().c_str());
    std::abort();
  }
}

// A shop's store, built once for both benchmarks.
struct Shop {
  // Members are destroyed in reverse order, so the connection goes before the TempDir that holds
  // its file. Keep dir declared first.
  vek_test::TempDir dir;
  db::Connection conn;

  Shop() {
    auto opened = db::open(dir / "vek-bench.db", kKey);
    if (!opened) {
      std::fprintf(stderr, "open: %s\n", opened.error().text().c_str());
      std::abort();
    }
    conn = std::move(*opened);
    catalog::Snapshot snap;
    for (int n = 0; n < kProducts; ++n) {
      // The stock of 1,000,000,000 leaves room for many charges of a few units each. Every tenth
      // product is sold by kg with a scale of 1000, the others by the piece.
      snap.products.push_back(json::Json{{"id", fmt::format("prod-{:05}", n)},
                                         {"name", fmt::format("Product {}", n)},
                                         {"category_label", fmt::format("Category {}", n % 40)},
                                         {"price_minor", 1000 + n},
                                         {"currency", "UGX"},
                                         {"sku", fmt::format("SKU{}", n)},
                                         {"barcode", fmt::format("600{:010}", n)},
                                         {"track_stock", true},
                                         {"available_qty", 1000000000},
                                         {"unit", n % 10 == 0 ? "kg" : "each"},
                                         {"unit_scale", n % 10 == 0 ? 1000 : 1}});
    }
    snap.locations.push_back(json::Json{{"id", "cash"}, {"type", "cash"}, {"label", "Cash"}, {"currency", "UGX"}});
    snap.locations.push_back(json::Json{{"id", "card"}, {"type", "bank"}, {"label", "Card"}, {"currency", "UGX"}});
    // apply's error is wrapped again because must() takes only a result without a value.
    if (auto done = catalog::apply(conn, kBusiness, snap, now_utc()); !done) must(std::unexpected(done.error()), "catalog");
    must(db::set_meta(conn, "cash_rounding_minor", std::string("50")), "rounding");
    fill_sales();
  }

  void fill_sales() {
    auto tx = db::Transaction::begin(conn);
    must(tx ? db::Result<void>() : std::unexpected(tx.error()), "begin");
    auto sale = conn.prepare(
        "INSERT INTO sales (client_ref, business_id, provisional_no, money_location_id, money_location_label,"
        " currency, total_minor, lines_json, created_at) VALUES (?1, ?2, ?3, 'cash', 'Cash', 'UGX', 5000, ?4, ?5)");
    // These rows are marked synced, so the 50,000 old sales add size to the outbox without adding
    // waiting work. Each shares its client_ref with its sale.
    auto out = conn.prepare(
        "INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, status, created_at)"
        " VALUES (?1, ?2, 'pos_sale', 'POST', '/pos/sales', ?3, 'synced', ?4)");
    if (!sale || !out) std::abort();
    // Five at 1001 make 5005, and the sale row's 5000 is that sum to the nearest 50, the rounding
    // step set in the constructor.
    const std::string lines =
        R"([{"product_id":"prod-00001","name":"Product 1","qty":5,"unit_price_minor":1001,"line_total_minor":5005,)"
        R"("original_unit_price_minor":null,"note":null,"unit":null,"unit_scale":null}])";
    for (int n = 0; n < kSales; ++n) {
      std::string ref = fmt::format("old-{:06}", n);
      // For n = 50 this gives 2025-03-23; days stop at 28, so every month has them.
      std::string at = fmt::format("2025-{:02}-{:02}T10:00:00.000Z", 1 + n % 12, 1 + n % 28);
      sale->reset();
      sale->bind(1, ref).bind(2, kBusiness).bind(3, fmt::format("P-{:04}", n + 1)).bind(4, lines).bind(5, at);
      must(sale->run(), "sale");
      out->reset();
      out->bind(1, ref).bind(2, kBusiness).bind(3, R"({"lines":[]})").bind(4, at);
      must(out->run(), "outbox");
    }
    must(tx->commit(), "commit");
  }
};

// The store is built on the first call and lives until the process exits, so both benchmarks and
// all their repetitions work on the same growing file.
Shop& shop() {
  static Shop s;
  return s;
}

till::ChargeRequest ticket() {
  till::ChargeRequest req;
  for (int n = 0; n < 10; ++n) {
    // Products 7, 1007 and so on up to 9007 are all sold by the piece, in quantities 1, 2, 3, 1
    // and so on. At catalog prices that comes to 106,133, which the 1,000,000 tendered covers.
    req.lines.push_back(till::CartLine{fmt::format("prod-{:05}", 1000 * n + 7), n % 3 + 1, std::nullopt, std::nullopt});
  }
  req.money_location_id = "cash";
  req.tendered_minor = 1000000;
  return req;
}

void BM_Charge(benchmark::State& state) {
  Shop& s = shop();
  till::ChargeRequest req = ticket();
  for (auto _ : state) {
    auto sale = till::charge(s.conn, kBusiness, req, now_utc());
    if (!sale) {
      state.SkipWithError(sale.error().text().c_str());
      // SkipWithError only marks the run as failed; the break is what leaves the loop.
      break;
    }
    benchmark::DoNotOptimize(sale);
  }
}

// The same writes with statements prepared once: counter, outbox row, sale row
// and ten stock updates in one transaction.
void BM_RawSqliteLimit(benchmark::State& state) {
  Shop& s = shop();
  till::ChargeRequest req = ticket();
  auto get_seq = s.conn.prepare("SELECT value FROM meta WHERE key = ?1");
  // The first run inserts the counter and later runs overwrite it.
  auto set_seq = s.conn.prepare("INSERT INTO meta (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  auto out = s.conn.prepare(
      "INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at)"
      " VALUES (?1, ?2, 'pos_sale', 'POST', '/pos/sales', ?3, ?4)");
  auto sale = s.conn.prepare(
      "INSERT INTO sales (client_ref, business_id, provisional_no, money_location_id, money_location_label,"
      " customer_name, currency, total_minor, tendered_minor, lines_json, created_at, rounding_minor)"
      " VALUES (?1, ?2, ?3, 'cash', 'Cash', NULL, 'UGX', 20000, 1000000, ?4, ?5, 0)");
  auto stock = s.conn.prepare(
      "UPDATE products SET available_qty = available_qty - ?1 WHERE id = ?2 AND business_id = ?3 AND track_stock = 1");
  if (!get_seq || !set_seq || !out || !sale || !stock) std::abort();
  // The texts of a real charge of this ticket, so both write the same bytes.
  auto model = till::charge(s.conn, kBusiness, req, now_utc());
  if (!model) std::abort();
  auto texts = s.conn.prepare(
      "SELECT o.payload_json, s.lines_json FROM outbox o JOIN sales s ON s.client_ref = o.client_ref"
      " WHERE o.client_ref = ?1");
  if (!texts) std::abort();
  texts->bind(1, model->client_ref);
  // Stops on an error as well as on a missing row, since without the model's texts there is
  // nothing to write.
  if (!texts->step().value_or(false)) std::abort();
  // Copied into strings here, because column text is no longer valid once the statement is reset.
  const std::string payload = texts->text(0);
  const std::string lines = texts->text(1);
  // A stepped statement keeps its read snapshot open, which stops every WAL
  // checkpoint from reaching the end: the limit would skip the checkpoints the
  // charge pays for.
  texts->reset();
  static int64_t n = 0;  // across repetitions: the counter keeps counting
  for (auto _ : state) {
    // Random references like the charge's: they land on random index pages.
    std::string ref = new_client_ref();
    ++n;
    std::string at = now_utc();
    // DEFERRED takes no lock yet: the counter read below starts the read, and the first write asks
    // for the write lock.
    must(s.conn.exec("BEGIN DEFERRED"), "begin");
    get_seq->reset();
    // A key of its own keeps this counter apart from the one the charge uses. The value read is
    // ignored, as n supplies the number; the read is there for its cost.
    get_seq->bind(1, "raw_seq");
    (void)get_seq->step();
    get_seq->reset();  // as db::get_meta does: no read left open across the commit
    set_seq->reset();
    set_seq->bind(1, "raw_seq").bind(2, std::to_string(n));
    must(set_seq->run(), "seq");
    out->reset();
    out->bind(1, ref).bind(2, kBusiness).bind(3, payload).bind(4, at);
    must(out->run(), "outbox");
    sale->reset();
    sale->bind(1, ref).bind(2, kBusiness).bind(3, fmt::format("P-{:04}", n)).bind(4, lines).bind(5, at);
    must(sale->run(), "sale");
    for (const auto& line : req.lines) {
      stock->reset();
      stock->bind(1, line.qty).bind(2, line.product_id).bind(3, kBusiness);
      must(stock->run(), "stock");
    }
    // The commit belongs inside the timed loop, as the charge has to pay for its own.
    must(s.conn.exec("COMMIT"), "commit");
  }
}

BENCHMARK(BM_Charge)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawSqliteLimit)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  shop();  // build the store before timing
  vek_bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The lookup goes by function name, so renaming a benchmark without changing these strings
  // silently drops the summary.
  auto charge = reporter.medians_.find("BM_Charge");
  auto raw = reporter.medians_.find("BM_RawSqliteLimit");
  // A benchmark filter can leave either median out, and a zero limit cannot be divided by. With
  // 600 us against 500 us the ratio is 1.20. The budget is only printed; the exit code stays 0
  // when it is missed.
  if (charge != reporter.medians_.end() && raw != reporter.medians_.end() && raw->second > 0) {
    std::printf("charge median %.1f us, raw SQLite limit %.1f us, ratio %.2f (budget: median <= 1000 us, ratio <= 1.5)\n",
                charge->second, raw->second, charge->second / raw->second);
  }
  benchmark::Shutdown();
  return 0;
}
