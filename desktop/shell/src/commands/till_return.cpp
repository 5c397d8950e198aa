// `sale_return`: the server takes the return first; only then is the sale
// marked here. No lock is held while the server answers.
#include <fmt/format.h>

#include "till_commands_internal.h"
#include "vek_desktop_lib/commands/till_commands.h"
#include "vek_core/api.h"
#include "vek_core/core.h"
#include "vek_core/till.h"
#include "vek_core/unicode.h"

namespace vek_desktop_lib::commands {

// Percent-encodes an id so that it stays one part of a URL path. Letters, digits and "-", "_", "~"
// pass, other bytes become "%XX": "a/b" turns into "a%2Fb", so the slash can't start a new part.
std::string path_segment(std::string_view text) {
  // Dots pass in a text such as "a.b", but one made only of dots is encoded, ".." to "%2E%2E", so
  // it isn't written as a literal step up the path.
  bool dots_only = !text.empty() && text.find_first_not_of('.') == std::string_view::npos;
  std::string out;
  out.reserve(text.size());
  // Read as unsigned, so a byte above 127 formats as two hex digits and not as a negative number.
  // A UTF-8 letter of two bytes gives two "%XX" groups.
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '~' || (c == '.' && !dots_only);
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

CommandResult sale_return_command(AppHandle& app, const Args& args) {
  auto client_ref = args.text("clientRef");
  if (!client_ref) return std::unexpected(client_ref.error());
  auto reason_arg = args.text("reason");
  if (!reason_arg) return std::unexpected(reason_arg.error());

  return blocking(app, [ref = *client_ref, reason_arg = *reason_arg](AppHandle& a) -> CommandResult {
    // The reason comes first: a blank one is refused even when signed out.
    std::string reason(vek_core::unicode::trim(reason_arg));
    if (reason.empty()) return std::unexpected(std::string("Say why it's coming back."));
    auto live = require_session(a);
    if (!live) return std::unexpected(live.error());
    auto business = require_business(*live);
    if (!business) return std::unexpected(business.error());
    // `live` and this id are taken once and used for both database steps, so switching business
    // while the server answers can't mark a sale in another one.
    const std::string business_id = business->id;

    // `with_db` hands back only a command result, so the sale itself leaves through `found`. The
    // null result means just that the read worked; whether a sale was there is checked after the
    // lock is gone.
    std::optional<vek_core::till::LocalSale> found;
    auto read = with_db(*live, [&](vek_core::db::Connection& conn) -> CommandResult {
      auto got = vek_core::till::sale(conn, business_id, ref);
      if (!got) return std::unexpected(got.error().text());
      found = std::move(*got);
      return null_result();
    });
    if (!read) return read;
    if (!found) return std::unexpected(std::string("That sale isn't on this till."));
    if (found->returned_at) return std::unexpected(std::string("This sale was already returned."));
    // The server knows the sale by this id, and the request path below is built from it.
    if (!found->transaction_id) {
      return std::unexpected(std::string("This sale hasn't reached the server yet. Sync first, then return it."));
    }

    vek_core::api::Api api(live->server_url, live->token);
    vek_core::json::Json body = vek_core::json::Json::object();
    body["reason"] = reason;
    auto sent = api.send_keyed("POST", fmt::format("/pos/sales/{}/return", path_segment(*found->transaction_id)),
                               body, std::nullopt);
    // Returning here leaves the local sale unmarked, so the same return can be asked for again.
    if (!sent) return std::unexpected(sent.error().text());

    // The lock is taken a second time. The sale is read again after the mark, so the page gets the
    // stored row and not a patched copy of the earlier one.
    return with_db(*live, [&](vek_core::db::Connection& conn) -> CommandResult {
      auto marked = vek_core::till::mark_returned(conn, business_id, ref, reason, vek_core::now_utc());
      if (!marked) return std::unexpected(marked.error().text());
      auto again = vek_core::till::sale(conn, business_id, ref);
      if (!again) return std::unexpected(again.error().text());
      if (!*again) return std::unexpected(std::string("The sale vanished."));
      return to_json(**again);
    });
  });
}

}  // namespace vek_desktop_lib::commands
