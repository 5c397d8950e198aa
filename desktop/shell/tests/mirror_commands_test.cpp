// The commands that mirror the web pages' writes, cached answers, new ids and
// drained queue into the local store, with their wake-ups and "session" events.
#include <gtest/gtest.h>

#include "support/backup_env.h"
#include "vek_core/catalog.h"

namespace {

using nlohmann::json;
using vek_test::BackupEnv;
using vek_test::scalar;

// What one command set off: wake-ups of the backup and of the sync, and "session" events.
struct Outcome {
  size_t backups;
  size_t syncs;
  size_t sessions;
  bool operator==(const Outcome&) const = default;
};

// Reads the counters and clears them, so each call covers only what happened since the one before.
// Skipping a call would add two commands together.
Outcome outcome(BackupEnv& env) {
  Outcome o{env.backups(), env.syncs(), env.events("session")};
  env.app.clear_records();
  return o;
}

// The cases run in order on one database and build on each other: p9 is created offline, renamed
// online and finally made inactive. Method names work in any letter case, and the query is cut off
// before the path is matched. A write routed to the catalog also sends a "session" event; one kept
// as a snapshot only wakes the backup.
TEST(MirrorCommands, WritesAreRoutedToTheCatalogOrKeptAsSnapshots) {
  BackupEnv env;
  auto db = env.sign_in("u1", "b1");
  struct Case {
    const char* name;
    json event;
    Outcome want;
    // A query for a single value, run after the call and compared as text with the field below.
    const char* check_sql;
    const char* check_value;
  } cases[] = {
      {"offline product write with a query",
       {{"method", "post"}, {"path", "/products?tab=new"},
        {"result", {{"id", "p9"}, {"name", "Tea"}, {"price_minor", 100}, {"currency", "UGX"}}}, {"isOffline", true}},
       {1, 0, 1},
       "SELECT name || ' ' || (SELECT op FROM local_overrides WHERE entity_id = 'p9') FROM products WHERE id = 'p9'",
       "Tea upsert"},
      {"online write of the same product clears its override",
       {{"method", "PATCH"}, {"path", "/products/p9"}, {"result", {{"id", "p9"}, {"name", "Chai"}, {"currency", "UGX"}}}},
       {1, 0, 1},
       "SELECT name || ' ' || (SELECT count(*) FROM local_overrides WHERE entity_id = 'p9') FROM products WHERE id = 'p9'",
       "Chai 0"},
      {"settings write kept as a snapshot without its query",
       {{"method", "PUT"}, {"path", "/settings/tax?x=1"}, {"result", {{"a", 1}}}},
       {1, 0, 0},
       "SELECT data_json FROM api_snapshots WHERE path = 'mutation:PUT:/settings/tax'",
       R"({"a":1})"},
      {"a product sub-path without a result stores nothing but still wakes the backup",
       {{"method", "DELETE"}, {"path", "/products/p9/images"}},
       {1, 0, 0},
       "SELECT count(*) FROM api_snapshots WHERE path LIKE 'mutation:DELETE%'",
       "0"},
      {"categories are not products",
       {{"method", "POST"}, {"path", "/products/categories"}, {"result", {{"id", "cat1"}}}},
       {1, 0, 0},
       "SELECT (SELECT count(*) FROM products WHERE id = 'cat1') || ' ' || data_json FROM api_snapshots "
       "WHERE path = 'mutation:POST:/products/categories'",
       R"(0 {"id":"cat1"})"},
      {"offline customer delete",
       {{"method", "delete"}, {"path", "/customers/c1"}, {"isOffline", true}},
       {1, 0, 1},
       "SELECT op FROM local_overrides WHERE entity_kind = 'customer' AND entity_id = 'c1'",
       "delete"},
      {"customer credit is not a customer",
       {{"method", "POST"}, {"path", "/customers/credit"}, {"result", {{"id", "x"}}}},
       {1, 0, 0},
       "SELECT count(*) FROM customers WHERE id = 'x'",
       "0"},
      {"a product post without a result still counts as mirrored",
       {{"method", "POST"}, {"path", "/products"}},
       {1, 0, 1},
       "SELECT count(*) FROM products",
       "1"},
      {"product delete makes it inactive",
       {{"method", "DELETE"}, {"path", "/products/p9"}},
       {1, 0, 1},
       "SELECT is_active FROM products WHERE id = 'p9'",
       "0"},
  };
  for (const auto& c : cases) {
    auto r = env.call("local_apply_mutation", {{"event", c.event}});
    // ASSERT, because later cases depend on the rows left by earlier ones.
    ASSERT_TRUE(r) << c.name << ": " << r.error();
    EXPECT_TRUE(r->is_null()) << c.name;
    EXPECT_EQ(outcome(env), c.want) << c.name;
    EXPECT_EQ(scalar(db, c.check_sql), c.check_value) << c.name;
  }

  // The path is required. In the next call isOffline is null, which is refused even though leaving
  // it out is allowed.
  EXPECT_FALSE(env.call("local_apply_mutation", {{"event", {{"method", "POST"}}}}).has_value());
  EXPECT_FALSE(env.call("local_apply_mutation", {{"event", {{"method", "POST"}, {"path", "/x"}, {"isOffline", nullptr}}}})
                   .has_value());
  // An event may also come as an array in field order: method, path, body, result. The null is the
  // body, the object after it is the result, and the missing last item leaves isOffline at its
  // default.
  EXPECT_TRUE(env.call("local_apply_mutation", {{"event", json::array({"POST", "/x", nullptr, {{"k", 1}}})}}));
  EXPECT_EQ(scalar(db, "SELECT data_json FROM api_snapshots WHERE path = 'mutation:POST:/x'"), R"({"k":1})");
}

TEST(MirrorCommands, SecretsKeptByAnOlderBuildAreDroppedAtTheFirstMirrorCall) {
  BackupEnv env;
  auto db = env.sign_in("u1", "b1");
  {
    auto c = db->lock();
    for (const char* path : {"mutation:POST:/auth/change-password", "mutation:PUT:/payroll/payout-providers/airtel",
                             "mutation:PATCH:/businesses/current", "mutation:POST:/invoices/i1/payments"}) {
      // Three of the values hold a password and the payment holds a plain amount, so the cleaning
      // has something it must keep.
      const json value = std::string_view(path).find("businesses") != std::string_view::npos
                             ? json{{"smtp_password", "mail-pw"}}
                             : std::string_view(path).find("invoices") != std::string_view::npos
                                   ? json{{"amount_minor", 500}}
                                   : json{{"new_password", "pw"}};
      // Written straight to the catalog, past the commands, because those would refuse such
      // values.
      ASSERT_TRUE(vek_core::catalog::upsert_snapshot(*c, "b1", path, value, "2026-01-01T00:00:00Z"));
    }
  }
  // The call itself has nothing to do with the kept secrets; being the first one is what triggers
  // the cleaning.
  ASSERT_TRUE(env.call("local_cache_snapshot", {{"path", "/invoices"}, {"data", json::array()}}));
  // Sorted by path to make the joined text predictable; "/" sorts before "m".
  EXPECT_EQ(scalar(db, "SELECT group_concat(path, ' ') FROM (SELECT path FROM api_snapshots ORDER BY path)"),
            "/invoices mutation:POST:/invoices/i1/payments");
}

TEST(MirrorCommands, SecretBearingWritesNeverReachTheStore) {
  BackupEnv env;
  auto db = env.sign_in("u1", "b1");
  // Two rules are at work. Some paths are refused as a whole: the kiosk answer has no field that
  // sounds secret, yet carries a link. The last write goes to an ordinary path and is refused for
  // a password field nested one level down.
  const json writes[] = {
      {{"method", "POST"}, {"path", "/auth/change-password"},
       {"body", {{"current_password", "old-pw-1"}, {"new_password", "new-pw-2"}}},
       {"result", {{"current_password", "old-pw-1"}, {"new_password", "new-pw-2"}}}},
      {{"method", "PUT"}, {"path", "/payroll/payout-providers/airtel"},
       {"body", {{"values", {{"api_secret", "wallet-secret-3"}}}}},
       {"result", {{"values", {{"api_secret", "wallet-secret-3"}}}}}},
      {{"method", "POST"}, {"path", "/hr/kiosks"}, {"result", {{"id", "k1"}, {"path", "/kiosk/link-secret-4"}}}},
      {{"method", "PUT"}, {"path", "/hr/employees/e1/kiosk-pin"}, {"result", {{"pin", "4711"}}}},
      // a secret field under any path
      {{"method", "PATCH"}, {"path", "/businesses/current"}, {"result", {{"smtp", {{"smtp_password", "mail-pw-5"}}}}}},
  };
  for (const auto& w : writes) {
    // Refused writes still answer with success, so the page isn't disturbed; the store shows the
    // difference.
    ASSERT_TRUE(env.call("local_apply_mutation", {{"event", w}})) << w.dump();
  }
  // The data is an empty list with nothing secret in it, so here the path alone decides, for
  // cached answers as for writes.
  ASSERT_TRUE(env.call("local_cache_snapshot", {{"path", "/payroll/payout-providers"}, {"data", {{"providers", json::array()}}}}));
  EXPECT_EQ(scalar(db, "SELECT count(*) FROM api_snapshots"), "0");
  // Not even a wake-up: a refused write gives the backup nothing new to save.
  EXPECT_EQ(env.backups(), 0u);

  // an ordinary write with a flag named like a secret is still kept
  ASSERT_TRUE(env.call("local_apply_mutation",
                       {{"event", {{"method", "PATCH"}, {"path", "/hr/employees/e1"}, {"result", {{"has_pin", true}}}}}}));
  EXPECT_EQ(scalar(db, "SELECT data_json FROM api_snapshots WHERE path = 'mutation:PATCH:/hr/employees/e1'"),
            R"({"has_pin":true})");
}

// A payslip, share or guest link opens the business's data without a sign-in:
// neither a write's answer nor a cached answer carries one into the SQL export.
TEST(MirrorCommands, BearerLinksNeverReachTheSqlExport) {
  BackupEnv env;
  auto db = env.sign_in("u1", "b1");
  {
    // as an older build kept it
    auto c = db->lock();
    // Put in directly, so that the cleaning of kept snapshots is tested as well as the refusal of
    // new ones.
    ASSERT_TRUE(vek_core::catalog::upsert_snapshot(*c, "b1", "mutation:POST:/share-links",
                                                   json{{"url", "https://pay.example/s/old-link-0"}}, "2026-01-01T00:00:00Z"));
  }
  // Each link has its own number, so a failing search at the end names the answer that let it
  // through.
  const json writes[] = {
      {{"method", "POST"}, {"path", "/payroll/runs/r1/payslip-links"}, {"body", json::object()},
       {"result", {{"links", json::array({{{"line_id", "l1"}, {"url", "https://pay.example/p/payslip-link-1"}}})}}}},
      {{"method", "POST"}, {"path", "/external-threads"}, {"body", {{"external_participant_name", "Grace"}}},
       {"result", {{"id", "t1"}, {"guest_token", "guest-link-2"}}}},
      {{"method", "POST"}, {"path", "/accounting/report-shares"}, {"body", {{"report", "pnl"}}},
       {"result", {{"id", "s1"}, {"url", "https://pay.example/r/report-share-3"}}}},
      {{"method", "POST"}, {"path", "/share-links"}, {"body", {{"scope", "weekly_summary"}}},
       {"result", {{"url", "https://pay.example/s/weekly-link-4"}}}},
      {{"method", "POST"}, {"path", "/issued-receipts/r1/share"}, {"result", {{"url", "https://pay.example/rc/receipt-link-5"}}}},
  };
  for (const auto& w : writes) {
    ASSERT_TRUE(env.call("local_apply_mutation", {{"event", w}})) << w.dump();
  }
  // read answers still carrying a link, as a page of an older build sends them
  ASSERT_TRUE(env.call("local_cache_snapshot",
                       {{"path", "/external-threads"}, {"data", json::array({{{"id", "t1"}, {"guest_token", "guest-link-6"}}})}}));
  // The link sits beside harmless content, and the whole answer is left out.
  ASSERT_TRUE(env.call("local_cache_snapshot",
                       {{"path", "/issued-receipts/r1/html"}, {"data", {{"html", "<p/>"}, {"share_url", "https://x/receipt-link-7"}}}}));
  // what may be kept still is
  ASSERT_TRUE(env.call("local_apply_mutation", {{"event", {{"method", "POST"}, {"path", "/payroll/runs/r1/approve"},
                                                           {"result", {{"id", "r1"}, {"status", "approved-run-8"}}}}}}));

  const auto target = env.dir / "export.sql";
  auto saved = env.call("backup_export_sql", {{"path", target.string()}});
  ASSERT_TRUE(saved) << saved.error();
  // The export is searched as raw text, so a link is found wherever it ended up, in any table or
  // column.
  const std::string sql = vek_test::read_file(target);
  // Shows that snapshots do reach the export. Without this check, an export that left them all out
  // would pass the search below.
  EXPECT_NE(sql.find("approved-run-8"), std::string::npos);
  for (const char* link : {"old-link-0", "payslip-link-1", "guest-link-2", "report-share-3", "weekly-link-4", "receipt-link-5",
                           "guest-link-6", "receipt-link-7"}) {
    EXPECT_EQ(sql.find(link), std::string::npos) << link;
  }
}

TEST(MirrorCommands, CachedAnswersRemapAndDrainedQueue) {
  BackupEnv env;
  auto db = env.sign_in("u1", "b1");

  auto r = env.call("local_cache_snapshot",
                    {{"path", "/products?page=1"},
                     {"data", json::array({{{"id", "local-prod-1"}, {"name", "Offline"}, {"currency", "UGX"}},
                                           {{"id", "p2"}, {"name", "Server"}, {"currency", "UGX"}}})}});
  ASSERT_TRUE(r) << r.error();
  // A list of products feeds the catalog, hence the "session" event besides the backup.
  EXPECT_EQ(outcome(env), (Outcome{1, 0, 1}));
  // An id starting with "local-" was made up on this computer and the server doesn't know it yet,
  // so that product gets an override; p2 came from the server and gets none.
  EXPECT_EQ(scalar(db, "SELECT group_concat(entity_id) FROM local_overrides"), "local-prod-1");
  // A cached answer is kept under its full path including the query, unlike a write, whose query
  // is dropped.
  EXPECT_NE(scalar(db, "SELECT data_json FROM api_snapshots WHERE path = '/products?page=1'"), "");

  ASSERT_TRUE(env.call("local_cache_snapshot", {{"path", "/products"}, {"data", {{"not", "a list"}}}}));
  // The path is that of the product list but the data isn't a list, so the catalog is left alone
  // and no "session" event follows.
  EXPECT_EQ(outcome(env), (Outcome{1, 0, 0}));
  // Empty paths, a bare query and the signed-in user's own record are passed over: the call
  // succeeds and wakes nothing.
  for (const char* path : {"", "?x=1", "/auth/me", "/auth/me?x"}) {
    ASSERT_TRUE(env.call("local_cache_snapshot", {{"path", path}, {"data", json::object()}}));
    EXPECT_EQ(outcome(env), (Outcome{0, 0, 0})) << path;
  }
  EXPECT_FALSE(env.call("local_cache_snapshot", {{"path", "/x"}}).has_value());  // "data" is required

  // The server's id replaces the provisional one everywhere.
  {
    auto c = db->lock();
    // A request still waiting to be sent has the provisional id in its path, and would be sent to
    // an address the server doesn't know if only the product row were renamed.
    ASSERT_TRUE(c->exec("INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at) "
                        "VALUES ('r1', 'b1', 'stock_move', 'POST', '/products/local-prod-1/stock-receipts', '{}', 't')"));
  }
  ASSERT_TRUE(env.call("local_remap_id", {{"oldId", "local-prod-1"}, {"newId", "p77"}}));
  // The sync is woken too, since the queued request can now go out under the real id.
  EXPECT_EQ(outcome(env), (Outcome{1, 1, 1}));
  EXPECT_EQ(scalar(db, "SELECT path FROM outbox WHERE client_ref = 'r1'"), "/products/p77/stock-receipts");
  EXPECT_EQ(scalar(db, "SELECT count(*) FROM products WHERE id = 'p77'"), "1");
  // Mapping an id to itself is accepted and has the same wake-ups, and a null entity counts as not
  // given.
  ASSERT_TRUE(env.call("local_remap_id", {{"oldId", "a"}, {"newId", "a"}, {"entity", nullptr}}));
  EXPECT_EQ(outcome(env), (Outcome{1, 1, 1}));

  // A drained queue drops the overrides of server ids of this business only.
  {
    auto c = db->lock();
    // One row for each side of the rule: a server id and a provisional id in b1, and a server id
    // in b2, which isn't the business signed in to.
    ASSERT_TRUE(c->exec("INSERT INTO local_overrides VALUES ('b1', 'product', 'p2', 'upsert', NULL, 't'),"
                        "('b1', 'customer', 'local-cust-1', 'upsert', NULL, 't'), ('b2', 'product', 'p3', 'delete', NULL, 't')"));
  }
  ASSERT_TRUE(env.call("local_queue_drained"));
  // The backup and the sync are woken, but no "session" event is sent.
  EXPECT_EQ(outcome(env), (Outcome{1, 1, 0}));
  // p2 is gone, since the server's own data now holds for it. The customer stays because its id is
  // still provisional, and b2 is untouched.
  EXPECT_EQ(scalar(db, "SELECT group_concat(business_id || ':' || entity_id, ' ') FROM "
                       "(SELECT * FROM local_overrides ORDER BY business_id, entity_id)"),
            "b1:local-cust-1 b2:p3");
}

TEST(MirrorCommands, WithoutSessionOrBusinessNothingIsTouched) {
  BackupEnv env;
  const json event = {{"method", "POST"}, {"path", "/products"}, {"result", {{"id", "p1"}}}};
  // Without a session these calls succeed and do nothing, so pages can send them at any time.
  EXPECT_TRUE(env.call("local_apply_mutation", {{"event", event}}));
  EXPECT_TRUE(env.call("local_cache_snapshot", {{"path", "/products"}, {"data", json::array()}}));
  EXPECT_TRUE(env.call("local_queue_drained"));
  EXPECT_EQ(outcome(env), (Outcome{0, 0, 0}));
  EXPECT_TRUE(env.call("local_remap_id", {{"oldId", "a"}, {"newId", "b"}}));
  EXPECT_EQ(outcome(env), (Outcome{0, 0, 1}));  // the remap still announces

  // A session without a chosen business is treated the same way: the database is there, but rows
  // need a business to belong to.
  auto db = env.sign_in("u1", std::nullopt);
  EXPECT_TRUE(env.call("local_apply_mutation", {{"event", event}}));
  EXPECT_EQ(outcome(env), (Outcome{0, 0, 0}));
  EXPECT_EQ(scalar(db, "SELECT count(*) FROM products"), "0");
}

}  // namespace
