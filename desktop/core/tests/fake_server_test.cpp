// The scripted loopback server that the sync and catalog tests lean on.
#include <gtest/gtest.h>

#include "fake_server.h"
#include "vek_core/api.h"

namespace {

using vek_core::api::Api;
using vek_core::json::Json;
using vek_test::FakeServer;
using vek_test::Reply;

// The prefix route is registered before the exact one, yet p1/stock-receipts still answers
// "exact", so an exact path wins over a wildcard whatever the order of registration.
TEST(FakeServer, RoutesQueuedThenSteadyAnswersAndPrefixes) {
  FakeServer server;
  server.on("POST", "/products/*", Reply::json(200, {{"route", "prefix"}}));
  server.on("POST", "/products/p1/stock-receipts", Reply::json(200, {{"route", "exact"}}));
  // A pushed answer is used up once and ahead of the steady handler: the first GET yields n 1, the
  // second falls through to n 2.
  server.push("GET", "/pos/workspace", Reply::json(200, {{"n", 1}}));
  server.on("GET", "/pos/workspace", [](const vek_test::RecordedRequest& r) {
    return Reply::json(200, {{"n", 2}, {"query", r.target}});
  });
  Api api(server.base_url(), std::nullopt);

  EXPECT_EQ((*api.send_keyed("POST", "/products/p2/stock-adjustments", Json::object(), std::nullopt))["route"],
            "prefix");
  EXPECT_EQ((*api.send_keyed("POST", "/products/p1/stock-receipts", Json::object(), std::nullopt))["route"],
            "exact");
  EXPECT_EQ((*api.send_keyed("GET", "/pos/workspace", std::nullopt, std::nullopt))["n"], 1);
  // The query string plays no part in matching the route, but the recorded target keeps it. That
  // is why the handler can echo it and requests_to counts both calls.
  auto steady = api.send_keyed("GET", "/pos/workspace?x=1", std::nullopt, std::nullopt);
  EXPECT_EQ((*steady)["n"], 2);
  EXPECT_EQ((*steady)["query"], "/pos/workspace?x=1");
  auto missing = api.send_keyed("GET", "/nowhere", std::nullopt, std::nullopt);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(), "Not Found");
  EXPECT_EQ(server.requests_to("/pos/workspace").size(), 2u);
}

TEST(FakeServer, ReplaysTheFirstProcessedAnswerOfAnIdempotencyKey) {
  FakeServer server;
  // A lost reply is processed and kept under its key, while the client sees a transport failure.
  server.push("POST", "/pos/sales", Reply::lost(Reply::json(200, {{"receipt_number", "R-1"}})));
  server.push("POST", "/pos/sales", Reply::json(200, {{"receipt_number", "R-2"}}));
  server.push("POST", "/pos/sales", Reply::json(500, {{"detail", "try later"}}));
  server.push("POST", "/pos/sales", Reply::json(200, {{"receipt_number", "R-3"}}));

  Api first(server.base_url(), std::nullopt);
  auto lost = first.send_keyed("POST", "/pos/sales", Json::object(), "dsk-a");
  ASSERT_FALSE(lost);
  EXPECT_EQ(lost.error().kind, vek_core::api::ApiError::Kind::Transport);

  // A fresh client shows that the replay hangs on the key held by the server. It takes nothing
  // from the queue, so R-2 is still there for dsk-b.
  Api again(server.base_url(), std::nullopt);
  auto replayed = again.send_keyed("POST", "/pos/sales", Json::object(), "dsk-a");
  ASSERT_TRUE(replayed) << replayed.error().text();
  EXPECT_EQ((*replayed)["receipt_number"], "R-1");

  // A 5xx is not kept: the resend gets the next scripted answer.
  EXPECT_EQ((*again.send_keyed("POST", "/pos/sales", Json::object(), "dsk-b"))["receipt_number"], "R-2");
  EXPECT_FALSE(again.send_keyed("POST", "/pos/sales", Json::object(), "dsk-c"));
  EXPECT_EQ((*again.send_keyed("POST", "/pos/sales", Json::object(), "dsk-c"))["receipt_number"], "R-3");

  // The order is dsk-a, its replay, dsk-b, then dsk-c twice; index 4 is the resend after the 500.
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 5u);
  EXPECT_FALSE(reqs[0].replayed);
  EXPECT_TRUE(reqs[1].replayed);
  EXPECT_FALSE(reqs[4].replayed);
}

}  // namespace
