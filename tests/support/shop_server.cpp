/*
 * Serves canned account, catalog and workspace replies, and records sales as they arrive. The
 * constructor registers the routes; apart from the sale route, they answer from fixed data or the
 * stored business id. The sale route writes a list and a map under one mutex, and the accessors
 * lock it too, returning copies a test can inspect while requests still arrive.
 */
#include "shop_server.h"

#include <fmt/format.h>

namespace vek_test {

using nlohmann::json;

const char* ShopServer::products_json() {
  return R"([
    {"id":"soap","name":"Soap","price_minor":1000,"currency":"UGX","track_stock":true,"available_qty":100000},
    {"id":"pen","name":"Pen","price_minor":500,"currency":"UGX"}
  ])";
}

const char* ShopServer::locations_json() {
  return R"([{"id":"cash","type":"cash","label":"Cash","currency":"UGX"}])";
}

ShopServer::ShopServer(std::string business_id) : business_id_(std::move(business_id)) {
  server_.on("POST", "/auth/login-email", [this](const RecordedRequest&) {
    // Taking the user from session_json() keeps login and "/auth/me" in agreement.
    return Reply::json(200, {{"access_token", "token-u1"}, {"user", session_json()["user"]}});
  });
  server_.on("GET", "/auth/me", [this](const RecordedRequest&) { return Reply::json(200, session_json()); });
  server_.on("GET", "/products",
             [](const RecordedRequest&) { return Reply::json(200, json::parse(products_json())); });
  server_.on("GET", "/businesses/balances", [](const RecordedRequest&) {
    return Reply::json(200, json{{"locations", json::parse(locations_json())}});
  });
  server_.on("GET", "/customers", Reply::json(200, json::array()));
  server_.on("GET", "/pos/workspace", Reply::json(200, json{{"cash_rounding_minor", 50}}));
  server_.on("POST", "/pos/sales", [this](const RecordedRequest& req) {
    // A sale without the header is still accepted, recorded under an empty key.
    std::string key = req.header("Idempotency-Key").value_or("");
    std::lock_guard lock(mu_);
    accepted_.push_back(key);
    // Counted after the push and under the lock, so numbers start at 1 and don't repeat: the
    // twelfth sale gets R-0012, tx-12 and FDN12.
    size_t n = accepted_.size();
    json answer = {{"receipt_number", fmt::format("R-{:04}", n)},
                   {"transaction_id", fmt::format("tx-{}", n)},
                   {"fiscal", {{"fdn", fmt::format("FDN{}", n)}}}};
    // emplace leaves an existing entry alone: if one key arrives as sales 1 and 2, the second
    // reply says R-0002 but answer_for still gives R-0001.
    answers_.emplace(key, answer);
    return Reply::json(201, answer);
  });
}

json ShopServer::session_json() const {
  return json{{"user", {{"id", "u1"}, {"email", "amina@shop.example"}}},
              {"active_business",
               {{"id", business_id_},
                {"name", "Mama Rose Shop"},
                {"business_type", "retail"},
                {"country_code", "UG"},
                {"base_currency", "UGX"},
                {"timezone", "Africa/Kampala"},
                {"membership_role", "owner"},
                {"modules", json::array()}}}};
}

std::vector<std::string> ShopServer::accepted() const {
  std::lock_guard lock(mu_);
  return accepted_;
}

json ShopServer::answer_for(const std::string& client_ref) const {
  std::lock_guard lock(mu_);
  auto it = answers_.find(client_ref);
  return it == answers_.end() ? json() : it->second;
}

}  // namespace vek_test
