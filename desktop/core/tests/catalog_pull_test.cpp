// The catalog pull against a scripted server on 127.0.0.1, then applied to a real store.
#include <gtest/gtest.h>

#include "fake_server.h"
#include "till_fixture.h"
#include "vek_core/catalog.h"

namespace vek_core::catalog {
namespace {

using json::Json;
using vek_test::FakeServer;
using vek_test::Reply;

// Gives the server a good default reply for each of the three requests. A reply pushed by a test
// is used once, ahead of the default, and the next request gets the default again.
class Pull : public ::testing::Test {
 protected:
  void SetUp() override {
    server.on("GET", "/v1/products", Reply::json(200, Json::parse(R"([
        {"id":"soap","name":"Soap","price_minor":1000,"currency":"UGX","track_stock":true,"available_qty":10}])")));
    server.on("GET", "/v1/businesses/balances", Reply::json(200, Json::parse(R"({"locations":[
        {"id":"cash","type":"cash","label":"Cash"},{"id":"owed","type":"receivable"},{"id":"bank","type":"bank"}]})")));
    server.on("GET", "/v1/customers", Reply::json(200, Json::parse(R"([{"id":"c1","name":"Amina"}])")));
  }

  // Only fetches; the store changes when a test calls apply with the result.
  std::expected<Snapshot, api::ApiError> fetch_now() {
    api::Api client(server.base_url() + "/v1", "tok-1");
    return fetch(client);
  }

  FakeServer server;
  vek_test::Store store;
};

TEST_F(Pull, ThreeGetsThenOneApply) {
  auto snap = fetch_now();
  ASSERT_TRUE(snap) << snap.error().text();
  ASSERT_TRUE(apply(store.conn, "b1", *snap, "2026-03-01T00:00:00.000Z"));
  EXPECT_EQ(store.text("SELECT group_concat(id) FROM products"), "soap");
  // The receivable entry is dropped but still uses up position 1, so the bank keeps its place in
  // the server's list as 2.
  EXPECT_EQ(store.text("SELECT group_concat(id || ':' || sort_order) FROM money_locations"), "cash:0,bank:2");
  EXPECT_EQ(store.text("SELECT group_concat(id) FROM customers"), "c1");

  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 3u);
  const char* paths[] = {"/v1/products", "/v1/businesses/balances", "/v1/customers"};
  for (size_t n = 0; n < 3; ++n) {
    EXPECT_EQ(reqs[n].method, "GET");
    EXPECT_EQ(reqs[n].path, paths[n]);
    EXPECT_EQ(reqs[n].header("Authorization"), "Bearer tok-1");
    // These requests only read, so they must carry no idempotency key and no body.
    EXPECT_EQ(reqs[n].header("Idempotency-Key"), std::nullopt);
    EXPECT_TRUE(reqs[n].body.empty());
  }
}

TEST_F(Pull, ProductsOrBalancesFailingEndThePull) {
  store.catalog(R"([{"id":"old","name":"Old"}])");
  // A well-formed 200 answer is still an error when it holds an object where the product list
  // belongs. The pull stops there, after one request.
  server.push("GET", "/v1/products", Reply::json(200, Json::parse(R"({"items":[]})")));
  auto not_list = fetch_now();
  ASSERT_FALSE(not_list);
  EXPECT_EQ(not_list.error().kind, api::ApiError::Kind::Unexpected);
  EXPECT_EQ(server.request_count(), 1u);

  // The pushed products reply is spent, so products succeed this time and balances fail: 1 earlier
  // request plus 2 now makes 3.
  server.push("GET", "/v1/businesses/balances", Reply::detail(500, "Balances are down."));
  auto down = fetch_now();
  ASSERT_FALSE(down);
  EXPECT_EQ(down.error().text(), "Balances are down.");
  EXPECT_EQ(server.request_count(), 3u);  // no customers request after the failure
  // Nothing was applied, so the old catalog stands.
  EXPECT_EQ(store.text("SELECT group_concat(id) FROM products"), "old");
}

TEST_F(Pull, CustomersMayFailWithoutStoppingThePull) {
  // The true flag records a local override, which is what brings this customer back when an empty
  // list is applied below.
  ASSERT_TRUE(upsert_customer_local(store.conn, "b1", Json::parse(R"({"id":"local-cust-1","name":"Walk-in"})"), true, "t"));
  server.push("GET", "/v1/customers", Reply::detail(403, "Not allowed."));
  // Locations in the wrong shape count as an empty list and do not end the pull.
  server.push("GET", "/v1/businesses/balances", Reply::json(200, Json::parse(R"({"locations":{"cash":1}})")));
  auto snap = fetch_now();
  ASSERT_TRUE(snap) << snap.error().text();
  EXPECT_TRUE(snap->customers.empty());
  EXPECT_TRUE(snap->locations.empty());
  ASSERT_TRUE(apply(store.conn, "b1", *snap, "t2"));
  EXPECT_EQ(store.text("SELECT group_concat(id) FROM customers"), "local-cust-1");

  // Customers are lenient about shape too: an object instead of a list gives no customers, not an
  // error.
  server.push("GET", "/v1/customers", Reply::json(200, Json::parse(R"({"customers":[]})")));
  auto odd = fetch_now();
  ASSERT_TRUE(odd);
  EXPECT_TRUE(odd->customers.empty());
}

}  // namespace
}  // namespace vek_core::catalog
