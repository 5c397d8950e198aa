// The client identity is set once per process, so its whole life is one test in
// an executable of its own.
#include <gtest/gtest.h>

#include "fake_server.h"
#include "vek_core/api.h"

namespace {

using vek_core::api::Api;

TEST(ClientIdentity, IsAbsentUntilSetAndThenNeverChanges) {
  vek_test::FakeServer server;
  server.on("GET", "/auth/me", vek_test::Reply::json(200, {}));

  ASSERT_FALSE(vek_core::api::client_identity());
  Api early(server.base_url(), std::nullopt);
  ASSERT_TRUE(early.send_keyed("GET", "/auth/me", std::nullopt, std::nullopt));

  vek_core::api::set_client_identity("2.0.6", "install-aaaa");
  vek_core::api::set_client_identity("9.9.9", "install-bbbb");
  // A client built before the identity keeps its user agent; its requests
  // carry the identity from now on.
  ASSERT_TRUE(early.send_keyed("GET", "/auth/me", std::nullopt, std::nullopt));
  Api late(server.base_url(), std::nullopt);
  ASSERT_TRUE(late.send_keyed("GET", "/auth/me", std::nullopt, std::nullopt));

  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_EQ(reqs[0].header("X-VEK-Install"), std::nullopt);
  EXPECT_EQ(reqs[0].header("User-Agent"), "VEK-Desktop/0.0.0");
  EXPECT_EQ(reqs[1].header("X-VEK-Install"), "install-aaaa");
  EXPECT_EQ(reqs[1].header("User-Agent"), "VEK-Desktop/0.0.0");
  EXPECT_EQ(reqs[2].header("X-VEK-Install"), "install-aaaa");
  EXPECT_EQ(reqs[2].header("User-Agent"), "VEK-Desktop/2.0.6");
  EXPECT_EQ(vek_core::api::client_identity()->version, "2.0.6");
}

}  // namespace
