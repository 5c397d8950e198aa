// The thin till and catalog commands: session, business, one core call under
// the database lock. `charge` and `sale_return` live in their own files.
#include "vek_desktop_lib/commands/till_commands.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "business_work.h"
#include "till_commands_internal.h"
#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/db.h"
#include "vek_core/till.h"

namespace vek_desktop_lib::commands {

namespace {

using vek_core::db::Connection;
using vek_core::db::Result;

// An empty list gives an empty JSON array, not null, so the page can loop over the answer without
// a special case. Order is kept as the core returned it.
template <class T>
OrderedJson list_json(const std::vector<T>& items) {
  OrderedJson out = OrderedJson::array();
  for (const auto& item : items) out.push_back(to_json(item));
  return out;
}

// A core list read turned into the command's answer or the database text.
template <class T>
CommandResult answer_list(const Result<std::vector<T>>& got) {
  // Failure becomes plain text here because a command's error side carries only a string.
  if (!got) return std::unexpected(got.error().text());
  return list_json(*got);
}

// Answers a read that may find nothing. There are two layers to undo: the outer result says
// whether the read worked, the inner optional whether a row was there. A row that isn't there is a
// success with null, so the page can tell "no such record" from a database failure.
template <class T>
CommandResult answer_opt(const Result<std::optional<T>>& got) {
  if (!got) return std::unexpected(got.error().text());
  if (!*got) return null_result();
  return to_json(**got);
}

// `lines`: a list of ticket lines, each read by the till's own reader.
std::expected<std::vector<vek_core::till::CartLine>, std::string> cart_lines_arg(const Args& args,
                                                                                 std::string_view key) {
  // `value` lets an explicit null through as a present value, so null reaches the array check
  // below and is reported as a wrong type, while an absent key gets the missing-key text.
  auto value = args.value(key);
  if (!value) return std::unexpected(value.error());
  if (!value->is_array()) {
    return std::unexpected(
        args.invalid(key, "invalid type: " + vek_core::json::type_name(*value) + ", expected a sequence"));
  }
  std::vector<vek_core::till::CartLine> lines;
  lines.reserve(value->size());
  for (const auto& item : *value) {
    // The first bad line ends the reading with an error under the list's key, so the caller gets
    // the full list or none of it. An empty array passes and gives an empty list.
    auto line = vek_core::till::read_cart_line(item);
    if (!line) return std::unexpected(args.invalid(key, line.error()));
    lines.push_back(std::move(*line));
  }
  return lines;
}

}  // namespace

// Reads the stored rounding step. Nothing stored, text that isn't a whole number and a value too
// large for 64 bits all give 0. "5" and "+5" give 5, "-5" gives -5, and "5 " or "5.0" give 0.
int64_t parse_cash_rounding(const std::optional<std::string>& stored) {
  if (!stored) return 0;
  std::string_view text = *stored;
  // from_chars takes a "-" but not a "+"; a sign after "+" is no number.
  bool plus = !text.empty() && text.front() == '+';
  // A leading plus is cut off, and a minus is then skipped only when there was no plus. So "+-5"
  // leaves "-5" as its digits, the check below meets the minus, and the answer is 0.
  std::string_view number = plus ? text.substr(1) : text;
  std::string_view digits = (!plus && !number.empty() && number.front() == '-') ? number.substr(1) : number;
  // The empty test is needed because all_of is true for an empty range: a lone "-" or "+" leaves
  // no digits and would pass otherwise.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  int64_t value = 0;
  // Digits alone don't prove that the number fits. "9223372036854775808" is one past the largest
  // int64_t, so from_chars reports a range error and the result is 0.
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || end != number.data() + number.size()) return 0;
  return value;
}

// With no limit given the page gets up to 200 sales. A given one is forced into 1 to 2000, so 0
// and -5 become 1 and 5000 becomes 2000 rather than an error.
int64_t recent_sales_limit(std::optional<int64_t> limit) {
  if (!limit) return 200;
  return std::clamp<int64_t>(*limit, 1, 2000);
}

namespace {

// The rows of `ids`, or none when one of them is no longer listed.
Result<std::optional<OrderedJson>> product_rows(Connection& conn, const std::string& business,
                                                const std::vector<std::string>& ids) {
  // The lookup is prepared once and reused for each id, so a long list of changes doesn't prepare
  // the query again per row.
  auto lookup = vek_core::catalog::ProductLookup::prepare(conn);
  if (!lookup) return std::unexpected(lookup.error());
  OrderedJson rows = OrderedJson::array();
  for (const auto& id : ids) {
    auto got = lookup->find(business, id);
    if (!got) return std::unexpected(got.error());
    // A list of changed rows has no way to say that a product is gone. Nothing is returned then,
    // and the caller sends the full list instead.
    if (!*got) return std::nullopt;
    rows.push_back(to_json(**got));
  }
  return rows;
}

// Without `version`, the list. With it (the version the page holds, "" for
// none): the version now and "unchanged", the rows changed since, or the list.
CommandResult products(AppHandle& app, const Args& args) {
  // Null and an absent key both mean no version. The empty text is a version, so it takes the
  // longer path below and gets an object back, not a bare array.
  auto held = args.opt_text("version");
  if (!held) return std::unexpected(held.error());
  if (!*held) {
    return business_command(app, [](Connection& conn, const std::string& business) {
      return answer_list(vek_core::catalog::products(conn, business));
    });
  }
  auto state = app.state();
  if (!state) return std::unexpected(std::string("You're signed out."));
  return business_command(app, [state, held = **held](Connection& conn, const std::string& business) -> CommandResult {
    OrderedJson out = OrderedJson::object();
    // The version is taken before the rows: a write between the two bumps it again.
    out["version"] = state->catalog_versions().token(business);
    // Three outcomes: no value means the held version can't be brought up to date by changes, an
    // empty list means nothing changed, and a filled list names the products to read again.
    auto changed = state->catalog_versions().changed_since(held, business);
    if (changed && changed->empty()) {
      out["unchanged"] = true;
      return out;
    }
    if (changed) {
      auto rows = product_rows(conn, business, *changed);
      if (!rows) return std::unexpected(rows.error().text());
      // When a changed product is no longer listed, this falls through to the full list.
      if (*rows) {
        out["changed"] = std::move(**rows);
        return out;
      }
    }
    // Reached for a version that can't be answered with changes and for a vanished row. The list
    // goes under "products", beside the version set above, so the page can tell which of the three
    // answers it got.
    auto all = answer_list(vek_core::catalog::products(conn, business));
    if (!all) return all;
    out["products"] = std::move(*all);
    return out;
  });
}

CommandResult customers(AppHandle& app, const Args&) {
  return business_command(app, [](Connection& conn, const std::string& business) {
    return answer_list(vek_core::catalog::customers(conn, business));
  });
}

CommandResult money_locations(AppHandle& app, const Args&) {
  return business_command(app, [](Connection& conn, const std::string& business) {
    return answer_list(vek_core::catalog::locations(conn, business));
  });
}

// One step for the whole user, not per business: no business needed.
CommandResult cash_rounding(AppHandle& app, const Args&) {
  // Session check and database read both happen inside the blocking work. A signed-in user with no
  // business picked still gets an answer.
  return blocking(app, [](AppHandle& a) -> CommandResult {
    auto live = require_session(a);
    if (!live) return std::unexpected(live.error());
    return with_db(*live, [](Connection& conn) -> CommandResult {
      auto stored = vek_core::db::get_meta(conn, "cash_rounding_minor");
      if (!stored) return std::unexpected(stored.error().text());
      // A value never stored reads as 0 here, so only a failed database read is an error.
      return OrderedJson(parse_cash_rounding(*stored));
    });
  });
}

// A `clientRef` that matches no sale in the current business answers null, not an error.
CommandResult sale(AppHandle& app, const Args& args) {
  auto client_ref = args.text("clientRef");
  if (!client_ref) return std::unexpected(client_ref.error());
  return business_command(app, [ref = *client_ref](Connection& conn, const std::string& business) {
    return answer_opt(vek_core::till::sale(conn, business, ref));
  });
}

// Both arguments are optional and are read before any database work, so a wrong type is reported
// without taking the lock.
CommandResult recent_sales(AppHandle& app, const Args& args) {
  auto since = args.opt_text("since");
  if (!since) return std::unexpected(since.error());
  auto limit = args.opt_int64("limit");
  if (!limit) return std::unexpected(limit.error());
  // No `since` is the empty text, which every sale's time passes.
  std::optional<std::string> from = since->value_or("");
  int64_t bound = recent_sales_limit(*limit);
  return business_command(app, [from, bound](Connection& conn, const std::string& business) {
    return answer_list(vek_core::till::recent_sales(conn, business, from, bound));
  });
}

CommandResult pending_money(AppHandle& app, const Args&) {
  return business_command(app, [](Connection& conn, const std::string& business) {
    return answer_list(vek_core::till::pending_money(conn, business));
  });
}

CommandResult holds(AppHandle& app, const Args&) {
  return business_command(app, [](Connection& conn, const std::string& business) {
    return answer_list(vek_core::till::holds(conn, business));
  });
}

// The label is required and the customer may be null. All three arguments are copied into the
// work, which therefore doesn't depend on `args`.
CommandResult hold_save(AppHandle& app, const Args& args) {
  auto label = args.text("label");
  if (!label) return std::unexpected(label.error());
  auto customer_name = args.opt_text("customerName");
  if (!customer_name) return std::unexpected(customer_name.error());
  auto lines = cart_lines_arg(args, "lines");
  if (!lines) return std::unexpected(lines.error());
  return business_command(app, [label = *label, customer = *customer_name, lines = *lines](
                                   Connection& conn, const std::string& business) -> CommandResult {
    // The time is taken inside the work, so it is that of the save, not of the request's arrival.
    std::string now = vek_core::now_utc();
    auto held = vek_core::till::hold(conn, business, label, customer, lines, now);
    if (!held) return std::unexpected(held.error().text());
    return to_json(*held);
  });
}

// An id with no hold in this business answers null, as `sale` does for an unknown reference.
CommandResult hold_take(AppHandle& app, const Args& args) {
  auto id = args.text("id");
  if (!id) return std::unexpected(id.error());
  return business_command(app, [id = *id](Connection& conn, const std::string& business) {
    return answer_opt(vek_core::till::take_hold(conn, business, id));
  });
}

}  // namespace

// Each name must also stand in the dispatcher's catalog, since `add` refuses and logs one that
// doesn't. A new till command therefore needs an entry in both places.
void register_till_commands(CommandTable& table) {
  table.add("products", products);
  table.add("customers", customers);
  table.add("money_locations", money_locations);
  table.add("cash_rounding", cash_rounding);
  table.add("sale", sale);
  table.add("recent_sales", recent_sales);
  table.add("pending_money", pending_money);
  table.add("holds", holds);
  table.add("hold_save", hold_save);
  table.add("hold_take", hold_take);
  table.add("charge", charge_command);
  table.add("sale_return", sale_return_command);
}

}  // namespace vek_desktop_lib::commands
