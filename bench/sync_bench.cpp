// The sync push of 1,000 queued till sales to a loopback server, against the
// limit: the same rows read, POSTed with their keys on one reused connection
// and marked synced by hand (prepared statements, one transaction), in the
// same run. The bare POSTs with no database work are shown beside. Prints the
// median ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "shop_server.h"
#include "temp_dir.h"
#include "vek_core/api.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/till.h"
#include "vek_desktop_lib/commands/sync_commands.h"
#include "vek_desktop_lib/state.h"
#include "vek_platform/secret_store.h"

#include "median_reporter.h"

namespace {

// Both queue benchmarks compare their result with this count, while the benchmark names and the
// lookups in main carry 1000 as fixed text and do not follow a change here.
constexpr int kSales = 1000;

// The keyring for a benchmark: memory only.
class MemoryStore : public vek_platform::SecretStore {
 public:
  std::expected<std::optional<std::string>, vek_platform::SecretError> get(std::string_view service,
                                                                           std::string_view account) override {
    // The state holds this store through a shared pointer, so each method takes the lock before it
    // touches the map.
    std::lock_guard lock(mu_);
    // The newline keeps the two parts apart: ("ab", "c") gives "ab\nc" and ("a", "bc") gives
    // "a\nbc", where plain joining would give "abc" for both.
    auto it = entries_.find(std::string(service) + "\n" + std::string(account));
    // An absent entry is a successful answer that holds nothing, not an error.
    if (it == entries_.end()) return std::nullopt;
    return it->second;
  }
  std::expected<void, vek_platform::SecretError> set(std::string_view service, std::string_view account,
                                                     std::string_view secret) override {
    std::lock_guard lock(mu_);
    entries_[std::string(service) + "\n" + std::string(account)] = std::string(secret);
    return {};
  }
  std::expected<void, vek_platform::SecretError> remove(std::string_view service, std::string_view account) override {
    std::lock_guard lock(mu_);
    // Erasing an absent entry changes nothing and still reports success.
    entries_.erase(std::string(service) + "\n" + std::string(account));
    return {};
  }

 private:
  std::mutex mu_;
  std::map<std::string, std::string> entries_;
};

// A signed-in store with `kSales` queued sales.
struct Till {
  // Declared before the state that uses its path: members are destroyed in reverse order, so the
  // Till lets go of the state first and the directory last.
  vek_test::TempDir dir;
  std::shared_ptr<vek_desktop_lib::state::AppState> state;

  // Opens the database of "u1", makes the session live with the given server, then fills the
  // catalog and the queue. A failed step throws, so a finished Till has had every charge accepted.
  explicit Till(const std::string& server_url) {
    state = std::make_shared<vek_desktop_lib::state::AppState>(dir.path(), std::make_shared<MemoryStore>());
    auto db = state->open_db("u1");
    if (!db) throw std::runtime_error(db.error());
    vek_desktop_lib::state::Live live;
    live.server_url = server_url;
    live.token = "token-u1";
    live.user.id = "u1";
    vek_core::api::ActiveBusiness business;
    business.id = "b1";
    business.name = "Mama Rose Shop";
    live.business = business;
    live.db = *db;
    state->set_live(live);

    auto conn = (*db)->lock();
    vek_core::catalog::Snapshot snap;
    for (auto& p : nlohmann::json::parse(vek_test::ShopServer::products_json())) snap.products.push_back(p);
    for (auto& l : nlohmann::json::parse(vek_test::ShopServer::locations_json())) snap.locations.push_back(l);
    // The catalog goes in before the sales, because the charges below name the product "pen" and
    // the location "cash".
    if (!vek_core::catalog::apply(*conn, "b1", snap, vek_core::now_utc())) throw std::runtime_error("catalog");
    vek_core::till::ChargeRequest req;
    vek_core::till::CartLine line;
    line.product_id = "pen";
    line.qty = 1;
    req.lines.push_back(line);
    req.money_location_id = "cash";
    // The same one-line cart is charged each time, so the queued sales differ in what charge
    // itself adds and in their time.
    for (int i = 0; i < kSales; ++i) {
      if (!vek_core::till::charge(*conn, "b1", req, vek_core::now_utc())) throw std::runtime_error("charge");
    }
  }
};

void BM_SyncPush1000(benchmark::State& bench) {
  vek_test::ShopServer shop;
  for (auto _ : bench) {
    bench.PauseTiming();
    // Each pass needs a fresh Till, since a push uses up the queue. Building it means 1,000
    // charges, which is why the clock is stopped.
    auto till = std::make_unique<Till>(shop.base_url());
    bench.ResumeTiming();
    auto report = vek_desktop_lib::commands::run_sync(*till->state);
    bench.PauseTiming();
    // A failed or partial push would look faster than a full one, so it is reported as an error
    // instead of a time.
    if (!report || report->push.pushed != kSales) bench.SkipWithError("the push did not send every sale");
    // Torn down by hand while the clock is stopped; left to the end of the scope, it would be
    // counted.
    till.reset();
    bench.ResumeTiming();
  }
}
// One iteration per repetition gives five separate samples for the median. Wall-clock time is used
// because much of the work is waiting for the server, which CPU time would leave out.
BENCHMARK(BM_SyncPush1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

// The limit: the queue read in one query, each row's own payload POSTed with
// its key, then each row marked synced by hand (the outbox row and its sale)
// with statements prepared once, in one transaction.
void BM_RawPostAndMark1000(benchmark::State& bench) {
  vek_test::ShopServer shop;
  for (auto _ : bench) {
    bench.PauseTiming();
    auto till = std::make_unique<Till>(shop.base_url());
    bench.ResumeTiming();
    auto conn = till->state->live()->db->lock();
    struct Queued {
      int64_t id;
      std::string ref;
      std::string payload;
    };
    std::vector<Queued> rows;
    {
      // The inner block ends the statement's life once the rows are copied, so no read is open
      // during the POSTs and the write transaction.
      auto read = conn->prepare("SELECT id, client_ref, payload_json FROM outbox WHERE status = 'queued' ORDER BY id");
      if (!read) std::abort();
      while (read->step().value_or(false)) rows.push_back({read->int64(0), read->text(1), read->text(2)});
    }
    // Created once, outside the loop, so that all the POSTs can share its connection.
    vek_core::api::Api client(shop.base_url(), std::string("token-u1"));
    std::vector<std::string> answers;
    for (const Queued& row : rows) {
      auto sent = client.send_keyed("POST", "/pos/sales", nlohmann::json::parse(row.payload), row.ref);
      if (!sent) bench.SkipWithError("a POST failed");
      // A failed POST still adds an entry, which keeps answers[i] paired with rows[i] in the
      // marking loop.
      answers.push_back(sent ? sent->dump() : "{}");
    }
    auto out = conn->prepare(
        "UPDATE outbox SET status = 'synced', attempts = attempts + 1, result_json = ?1, synced_at = ?2 WHERE id = ?3");
    auto sale = conn->prepare("UPDATE sales SET receipt_no = ?1, transaction_id = ?2 WHERE client_ref = ?3");
    // BEGIN IMMEDIATE takes SQLite's write lock at once rather than at the first UPDATE.
    if (!out || !sale || !conn->exec("BEGIN IMMEDIATE")) std::abort();
    std::string at = vek_core::now_utc();
    for (size_t i = 0; i < rows.size(); ++i) {
      // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
      // reset comes before the binds.
      out->reset();
      out->bind(1, answers[i]).bind(2, at).bind(3, rows[i].id);
      sale->reset();
      sale->bind(1, "R-1").bind(2, "T-1").bind(3, rows[i].ref);
      if (!out->run() || !sale->run()) std::abort();
    }
    if (!conn->exec("COMMIT")) std::abort();
    // A read error ends the fetch loop just as the last row does, so this count is what reveals a
    // short read.
    if (rows.size() != size_t(kSales)) bench.SkipWithError("the queue did not hold every sale");
    bench.PauseTiming();
    till.reset();
    bench.ResumeTiming();
  }
}
BENCHMARK(BM_RawPostAndMark1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

// For reference: the same number of POSTs with one fixed body and no database.
void BM_RawPost1000(benchmark::State& bench) {
  vek_test::ShopServer shop;
  // Serialises as {"lines":[{"product_id":"pen","qty":1}]} and is built once, outside the timed
  // loop.
  nlohmann::json body = {{"lines", nlohmann::json::array({{{"product_id", "pen"}, {"qty", 1}}})}};
  for (auto _ : bench) {
    vek_core::api::Api client(shop.base_url(), std::string("token-u1"));
    for (int i = 0; i < kSales; ++i) {
      auto sent = client.send_keyed("POST", "/pos/sales", body, vek_core::new_client_ref());
      if (!sent) bench.SkipWithError("a POST failed");
    }
  }
}
BENCHMARK(BM_RawPost1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vek_bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The keys must equal the registered function names. A name with no entry gives end(), and the
  // lines that need it are not printed.
  auto push = reporter.medians_.find("BM_SyncPush1000");
  auto limit = reporter.medians_.find("BM_RawPostAndMark1000");
  auto bare = reporter.medians_.find("BM_RawPost1000");
  // Both medians must exist and the divisor be above zero. With 2300 ms against 1000 ms the ratio
  // prints as 2.30.
  if (push != reporter.medians_.end() && limit != reporter.medians_.end() && limit->second > 0) {
    // The budget is text for the reader; no code compares it, and the exit status does not depend
    // on the ratio.
    std::printf("sync push median %.1f ms, limit (POSTs + marks by hand) %.1f ms, ratio %.2f (budget: <= 5 s, ratio <= 2.5)\n",
                push->second, limit->second, push->second / limit->second);
    if (bare != reporter.medians_.end() && bare->second > 0) {
      std::printf("bare POSTs without the database %.1f ms, ratio %.2f\n", bare->second, push->second / bare->second);
    }
  }
  benchmark::Shutdown();
  return 0;
}
