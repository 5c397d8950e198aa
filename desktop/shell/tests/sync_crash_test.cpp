// Exactly once under crashes: sync runs in a child process that is killed
// (SIGKILL) at random points, against a loopback shop server that answers a
// resent client reference with its first answer. Afterwards every sale is
// synced or still queued, and the server took no reference twice.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "shop_server.h"
#include "support/memory_secret_store.h"
#include "temp_dir.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/db.h"
#include "vek_core/till.h"
#include "vek_desktop_lib/commands/sync_commands.h"
#include "vek_desktop_lib/state.h"

extern char** environ;

namespace {

using nlohmann::json;
using vek_desktop_lib::state::AppState;
using vek_desktop_lib::state::Live;

constexpr const char* kChildTest = "SyncCrashChild.DISABLED_RunOnce";

// The seed of the kill points: VEK_CRASH_SEED when set, else a fresh one.
unsigned crash_seed() {
  if (const char* given = std::getenv("VEK_CRASH_SEED"); given != nullptr && *given != '\0') {
    return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  }
  return std::random_device{}();
}

std::shared_ptr<AppState> state_with_key(const std::filesystem::path& dir, const std::string& key) {
  auto secrets = std::make_shared<vek_test::MemorySecretStore>();
  if (!key.empty()) secrets->put(VEK_BUNDLE_ID, "dbkey:u1", key);
  return std::make_shared<AppState>(dir, secrets);
}

// Signs "u1" into `state` against `url` with business "b1".
bool sign_in(AppState& state, const std::string& url) {
  auto db = state.open_db("u1");
  if (!db) {
    ADD_FAILURE() << db.error();
    return false;
  }
  Live live;
  live.server_url = url;
  live.token = "token-u1";
  live.user.id = "u1";
  vek_core::api::ActiveBusiness business;
  business.id = "b1";
  business.name = "Mama Rose Shop";
  live.business = business;
  live.db = *db;
  state.set_live(std::move(live));
  return true;
}

// The child: one sync run on the store of VEK_SYNC_CHILD_DIR, then exit.
TEST(SyncCrashChild, DISABLED_RunOnce) {
  const char* dir = std::getenv("VEK_SYNC_CHILD_DIR");
  const char* url = std::getenv("VEK_SYNC_CHILD_URL");
  const char* key = std::getenv("VEK_SYNC_CHILD_KEY");
  if (dir == nullptr || url == nullptr || key == nullptr) GTEST_SKIP() << "runs only as the crash test's child";
  auto state = state_with_key(dir, key);
  ASSERT_TRUE(sign_in(*state, url));
  auto report = vek_desktop_lib::commands::run_sync(*state);
  ASSERT_TRUE(report) << report.error();
}

// Starts this test binary again as the child; returns its pid.
pid_t spawn_child(const std::filesystem::path& dir, const std::string& url, const std::string& key) {
  std::string filter = std::string("--gtest_filter=") + kChildTest;
  std::vector<std::string> args = {"/proc/self/exe", "--gtest_also_run_disabled_tests", filter};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) env_text.emplace_back(*e);
  env_text.push_back("VEK_SYNC_CHILD_DIR=" + dir.string());
  env_text.push_back("VEK_SYNC_CHILD_URL=" + url);
  env_text.push_back("VEK_SYNC_CHILD_KEY=" + key);
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Waits for the child and answers its wait status.
int wait_status(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// True when the child exited with status 0.
bool reap(pid_t pid) {
  int status = wait_status(pid);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string sell(AppState& state) {
  vek_core::till::ChargeRequest req;
  vek_core::till::CartLine line;
  line.product_id = "pen";
  line.qty = 1;
  req.lines.push_back(line);
  req.money_location_id = "cash";
  auto conn = state.live()->db->lock();
  auto sale = vek_core::till::charge(*conn, "b1", req, vek_core::now_utc());
  EXPECT_TRUE(sale) << (sale ? "" : sale.error().text());
  return sale ? sale->client_ref : "";
}

struct LocalRow {
  std::string status;
  std::optional<std::string> receipt_no;
  std::optional<std::string> transaction_id;
};

std::map<std::string, LocalRow> local_rows(AppState& state) {
  std::map<std::string, LocalRow> out;
  auto conn = state.live()->db->lock();
  auto st = conn->prepare(
      "SELECT s.client_ref, o.status, s.receipt_no, s.transaction_id FROM sales s "
      "LEFT JOIN outbox o ON o.client_ref = s.client_ref");
  EXPECT_TRUE(st);
  if (!st) return out;
  while (true) {
    auto row = st->step();
    EXPECT_TRUE(row);
    if (!row || !*row) break;
    out[st->text(0)] = LocalRow{st->text(1), st->opt_text(2), st->opt_text(3)};
  }
  return out;
}

TEST(SyncCrash, EverySaleSyncedOnceWhateverTheKill) {
  vek_test::ShopServer shop;
  vek_test::TempDir dir;
  auto secrets = std::make_shared<vek_test::MemorySecretStore>();
  auto state = std::make_shared<AppState>(dir.path(), secrets);
  ASSERT_TRUE(sign_in(*state, shop.base_url()));
  std::string key = secrets->peek(VEK_BUNDLE_ID, "dbkey:u1").value_or("");
  ASSERT_EQ(key.size(), 64u);
  {
    vek_core::catalog::Snapshot snap;
    for (auto& p : json::parse(vek_test::ShopServer::products_json())) snap.products.push_back(p);
    for (auto& l : json::parse(vek_test::ShopServer::locations_json())) snap.locations.push_back(l);
    auto conn = state->live()->db->lock();
    ASSERT_TRUE(vek_core::catalog::apply(*conn, "b1", snap, "2026-01-01T00:00:00.000Z"));
  }

  std::set<std::string> sold;
  for (int i = 0; i < 3; ++i) sold.insert(sell(*state));

  // How long one whole child run takes here, so the kills fall across all of it.
  auto started = std::chrono::steady_clock::now();
  pid_t first = spawn_child(dir.path(), shop.base_url(), key);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(reap(first)) << "the child's sync run failed";
  auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

  // VEK_CRASH_SEED replays the kill points of a failed run (printed below).
  const unsigned seed = crash_seed();
  SCOPED_TRACE(testing::Message() << "seed " << seed << " (replay with VEK_CRASH_SEED=" << seed << "), one run "
                                  << whole.count() << " us");
  std::mt19937 rng(seed);
  // The kill falls anywhere in a window as long as a run lasts; runs that end
  // before their kill teach the window how long runs take now.
  double window_us = double(whole.count());
  int killed = 0;
  for (int run = 0; run < 200; ++run) {
    // Sales keep coming between the crashes, as at a real till.
    sold.insert(sell(*state));
    if (run % 3 == 0) sold.insert(sell(*state));
    auto spawned = std::chrono::steady_clock::now();
    pid_t pid = spawn_child(dir.path(), shop.base_url(), key);
    ASSERT_GT(pid, 0);
    std::uniform_real_distribution<double> when(0, window_us);
    std::this_thread::sleep_for(std::chrono::microseconds(int64_t(when(rng))));
    kill(pid, SIGKILL);
    int status = wait_status(pid);
    if (WIFSIGNALED(status)) {
      ++killed;
    } else {
      auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - spawned);
      window_us = 0.7 * window_us + 0.3 * double(took.count());
    }
  }
  EXPECT_GE(killed, 60);

  // A run nobody kills sends whatever is left.
  pid_t last = spawn_child(dir.path(), shop.base_url(), key);
  ASSERT_GT(last, 0);
  ASSERT_TRUE(reap(last)) << "the final sync run failed";

  auto accepted = shop.accepted();
  std::set<std::string> unique(accepted.begin(), accepted.end());
  EXPECT_EQ(unique.size(), accepted.size()) << "a client reference was accepted twice";

  auto rows = local_rows(*state);
  EXPECT_EQ(rows.size(), sold.size()) << "a sale went missing";
  for (const auto& ref : sold) {
    auto it = rows.find(ref);
    ASSERT_NE(it, rows.end()) << ref;
    const LocalRow& row = it->second;
    EXPECT_EQ(row.status, "synced") << ref;
    EXPECT_EQ(unique.count(ref), 1u) << ref;
    // The sale holds the server's first answer.
    json answer = shop.answer_for(ref);
    EXPECT_EQ(row.receipt_no, answer.value("receipt_number", "")) << ref;
    EXPECT_EQ(row.transaction_id, answer.value("transaction_id", "")) << ref;
  }
  int replayed = 0;
  for (const auto& req : shop.server().requests_to("/pos/sales")) {
    if (req.replayed) ++replayed;
    auto key_header = req.header("Idempotency-Key");
    ASSERT_TRUE(key_header.has_value());
    EXPECT_EQ(sold.count(*key_header), 1u) << *key_header;
  }
  // How often a kill fell between the server's answer and the local record.
  RecordProperty("killed", killed);
  RecordProperty("replayed_sends", replayed);
  std::printf("%d runs killed, %d sends answered from the server's replay store, %zu sales\n", killed, replayed,
              sold.size());
}

}  // namespace
