/*
 * Turns parsed JSON into typed account records and writes those records back out as JSON. Each
 * reader wraps its value in a RecordReader, fetches the members one after another without testing
 * them singly, and calls finish() once at the end, so a record with a bad member is dropped rather
 * than returned half filled. Inner records go through a shared helper that passes their failure to
 * the outer reader. The to_json overloads run the other way and cannot fail with an error value.
 */
#include "vek_core/api_records.h"

namespace vek_core::api {
namespace {

using json::Json;
using json::OrderedJson;
using json::RecordReader;

using json::opt;

// Reads a nested record member with its own reader; failures go to `r`.
template <class T, class Read>
std::optional<T> nested(RecordReader& r, const Json* member, Read read) {
  // A null pointer gives nullopt and records no failure here. Whether absence is an error is
  // decided by the lookup the caller chose, required() or optional().
  if (member == nullptr) return std::nullopt;
  auto got = read(*member);
  if (!got) {
    // The failure must reach the outer reader, because nullopt alone looks the same as an absent
    // member and a malformed one would pass unnoticed.
    r.fail(got.error());
    return std::nullopt;
  }
  return std::move(*got);
}

}  // namespace

std::expected<User, std::string> read_user(const Json& v) {
  RecordReader r(v, "struct User");
  User u;
  u.id = r.text("id");
  u.email = r.opt_text("email");
  u.phone_number = r.opt_text("phone_number");
  u.display_name = r.opt_text("display_name");
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return u;
}

std::expected<ActiveBusiness, std::string> read_active_business(const Json& v) {
  RecordReader r(v, "struct ActiveBusiness");
  ActiveBusiness b;
  b.id = r.text("id");
  b.name = r.text("name");
  b.business_type = r.text("business_type");
  b.country_code = r.text("country_code");
  b.base_currency = r.text("base_currency");
  b.timezone = r.text("timezone");
  b.membership_role = r.text("membership_role");
  b.modules = r.text_list_or_empty("modules");
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return b;
}

std::expected<BusinessSummary, std::string> read_business_summary(const Json& v) {
  RecordReader r(v, "struct BusinessSummary");
  BusinessSummary b;
  b.id = r.text("id");
  b.name = r.text("name");
  b.base_currency = r.opt_text("base_currency");
  b.membership_role = r.opt_text("membership_role");
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return b;
}

std::expected<Session, std::string> read_session(const Json& v) {
  RecordReader r(v, "struct Session");
  Session s;
  if (auto user = nested<User>(r, r.required("user"), read_user)) s.user = std::move(*user);
  // Assigned without a test, since nullopt is a valid result: a session may have no active
  // business.
  s.active_business = nested<ActiveBusiness>(r, r.optional("active_business"), read_active_business);
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return s;
}

std::expected<LoginOut, std::string> read_login_out(const Json& v) {
  RecordReader r(v, "struct LoginOut");
  LoginOut out;
  out.access_token = r.text("access_token");
  if (auto user = nested<User>(r, r.required("user"), read_user)) out.user = std::move(*user);
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return out;
}

std::expected<Page, std::string> read_page(const Json& v) {
  RecordReader r(v, "struct Page");
  Page page;
  // With no "items" member both branches below are skipped and the page comes back empty, not as
  // an error.
  const Json* items = r.optional("items");
  if (items != nullptr && !items->is_array()) {
    r.fail("invalid type: " + json::type_name(*items) + ", expected a list");
  } else if (items != nullptr) {
    for (const Json& item : *items) {
      auto summary = read_business_summary(item);
      if (!summary) {
        r.fail(summary.error());
        // One malformed entry fails the whole page; the summaries already pushed are discarded
        // when finish() reports the failure.
        break;
      }
      page.items.push_back(std::move(*summary));
    }
  }
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return page;
}

OrderedJson to_json(const User& u) {
  OrderedJson j = OrderedJson::object();
  j["id"] = u.id;
  j["email"] = opt(u.email);
  j["phone_number"] = opt(u.phone_number);
  j["display_name"] = opt(u.display_name);
  return j;
}

OrderedJson to_json(const ActiveBusiness& b) {
  OrderedJson j = OrderedJson::object();
  j["id"] = b.id;
  j["name"] = b.name;
  j["business_type"] = b.business_type;
  j["country_code"] = b.country_code;
  j["base_currency"] = b.base_currency;
  j["timezone"] = b.timezone;
  j["membership_role"] = b.membership_role;
  j["modules"] = b.modules;
  return j;
}

OrderedJson to_json(const BusinessSummary& b) {
  OrderedJson j = OrderedJson::object();
  j["id"] = b.id;
  j["name"] = b.name;
  j["base_currency"] = opt(b.base_currency);
  j["membership_role"] = opt(b.membership_role);
  return j;
}

OrderedJson to_json(const Session& s) {
  OrderedJson j = OrderedJson::object();
  j["user"] = to_json(s.user);
  // The key is written even without a business, as null. Both arms of the conditional need the
  // same type, hence the explicit OrderedJson.
  j["active_business"] = s.active_business ? to_json(*s.active_business) : OrderedJson(nullptr);
  return j;
}

}  // namespace vek_core::api
