// The session view on a store with 1,000 queued outbox rows, beside the same
// four reads written by hand on the same connection (the limit).
#include <benchmark/benchmark.h>

#include <memory>

#include <fmt/format.h>

#include "temp_dir.h"
#include "vek_core/db.h"
#include "vek_desktop_lib/session_view.h"
#include "vek_desktop_lib/state.h"

namespace {

namespace db = vek_core::db;
using vek_desktop_lib::state::AppState;
using vek_desktop_lib::state::Live;

// Compares building the session view and its JSON text with the bare SQL reads, both over one
// store held by store(). The constructor fills the database first, then puts the same shared
// connection into a live session, so both benchmarks read the same rows. The business id b1 ties
// the parts together: the outbox rows, the catalog's meta entry and the live session all use it.
struct Store {
  vek_test::TempDir dir;
  std::shared_ptr<AppState> state;
  db::SharedDb conn;

  Store() {
    auto opened = db::open(dir / "vek-u1.db", db::new_key_hex());
    if (!opened) throw std::runtime_error(opened.error().text());
    conn = std::make_shared<db::SharedConnection>(std::move(*opened));
    {
      // The lock lasts to the end of this block, and the statement and transaction declared after
      // it are destroyed before it is released.
      auto c = conn->lock();
      auto tx = db::Transaction::begin(*c).value();
      auto st = c->prepare(
                     "INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at) "
                     "VALUES (?1, 'b1', 'pos_sale', 'POST', '/pos/sales', '{\"lines\":[]}', ?2)")
                    .value();
      for (int i = 0; i < 1000; ++i) {
        st.reset();
        // Each row is one second later than the last: i = 999 gives 09:16:39, and i = 0 is the
        // oldest at 09:00:00.
        st.bind(1, fmt::format("dsk-{:04}", i)).bind(2, fmt::format("2026-02-03T09:{:02}:{:02}.000Z", i / 60, i % 60));
        st.run().value();
      }
      tx.commit().value();
      db::set_meta(*c, "catalog_business_id", std::string("b1")).value();
      db::set_meta(*c, "last_sync_at", std::string("2026-02-03T09:05:07.045Z")).value();
    }
    // No keyring is needed to build the view.
    state = std::make_shared<AppState>(dir.path(), nullptr);
    Live live;
    live.server_url = "https://shop.example/v1";
    live.token = "t";
    live.user.id = "u1";
    live.user.email = "owner@shop.example";
    vek_core::api::ActiveBusiness b;
    b.id = "b1";
    b.name = "Shop";
    b.base_currency = "UGX";
    b.modules = {"pos", "books"};
    live.business = b;
    live.db = conn;
    // Called last, once the business and the connection are in place.
    state->set_live(live);
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_SessionView(benchmark::State& bench) {
  auto& s = store();
  for (auto _ : bench) {
    // The timing covers both the view and its serialization to text.
    std::string text = vek_desktop_lib::session_view::to_json(vek_desktop_lib::session_view::view(*s.state)).dump();
    benchmark::DoNotOptimize(text);
  }
}

// The same reads by hand: three meta lookups and one count over the outbox.
void BM_RawReads(benchmark::State& bench) {
  auto& s = store();
  for (auto _ : bench) {
    auto c = s.conn->lock();
    // The setup stores the first two keys but no last_sync_error, so a lookup that finds nothing
    // is timed too. Each statement is prepared anew, which puts that cost into the limit.
    for (const char* key : {"catalog_business_id", "last_sync_at", "last_sync_error"}) {
      auto st = c->prepare("SELECT value FROM meta WHERE key = ?1").value();
      st.bind(1, key);
      benchmark::DoNotOptimize(st.step().value());
    }
    // Each comparison counts as 1 or 0, so the sums are counts. SUM over no rows is NULL, which
    // COALESCE turns into 0. MIN skips the NULLs of rows that are not queued and gives the oldest
    // queued time.
    auto st = c->prepare(
                   "SELECT COALESCE(SUM(status = 'queued'), 0), COALESCE(SUM(status = 'failed'), 0), "
                   "MIN(CASE WHEN status = 'queued' THEN created_at END) FROM outbox WHERE business_id = ?1")
                  .value();
    st.bind(1, "b1");
    benchmark::DoNotOptimize(st.step().value());
  }
}

}  // namespace

BENCHMARK(BM_SessionView)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawReads)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
