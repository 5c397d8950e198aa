#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fake_server.h"

namespace vek_test {

// A FakeServer scripted as the shop's API for sync tests: the account, a small
// catalog, the workspace and the till's sales. Each accepted sale gets the next
// receipt number ("R-0001") and transaction id ("tx-1"); the server's own
// idempotent replay answers a resent client reference with its first answer,
// so `accepted` shows any reference the server took twice.
class ShopServer {
 public:
  explicit ShopServer(std::string business_id = "b1");

  FakeServer& server() { return server_; }
  std::string base_url() const { return server_.base_url(); }

  // The account answer of "/auth/me" for user "u1" and the active business.
  nlohmann::json session_json() const;

  // Client references (Idempotency-Key) of the sales taken, in order; a
  // reference appears twice only if the server took it twice.
  std::vector<std::string> accepted() const;
  // The answer given for an accepted reference (null when not accepted).
  nlohmann::json answer_for(const std::string& client_ref) const;

  static const char* products_json();
  static const char* locations_json();

 private:
  FakeServer server_;
  std::string business_id_;
  mutable std::mutex mu_;
  std::vector<std::string> accepted_;
  std::map<std::string, nlohmann::json> answers_;
};

}  // namespace vek_test
