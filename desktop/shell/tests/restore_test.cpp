// Restoring the last session at start-up, and the cached account behind it.
#include "vek_desktop_lib/state.h"

#include <gtest/gtest.h>

#include "support/memory_secret_store.h"
#include "temp_dir.h"

namespace vek_desktop_lib::state {
namespace {

namespace api = vek_core::api;
namespace db = vek_core::db;
using vek_test::MemorySecretStore;

struct Fixture {
  // Order matters: state is built from dir and secrets, and being declared last it is destroyed
  // first, before the directory goes away.
  vek_test::TempDir dir;
  // Shared with AppState, so a test can change, break or count key store access while the state is
  // using it.
  std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
  AppState state{dir.path(), secrets};
};

// Fields left unset here, such as the phone number, are written to the cache as null. Without a
// business, active_business stays empty, which is still a valid session.
api::Session sample_session(bool with_business) {
  api::Session s;
  s.user.id = "u1";
  s.user.email = "owner@shop.example";
  if (with_business) {
    api::ActiveBusiness b;
    b.id = "b1";
    b.name = "Kampala Corner Shop";
    b.business_type = "retail";
    b.country_code = "UG";
    b.base_currency = "UGX";
    b.timezone = "Africa/Kampala";
    b.membership_role = "owner";
    b.modules = {"pos"};
    s.active_business = b;
  }
  return s;
}

// A user who signed in before: config.json, the token, and (optionally) a cached session.
void signed_in_before(Fixture& f, std::optional<std::string> server_url, const std::optional<api::Session>& cached) {
  ASSERT_TRUE(f.state.write_config(Config{std::move(server_url), "u1"}));
  f.secrets->put(VEK_BUNDLE_ID, "token:u1", "tok-1");
  // Opening the database also leaves its key in the secret store as dbkey:u1, which later tests
  // read or overwrite.
  auto conn = f.state.open_db("u1");
  ASSERT_TRUE(conn) << conn.error();
  if (cached) cache_session(*conn, *cached);
}

TEST(Restore, RestoresTheCachedSessionAndInstallsIt) {
  for (bool with_business : {true, false}) {
    SCOPED_TRACE(with_business);
    Fixture f;
    signed_in_before(f, "https://shop.example/v1", sample_session(with_business));
    auto restored = f.state.restore();
    ASSERT_TRUE(restored) << restored.error();
    // The result has two layers: the outer one says whether restoring failed, the inner one
    // whether there was a session to restore. Both need checking.
    ASSERT_TRUE(*restored);
    const Live& live = **restored;
    EXPECT_EQ(live.server_url, "https://shop.example/v1");
    EXPECT_EQ(live.token, std::optional<std::string>("tok-1"));
    EXPECT_EQ(live.user, sample_session(with_business).user);
    EXPECT_EQ(live.business, sample_session(with_business).active_business);
    EXPECT_FALSE(live.auth_expired);
    ASSERT_TRUE(live.db);
    auto installed = f.state.live();
    ASSERT_TRUE(installed);
    // The installed session shares the returned one's database handle, so the file isn't opened a
    // second time.
    EXPECT_EQ(installed->db, live.db);
  }
}

TEST(Restore, NullServerUrlMeansTheBuiltInDefault) {
  Fixture f;
  signed_in_before(f, std::nullopt, sample_session(true));
  auto restored = f.state.restore();
  ASSERT_TRUE(restored && *restored);
  // The config keeps the null; the default address is filled in while restoring.
  EXPECT_EQ((*restored)->server_url, VEK_DEFAULT_SERVER_URL);
}

TEST(Restore, NoConfigGivesNoneWithoutTouchingTheKeyring) {
  Fixture f;
  auto restored = f.state.restore();
  ASSERT_TRUE(restored);
  EXPECT_FALSE(*restored);
  // Without a known user there is no token name to look up, so the secret store must not be called
  // at all. A server address without a user, as below, isn't enough either.
  EXPECT_EQ(f.secrets->calls(), 0);

  ASSERT_TRUE(f.state.write_config(Config{"https://x/v1", std::nullopt}));
  restored = f.state.restore();
  ASSERT_TRUE(restored);
  EXPECT_FALSE(*restored);
  EXPECT_EQ(f.secrets->calls(), 0);
}

TEST(Restore, MissingTokenOrCachedSessionGivesNone) {
  struct Case {
    const char* name;
    std::optional<std::string> cached_text;  // none: key never written
    bool token;
  } cases[] = {
      {"no token", std::nullopt, false},
      {"no cached session", std::nullopt, true},
      {"not json", std::string("{\"user\":"), true},
      {"not a session", std::string(R"({"user":{"email":"x"},"active_business":null})"), true},
      {"duplicate key", std::string(R"({"user":{"id":"u1"},"user":{"id":"u2"},"active_business":null})"), true},
  };
  // Each row must end as "nobody signed in" and not as an error. The third has text that breaks
  // off, the fourth a user without an id, and the last names user twice, which is refused instead
  // of letting one of the two win.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    signed_in_before(f, "https://shop.example/v1", std::nullopt);
    if (!c.token) {
      ASSERT_TRUE(f.secrets->remove(VEK_BUNDLE_ID, "token:u1"));
    }
    if (c.cached_text) {
      // The raw text is written straight to the database because cache_session can only store a
      // well-formed session. The connection closes with this block, before restore opens the file.
      auto conn = db::open(f.state.db_path("u1"), *f.secrets->peek(VEK_BUNDLE_ID, "dbkey:u1"));
      ASSERT_TRUE(conn);
      ASSERT_TRUE(db::set_meta(*conn, "session_json", c.cached_text));
    }
    auto restored = f.state.restore();
    ASSERT_TRUE(restored) << restored.error();
    EXPECT_FALSE(*restored);
    EXPECT_FALSE(f.state.live());
  }
}

TEST(Restore, KeyringOrDatabaseErrorsAreReportedAndLeaveUsSignedOut) {
  {
    Fixture f;
    signed_in_before(f, "https://shop.example/v1", sample_session(true));
    // The failure is switched on after the setup, which needs a working store itself. Unlike a
    // missing token, a store that can't be read is an error the caller gets to see.
    f.secrets->fail_get(vek_test::keyring_locked());
    auto restored = f.state.restore();
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error(), "the system keyring isn't available: the default keyring is locked");
    EXPECT_FALSE(f.state.live());
  }
  {
    Fixture f;
    signed_in_before(f, "https://shop.example/v1", sample_session(true));
    // The file stays encrypted with the old key while the store now holds a new one, so opening it
    // must fail.
    f.secrets->put(VEK_BUNDLE_ID, "dbkey:u1", db::new_key_hex());
    auto restored = f.state.restore();
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error(), "the local database key doesn't open this file (wrong key or not a database)");
    EXPECT_FALSE(f.state.live());
  }
}

TEST(CacheSession, StoresCompactJsonInDeclaredOrderAndSurvivesSignOut) {
  Fixture f;
  signed_in_before(f, "https://shop.example/v1", sample_session(false));
  auto conn = f.state.open_db("u1");
  ASSERT_TRUE(conn);
  {
    // The guard is confined to this block so that the lock is free again before cache_session gets
    // the same connection.
    auto guard = (*conn)->lock();
    EXPECT_EQ(*db::get_meta(*guard, "session_json"),
              std::optional<std::string>(R"({"user":{"id":"u1","email":"owner@shop.example","phone_number":null,)"
                                         R"("display_name":null},"active_business":null})"));
  }
  // This replaces the session without a business that the setup cached; the checks at the end look
  // for the new one.
  cache_session(*conn, sample_session(true));
  ASSERT_TRUE(f.state.restore());
  // Drops the test's own handle, so that it isn't what keeps the database open across the
  // sign-out.
  conn->reset();

  ASSERT_TRUE(f.state.forget_sign_in());
  // Sign-out leaves the cache, so the same user finds the same data again.
  ASSERT_TRUE(f.state.persist_sign_in("https://shop.example/v1", "u1", "tok-2"));
  auto restored = f.state.restore();
  ASSERT_TRUE(restored && *restored);
  // The business can only come from the old cache, as persist_sign_in was given just the address,
  // user and token; the token is the new one.
  EXPECT_EQ((*restored)->business, sample_session(true).active_business);
  EXPECT_EQ((*restored)->token, std::optional<std::string>("tok-2"));

  cache_session(nullptr, sample_session(true));  // ignored, never fails
}

}  // namespace
}  // namespace vek_desktop_lib::state
