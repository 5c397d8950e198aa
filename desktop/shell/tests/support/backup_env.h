#pragma once

// A signed-in desktop for the backup and mirror command tests: real state,
// a real keyed store, the fake window layer and wake-up channels to count.
#include <memory>
#include <optional>
#include <string>

#include "support/fake_app_handle.h"
#include "support/memory_secret_store.h"
#include "temp_dir.h"
#include "vek_desktop_lib/channel.h"
#include "vek_desktop_lib/dispatcher.h"
#include "vek_desktop_lib/state.h"

namespace vek_test {

struct BackupEnv {
  TempDir dir;
  std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
  std::shared_ptr<vek_desktop_lib::state::AppState> state =
      std::make_shared<vek_desktop_lib::state::AppState>(dir / "data", secrets);
  FakeAppHandle app{dir / "data"};
  vek_desktop_lib::Dispatcher dispatcher{app, vek_desktop_lib::build_command_table()};
  vek_desktop_lib::channel::WakeReceiver backup_rx;
  vek_desktop_lib::channel::WakeReceiver sync_rx;

  BackupEnv() {
    app.set_state(state);
    auto [btx, brx] = vek_desktop_lib::channel::wake_channel();
    auto [stx, srx] = vek_desktop_lib::channel::wake_channel();
    state->set_backup_tx(std::move(btx));
    state->set_sync_tx(std::move(stx));
    backup_rx = std::move(brx);
    sync_rx = std::move(srx);
  }

  // Signs `user` in with a fresh store; `business` none leaves no business chosen.
  // Filing is pointed at the temp folder so nothing lands in the real Documents.
  vek_core::db::SharedDb sign_in(const std::string& user, const std::optional<std::string>& business,
                                 bool auto_save = false) {
    auto conn = vek_core::db::open(dir / ("vek-" + user + ".db"), vek_core::db::new_key_hex());
    if (!conn) throw std::runtime_error(conn.error().text());
    auto shared = std::make_shared<vek_core::db::SharedConnection>(std::move(*conn));
    {
      auto c = shared->lock();
      (void)vek_core::db::set_meta(*c, "device:filing",
                                   std::string(R"({"auto_save":)") + (auto_save ? "true" : "false") +
                                       R"(,"root_dir":")" + (dir / "Filed").string() + R"("})");
    }
    vek_desktop_lib::state::Live live;
    live.server_url = "https://shop.example/v1";
    live.token = "tok";
    live.user.id = user;
    live.user.email = user + "@example.com";
    if (business) {
      vek_core::api::ActiveBusiness b;
      b.id = *business;
      b.name = "Shop " + *business;
      b.base_currency = "UGX";
      live.business = b;
    }
    live.db = shared;
    state->set_live(live);
    return shared;
  }

  vek_platform::Reply call(const std::string& command, nlohmann::json args = nlohmann::json::object()) {
    return app.call(dispatcher, command, std::move(args));
  }
  // Wake-ups sent since the last look.
  size_t backups() { return backup_rx.drain(); }
  size_t syncs() { return sync_rx.drain(); }
  size_t events(const std::string& name) { return app.events_named(name).size(); }
};

// One value of a one-row query on the session's store ("" for none).
inline std::string scalar(const vek_core::db::SharedDb& db, const std::string& sql) {
  auto c = db->lock();
  auto st = c->prepare(sql);
  if (!st) return "error: " + st.error().text();
  auto row = st->step();
  if (!row || !*row) return "";
  return st->text(0);
}

}  // namespace vek_test
