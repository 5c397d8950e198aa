// The sync push of 1,000 queued till sales to a loopback server, against the
// same 1,000 POSTs sent by hand on one reused connection.
#include <benchmark/benchmark.h>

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

namespace {

constexpr int kSales = 1000;

// The keyring for a benchmark: memory only.
class MemoryStore : public vek_platform::SecretStore {
 public:
  std::expected<std::optional<std::string>, vek_platform::SecretError> get(std::string_view service,
                                                                           std::string_view account) override {
    std::lock_guard lock(mu_);
    auto it = entries_.find(std::string(service) + "\n" + std::string(account));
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
    entries_.erase(std::string(service) + "\n" + std::string(account));
    return {};
  }

 private:
  std::mutex mu_;
  std::map<std::string, std::string> entries_;
};

// A signed-in store with `kSales` queued sales.
struct Till {
  vek_test::TempDir dir;
  std::shared_ptr<vek_desktop_lib::state::AppState> state;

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
    if (!vek_core::catalog::apply(*conn, "b1", snap, vek_core::now_utc())) throw std::runtime_error("catalog");
    vek_core::till::ChargeRequest req;
    vek_core::till::CartLine line;
    line.product_id = "pen";
    line.qty = 1;
    req.lines.push_back(line);
    req.money_location_id = "cash";
    for (int i = 0; i < kSales; ++i) {
      if (!vek_core::till::charge(*conn, "b1", req, vek_core::now_utc())) throw std::runtime_error("charge");
    }
  }
};

void BM_SyncPush1000(benchmark::State& bench) {
  vek_test::ShopServer shop;
  for (auto _ : bench) {
    bench.PauseTiming();
    auto till = std::make_unique<Till>(shop.base_url());
    bench.ResumeTiming();
    auto report = vek_desktop_lib::commands::run_sync(*till->state);
    bench.PauseTiming();
    if (!report || report->push.pushed != kSales) bench.SkipWithError("the push did not send every sale");
    till.reset();
    bench.ResumeTiming();
  }
}
BENCHMARK(BM_SyncPush1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

// The limit: the same 1,000 POSTs with their idempotency keys on one client,
// no database work at all.
void BM_RawPost1000(benchmark::State& bench) {
  vek_test::ShopServer shop;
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

BENCHMARK_MAIN();
