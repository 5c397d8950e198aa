#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/json.h"

// The server's account records as the session keeps them.
namespace vek_core::api {

struct User {
  std::string id;
  std::optional<std::string> email;
  std::optional<std::string> phone_number;
  std::optional<std::string> display_name;

  bool operator==(const User&) const = default;
};

struct ActiveBusiness {
  std::string id;
  std::string name;
  std::string business_type;
  std::string country_code;
  std::string base_currency;
  std::string timezone;
  std::string membership_role;
  std::vector<std::string> modules;

  bool operator==(const ActiveBusiness&) const = default;
};

struct BusinessSummary {
  std::string id;
  std::string name;
  std::optional<std::string> base_currency;
  std::optional<std::string> membership_role;

  bool operator==(const BusinessSummary&) const = default;
};

struct Session {
  User user;
  std::optional<ActiveBusiness> active_business;
};

struct LoginOut {
  std::string access_token;
  User user;
};

struct Page {
  std::vector<BusinessSummary> items;
};

// Readers from a parsed value; the error names the record ("struct User", ...).
std::expected<User, std::string> read_user(const json::Json& v);
std::expected<ActiveBusiness, std::string> read_active_business(const json::Json& v);
std::expected<BusinessSummary, std::string> read_business_summary(const json::Json& v);
std::expected<Session, std::string> read_session(const json::Json& v);
std::expected<LoginOut, std::string> read_login_out(const json::Json& v);
std::expected<Page, std::string> read_page(const json::Json& v);

// Written forms: keys in declared order, every key present, none as null.
json::OrderedJson to_json(const User& u);
json::OrderedJson to_json(const ActiveBusiness& b);
json::OrderedJson to_json(const BusinessSummary& b);
// The session cache shape: {"user":..., "active_business": ... or null}.
json::OrderedJson to_json(const Session& s);

}  // namespace vek_core::api
