/*
 * Turns a cart into a recorded local sale together with the server write that will report it.
 * Lines are first merged into groups, then one transaction covers the rest: finding the account,
 * pricing the groups against the catalog, settling how the sale is paid, and writing the queue
 * row, the sale row and the stock changes. The priced total feeds the settlement, and both feed
 * the payload and the stored sale. Every refusal returns before the commit, so a sale is either
 * written whole or not at all.
 */
#include <map>

#include <fmt/format.h>

#include "vek_core/catalog.h"
#include "vek_core/core.h"
#include "vek_core/money.h"
#include "vek_core/till.h"
#include "vek_core/unicode.h"

namespace vek_core::till {
namespace {

using json::Json;

constexpr size_t kNoteChars = 160;
constexpr size_t kPaymentRefChars = 64;

// Lines with the same product, price override and note are one group.
struct Group {
  std::string product_id;
  std::optional<int64_t> price;
  std::optional<std::string> note;
  // Wide enough that adding up 64-bit line quantities cannot overflow. The range is checked later,
  // in price_groups, on the sum.
  __int128 qty = 0;
};

// The note as it groups and is kept: trimmed, blank is none, at most 160 characters.
std::optional<std::string> clean_note(const std::optional<std::string>& note) {
  if (!note) return std::nullopt;
  std::string_view t = unicode::trim(*note);
  if (t.empty()) return std::nullopt;
  return std::string(unicode::take_chars(t, kNoteChars));
}

// Groups keep the order in which they first appear. Two lines of one product with quantities 2 and
// 3, no price and no note become one group of 5. An explicit price equal to the catalog price
// still differs from no price here, so those lines stay apart.
std::expected<std::vector<Group>, TillError> group_lines(const std::vector<CartLine>& lines) {
  if (lines.empty()) return std::unexpected(TillError::empty());
  std::vector<Group> groups;
  for (const CartLine& line : lines) {
    std::optional<std::string> note = clean_note(line.note);
    Group* found = nullptr;
    for (Group& g : groups) {
      // Compares the cleaned note, so " no ice " and "no ice" land in the same group, as do a
      // blank note and a missing one.
      if (g.product_id == line.product_id && g.price == line.unit_price_minor && g.note == note) {
        found = &g;
        break;
      }
    }
    if (found == nullptr) {
      // The limit counts groups rather than cart lines: a further line that fits an existing group
      // is still accepted when the list is full.
      if (groups.size() == static_cast<size_t>(kMaxItems)) return std::unexpected(TillError::too_many_items());
      groups.push_back(Group{line.product_id, line.unit_price_minor, std::move(note), 0});
      found = &groups.back();
    }
    found->qty += line.qty;
  }
  return groups;
}

// The priced ticket: one line per group in group order, with a single currency and the total in
// minor units before any cash rounding.
struct Priced {
  std::vector<SaleLine> lines;
  std::string currency;
  int64_t total = 0;
};

// Step by step as the till checks a ticket: product, quantity, price, stock,
// currency; the first failing check is the one reported.
std::expected<Priced, TillError> price_groups(db::Connection& conn, std::string_view business_id,
                                              const std::vector<Group>& groups) {
  auto lookup = catalog::ProductLookup::prepare(conn);
  if (!lookup) return std::unexpected(TillError::db(lookup.error().text()));
  Priced out;
  // Quantity per product so far on this ticket. A product can be in several groups, differing by
  // price or note, and these draw on the same stock. With 5 available and two groups of 3, the
  // first passes and the second is refused because the ticket then needs 6.
  std::map<std::string, int64_t> running;
  bool have_currency = false;
  __int128 total = 0;
  for (const Group& g : groups) {
    auto found = lookup->find(business_id, g.product_id);
    if (!found) return std::unexpected(TillError::db(found.error().text()));
    if (!*found) return std::unexpected(TillError::unknown_product(g.product_id));
    const catalog::Product& p = **found;
    // The check runs on the 128-bit sum, before the cast, so the narrower value below is exact.
    if (g.qty < 1 || g.qty > kMaxQty) return std::unexpected(TillError::bad_quantity(p.name));
    int64_t qty = static_cast<int64_t>(g.qty);
    if (g.price && *g.price < 0) return std::unexpected(TillError::negative_price(p.name));
    int64_t& on_ticket = running[p.id];
    on_ticket += qty;  // at most 50 groups of at most 100000
    if (p.track_stock && p.available_qty < on_ticket) {
      return std::unexpected(TillError::not_enough_stock(p.available_qty, p.name, on_ticket));
    }
    // The first group sets the ticket's currency and each later one must match it. The flag marks
    // that it was set, whatever the text is.
    if (!have_currency) {
      out.currency = p.currency;
      have_currency = true;
    } else if (p.currency != out.currency) {
      return std::unexpected(TillError::mixed_currencies(out.currency, p.currency));
    }
    SaleLine line;
    line.product_id = p.id;
    line.name = p.name;
    line.qty = qty;
    line.unit_price_minor = g.price.value_or(p.price_minor);
    line.line_total_minor = line_amount(line.unit_price_minor, qty, p.unit_scale);
    // Present only where the price charged differs from the catalog's. payload_of relies on this
    // to decide whether to send the price, so an override equal to the catalog price counts as
    // none.
    if (line.unit_price_minor != p.price_minor) line.original_unit_price_minor = p.price_minor;
    line.note = g.note;
    if (p.unit_scale >= 2) {
      line.unit = p.unit;
      line.unit_scale = p.unit_scale;
    }
    // Summed in 128 bits so that large line amounts cannot overflow on the way; only the final
    // total is narrowed.
    total += line.line_total_minor;
    out.lines.push_back(std::move(line));
  }
  // Like each line amount, the sum stops at the 64-bit limits instead of wrapping.
  out.total = saturate(total);
  return out;
}

// How the sale is paid: its label, split parts and the tender rules' inputs.
struct Payment {
  std::string label;
  bool split = false;
  std::optional<int64_t> tendered;
  std::optional<int64_t> change;
  // Signed amount added to the total to get what is due; it stays 0 unless the whole sale is paid
  // into a cash account.
  int64_t rounding = 0;
};

// The result points into the given list, so it is valid only while that list lives and is
// unchanged. Null means the id is not among the business's locations.
const catalog::MoneyLocation* find_location(const std::vector<catalog::MoneyLocation>& list, std::string_view id) {
  for (const auto& loc : list) {
    if (loc.id == id) return &loc;
  }
  return nullptr;
}

// Checks the parts of a split and builds its label, joining each account's label and amount with "
// + ". The first failing check is reported, and the sum is compared only once each part has
// passed.
std::expected<std::string, TillError> split_label(const ChargeRequest& req,
                                                  const std::vector<catalog::MoneyLocation>& list,
                                                  const Priced& priced) {
  if (req.payments.size() < 2 || req.payments.size() > 6) {
    return std::unexpected(TillError::message("A split payment has 2 to 6 parts."));
  }
  std::vector<std::string> pieces;
  __int128 sum = 0;
  for (size_t n = 0; n < req.payments.size(); ++n) {
    const PaymentLeg& part = req.payments[n];
    if (part.amount_minor <= 0) {
      return std::unexpected(TillError::message("Every part of a split must be more than zero."));
    }
    // Compares each part with those before it; with at most six parts a plain scan will do. Having
    // accounts differ also means settle finds at most one part for the till's own account.
    for (size_t k = 0; k < n; ++k) {
      if (req.payments[k].money_location_id == part.money_location_id) {
        return std::unexpected(TillError::message("Each part of a split goes to a different account."));
      }
    }
    const catalog::MoneyLocation* loc = find_location(list, part.money_location_id);
    if (loc == nullptr) return std::unexpected(TillError::unknown_account());
    pieces.push_back(fmt::format("{} {}", loc->label, money::format_minor(part.amount_minor, priced.currency)));
    sum += part.amount_minor;
  }
  // The parts must match the unrounded total exactly. For a total of 1000, parts of 600 and 300
  // are refused, and so are 600 and 500.
  if (sum != priced.total) {
    return std::unexpected(TillError::message(fmt::format("The parts add up to {}, but the sale is {}.",
                                                          money::format_minor(saturate(sum), priced.currency),
                                                          money::format_minor(priced.total, priced.currency))));
  }
  return fmt::format("{}", fmt::join(pieces, " + "));
}

// Works out the label first, then the rounding, then the tender and change. A sale is exactly one
// of on account, split, or paid whole into the chosen account, and only the last can be rounded.
std::expected<Payment, TillError> settle(db::Connection& conn, const ChargeRequest& req,
                                         const std::vector<catalog::MoneyLocation>& list,
                                         const catalog::MoneyLocation& account, const Priced& priced,
                                         const std::optional<std::string>& customer_name) {
  Payment pay;
  pay.split = !req.on_account && !req.payments.empty();
  if (req.on_account) {
    if (!req.payments.empty()) {
      return std::unexpected(TillError::message("A sale on account isn't split across payments."));
    }
    // Either a name or a customer id is enough. With only an id, the label below ends without a
    // name.
    if (!customer_name && !req.customer_id) {
      return std::unexpected(TillError::message("Say who is taking this on account."));
    }
    pay.label = "On account · " + customer_name.value_or("");
  } else if (pay.split) {
    auto label = split_label(req, list, priced);
    if (!label) return std::unexpected(label.error());
    pay.label = std::move(*label);
  } else {
    pay.label = account.label;
  }

  auto stored_step = db::get_meta(conn, "cash_rounding_minor");
  if (!stored_step) return std::unexpected(TillError::db(stored_step.error().text()));
  // The sync run stores this step in the meta table. A missing or unreadable value counts as 0,
  // while a failed read refuses the sale.
  int64_t step = *stored_step ? parse_i64(**stored_step).value_or(0) : 0;
  if (!pay.split && !req.on_account && account.type == "cash") pay.rounding = cash_rounding(priced.total, step);
  // A total of 1002 with a rounding of -2 makes 1000 due.
  int64_t due = priced.total + pay.rounding;  // cash_rounding keeps this within range

  // A missing, zero or negative tender leaves both tendered and change unset, and the sale goes
  // through without a tender check. On account the tender is ignored.
  if (req.tendered_minor && *req.tendered_minor > 0 && !req.on_account) {
    int64_t needed = due;
    // In a split the tender is for the part that goes to the request's main account. With parts of
    // 600 and 400, the latter on that account, a tender of 500 gives 100 change. If no part uses
    // that account, the tender is measured against the whole amount.
    if (pay.split) {
      for (const PaymentLeg& part : req.payments) {
        if (part.money_location_id == req.money_location_id) {
          needed = part.amount_minor;
          break;
        }
      }
    }
    if (*req.tendered_minor < needed) return std::unexpected(TillError::short_tender());
    pay.tendered = *req.tendered_minor;
    pay.change = saturate(static_cast<__int128>(*req.tendered_minor) - needed);
  }
  return pay;
}

// Builds the body that the queue later sends. The customer keys are always there, null when
// unknown, while on_account, payment_ref and payments appear only when they apply. Neither the
// total nor the rounding is included.
Json payload_of(const ChargeRequest& req, const std::string& client_ref, const Priced& priced,
                const std::optional<std::string>& customer_name, const std::optional<std::string>& payment_ref,
                bool split, std::string_view now) {
  Json lines = Json::array();
  for (const SaleLine& line : priced.lines) {
    Json l = Json::object();
    if (line.note) l["line_note"] = *line.note;
    l["product_id"] = line.product_id;
    l["qty"] = line.qty;
    // Sent only for a line whose price was overridden; other lines carry just the product and
    // quantity, and the note if there is one.
    if (line.original_unit_price_minor) l["unit_price_minor"] = line.unit_price_minor;
    lines.push_back(std::move(l));
  }
  Json p = Json::object();
  p["client_ref"] = client_ref;
  p["customer_id"] = req.customer_id ? Json(*req.customer_id) : Json(nullptr);
  p["customer_name"] = customer_name ? Json(*customer_name) : Json(nullptr);
  p["lines"] = std::move(lines);
  // A split names the account of its first part here and lists all parts under "payments". The
  // front element exists because split_label has already required at least two.
  p["money_location_id"] = split ? req.payments.front().money_location_id : req.money_location_id;
  p["occurred_at"] = std::string(now);
  if (req.on_account) p["on_account"] = true;
  if (payment_ref) p["payment_ref"] = *payment_ref;
  if (split) {
    Json parts = Json::array();
    for (const PaymentLeg& part : req.payments) {
      parts.push_back(Json{{"amount_minor", part.amount_minor}, {"money_location_id", part.money_location_id}});
    }
    p["payments"] = std::move(parts);
  }
  return p;
}

// The queued server write of one sale; status, attempts and results take the
// table's defaults.
db::Result<void> queue_sale(db::Connection& conn, std::string_view business_id, const std::string& client_ref,
                            const std::string& payload_json, std::string_view now) {
  // push_queue later sends this row with its method, path and payload, using client_ref as the
  // idempotency key, so a resend after a crash carries the same key.
  auto st = conn.cached(
      "INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at)"
      " VALUES (?1, ?2, 'pos_sale', 'POST', '/pos/sales', ?3, ?4)");
  if (!st) return std::unexpected(st.error());
  (*st)->bind(1, client_ref).bind(2, business_id).bind(3, payload_json).bind(4, now);
  return (*st)->run();
}

// The row shares its client_ref with the outbox row, which links the sale to its server write. The
// change is not stored; it exists only in the sale that charge returns.
db::Result<void> store_sale(db::Connection& conn, std::string_view business_id, const LocalSale& sale) {
  auto st = conn.cached(
      "INSERT INTO sales (client_ref, business_id, provisional_no, money_location_id, money_location_label,"
      " customer_name, currency, total_minor, tendered_minor, lines_json, created_at, rounding_minor)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
  if (!st) return std::unexpected(st.error());
  (*st)->bind(1, sale.client_ref)
      .bind(2, business_id)
      .bind(3, sale.provisional_no)
      .bind(4, sale.money_location_id)
      .bind(5, sale.money_location_label)
      .bind(6, sale.customer_name)
      .bind(7, sale.currency)
      .bind(8, sale.total_minor)
      .bind(9, sale.tendered_minor)
      .bind(10, sale_lines_text(sale.lines))
      .bind(11, sale.created_at)
      .bind(12, sale.rounding_minor);
  return (*st)->run();
}

db::Result<void> take_stock(db::Connection& conn, std::string_view business_id, const std::vector<SaleLine>& lines) {
  // Products that don't track stock match no row, and that is not an error. Several lines of one
  // product each take their own quantity.
  auto st = conn.cached(
      "UPDATE products SET available_qty = available_qty - ?1 WHERE id = ?2 AND business_id = ?3 AND track_stock = 1");
  if (!st) return std::unexpected(st.error());
  // One statement serves all the lines. SQLite refuses new bindings on a statement that has been
  // stepped until it is reset, hence the reset at the start of each round.
  for (const SaleLine& line : lines) {
    (*st)->reset();
    (*st)->bind(1, line.qty).bind(2, line.product_id).bind(3, business_id);
    if (auto done = (*st)->run(); !done) return done;
  }
  return {};
}

// Step 12: everything the sale writes, inside the charge's transaction.
db::Result<void> record(db::Connection& conn, std::string_view business_id, LocalSale& sale,
                        const std::string& payload_json) {
  // The number has to be drawn first because store_sale writes it with the sale. It is also left
  // in the caller's sale object.
  auto number = next_provisional(conn, business_id);
  if (!number) return std::unexpected(number.error());
  sale.provisional_no = std::move(*number);
  if (auto done = queue_sale(conn, business_id, sale.client_ref, payload_json, sale.created_at); !done) return done;
  if (auto done = store_sale(conn, business_id, sale); !done) return done;
  return take_stock(conn, business_id, sale.lines);
}

}  // namespace

// Counts up a sequence kept per business in the meta table. It reads, adds one and writes back, so
// the caller needs a write transaction around it to stop two sales from drawing the same number.
// If that transaction rolls back, the number is free again.
db::Result<std::string> next_provisional(db::Connection& conn, std::string_view business_id) {
  std::string key = fmt::format("provisional_seq:{}", business_id);
  auto stored = db::get_meta(conn, key);
  if (!stored) return std::unexpected(stored.error());
  std::optional<int64_t> last = *stored ? parse_i64(**stored) : std::nullopt;
  // A missing or unreadable stored value starts the sequence at 1.
  int64_t next = last ? add_sat(*last, 1) : 1;
  if (auto done = db::set_meta(conn, key, fmt::format("{}", next)); !done) return std::unexpected(done.error());
  // Four digits is a minimum width: 7 gives P-0007 and 12345 gives P-12345.
  return fmt::format("P-{:04}", next);
}

std::expected<LocalSale, TillError> charge(db::Connection& conn, std::string_view business_id,
                                           const ChargeRequest& request, std::string_view now) {
  // Grouping needs no database, so an empty or oversized cart is refused before the write lock is
  // taken.
  auto groups = group_lines(request.lines);
  if (!groups) return std::unexpected(groups.error());

  // One transaction from the first read to the last write: the checks see the
  // stock the sale takes, and a refusal rolls back nothing but the reads.
  auto tx = db::Transaction::begin(conn, db::Transaction::Mode::Immediate);
  // From here on, each early return leaves the transaction uncommitted, which undoes whatever was
  // written.
  if (!tx) return std::unexpected(TillError::db(tx.error().text()));

  auto list = catalog::locations(conn, business_id);
  if (!list) return std::unexpected(TillError::db(list.error().text()));
  // Required for every sale, including split and on-account ones. The pointer refers into the
  // list, which must stay alive until settle has used it.
  const catalog::MoneyLocation* account = find_location(*list, request.money_location_id);
  if (account == nullptr) return std::unexpected(TillError::unknown_account());

  auto priced = price_groups(conn, business_id, *groups);
  if (!priced) return std::unexpected(priced.error());

  std::optional<std::string> customer_name;
  if (request.customer_name) {
    std::string_view t = unicode::trim(*request.customer_name);
    // A blank name counts as none, so it cannot stand in for the customer that an on-account sale
    // needs.
    if (!t.empty()) customer_name = std::string(t);
  }

  auto pay = settle(conn, request, *list, *account, *priced, customer_name);
  if (!pay) return std::unexpected(pay.error());

  std::optional<std::string> payment_ref;
  if (request.payment_ref) {
    std::string_view t = unicode::trim(*request.payment_ref);
    if (!t.empty()) payment_ref = std::string(unicode::take_chars(t, kPaymentRefChars));
  }
  // Placed after settle because only its result says whether the sale is split. A reference that
  // is blank after trimming was dropped above and does not trigger the refusal.
  if (payment_ref && (pay->split || request.on_account)) {
    return std::unexpected(TillError::message("A phone payment pays the whole sale on its own."));
  }

  LocalSale sale;
  sale.client_ref = new_client_ref();
  sale.status = "queued";
  sale.money_location_id = request.money_location_id;
  sale.money_location_label = pay->label;
  sale.customer_name = customer_name;
  sale.currency = priced->currency;
  sale.total_minor = priced->total;
  sale.tendered_minor = pay->tendered;
  sale.change_minor = pay->change;
  sale.created_at = std::string(now);
  sale.rounding_minor = pay->rounding;
  // Must come before the lines are moved into the sale below, since the payload reads them from
  // the priced ticket.
  std::string payload =
      json::dump_sorted(payload_of(request, sale.client_ref, *priced, customer_name, payment_ref, pay->split, now));
  sale.lines = std::move(priced->lines);

  // Fills in the provisional number as well as writing the rows, so the sale is complete only
  // after this call.
  if (auto done = record(conn, business_id, sale, payload); !done) {
    return std::unexpected(TillError::db(done.error().text()));
  }
  // The sale is handed back only once the commit has succeeded; a failed commit is reported as a
  // database error instead.
  if (auto done = tx->commit(); !done) return std::unexpected(TillError::db(done.error().text()));
  return sale;
}

}  // namespace vek_core::till
