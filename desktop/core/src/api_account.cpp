// The account endpoints of the API client: sign-in, who am I, the business list
// and the business switch, read into the account records.
#include "vek_core/api.h"

#include "vek_core/unicode.h"

namespace vek_core::api {
namespace {

using json::Json;

// The answer of a 2xx reply read as a record; a reader failure is "unexpected".
template <class T, class Read>
std::expected<T, ApiError> as_record(std::expected<Json, ApiError> answer, Read read) {
  if (!answer) return std::unexpected(answer.error());
  auto record = read(*answer);
  if (!record) return std::unexpected(ApiError::unexpected(record.error()));
  return std::move(*record);
}

}  // namespace

std::expected<LoginOut, ApiError> Api::login_email(std::string_view email, std::string_view password) {
  Json body = Json::object();
  body["device_name"] = "VEK Desktop";
  body["email"] = std::string(unicode::trim(email));
  body["password"] = std::string(password);
  return as_record<LoginOut>(send_for_record("POST", "/auth/login-email", body), read_login_out);
}

std::expected<Session, ApiError> Api::me() {
  return as_record<Session>(send_for_record("GET", "/auth/me", std::nullopt), read_session);
}

std::expected<std::vector<BusinessSummary>, ApiError> Api::businesses() {
  auto page = as_record<Page>(send_for_record("GET", "/businesses", std::nullopt), read_page);
  if (!page) return std::unexpected(page.error());
  return std::move(page->items);
}

std::expected<Json, ApiError> Api::switch_business(std::string_view business_id) {
  Json body = Json::object();
  body["business_id"] = std::string(business_id);
  return send_keyed("POST", "/businesses/active", body, std::nullopt);
}

}  // namespace vek_core::api
