/*
 * Reads stored sales back from the database and marks them as returned. A sale's sync state isn't
 * in its own row: it comes from the outbox table, joined on client_ref. sale and recent_sales
 * share one SELECT and one row reader, while pending_money runs its own query and turns sales
 * still waiting in the outbox into money entries, one per payment leg.
 */
#include <fmt/format.h>

#include "row_reader.h"
#include "vek_core/till.h"

namespace vek_core::till {
namespace {

using json::Json;

// row_sale reads these columns by position, so a change in their order must be made there too. The
// LEFT JOIN keeps sales that have no outbox row, and coalesce reports those as 'synced'. The text
// stops before WHERE so that each caller can add its own filter.
const char* const kSaleSelect =
    "SELECT s.client_ref, s.provisional_no, s.receipt_no, coalesce(o.status, 'synced'), o.error,"
    " s.money_location_id, s.money_location_label, s.customer_name, s.currency, s.total_minor,"
    " s.tendered_minor, s.lines_json, s.fiscal_json, s.created_at, s.transaction_id, s.returned_at,"
    " s.return_reason, s.rounding_minor"
    " FROM sales s LEFT JOIN outbox o ON o.client_ref = s.client_ref";

// Missing text and text that doesn't parse both become JSON null, so callers can't tell them
// apart.
Json parse_or_null(const std::optional<std::string>& text) {
  if (!text) return Json(nullptr);
  auto parsed = json::parse_value(*text);
  return parsed ? std::move(*parsed) : Json(nullptr);
}

}  // namespace

db::Result<LocalSale> row_sale(const db::Statement& row) {
  strict::RowReader r(row);
  LocalSale sale;
  sale.client_ref = r.text(0);
  sale.provisional_no = r.text(1);
  sale.receipt_no = r.opt_text(2);
  sale.status = r.text(3);
  sale.error = r.opt_text(4);
  sale.money_location_id = r.text(5);
  sale.money_location_label = r.text(6);
  sale.customer_name = r.opt_text(7);
  sale.currency = r.text(8);
  sale.total_minor = r.int64(9);
  sale.tendered_minor = r.opt_int64(10);
  std::string lines = r.text(11);
  std::optional<std::string> fiscal = r.opt_text(12);
  sale.created_at = r.text(13);
  sale.transaction_id = r.opt_text(14);
  sale.returned_at = r.opt_text(15);
  sale.return_reason = r.opt_text(16);
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  // Unreadable stored JSON is never an error, and neither is an odd rounding.
  sale.lines = read_sale_lines_text(lines);
  sale.fiscal = parse_or_null(fiscal);
  sale.rounding_minor = row.type(17) == SQLITE_INTEGER ? row.int64(17) : 0;
  if (sale.tendered_minor) {
    // Change is what was handed over minus the rounded total: 1000 tendered on 983 with rounding
    // +2 gives 15. Without a tender, change_minor stays unset.
    __int128 change = static_cast<__int128>(*sale.tendered_minor) - sale.total_minor - sale.rounding_minor;
    sale.change_minor = saturate(change);
  }
  return sale;
}

db::Result<std::optional<LocalSale>> sale(db::Connection& conn, std::string_view business_id,
                                          std::string_view client_ref) {
  auto st = conn.prepare(std::string(kSaleSelect) + " WHERE s.business_id = ?1 AND s.client_ref = ?2");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id).bind(2, client_ref);
  auto row = st->step();
  if (!row) return std::unexpected(row.error());
  // No such sale is a normal answer, an empty optional, and not an error.
  if (!*row) return std::optional<LocalSale>();
  auto got = row_sale(*st);
  if (!got) return std::unexpected(got.error());
  return std::optional<LocalSale>(std::move(*got));
}

// Rows come newest first, so the limit cuts off the oldest ones. SQLite treats a negative limit as
// no limit.
db::Result<std::vector<LocalSale>> recent_sales(db::Connection& conn, std::string_view business_id,
                                                const std::optional<std::string>& since, int64_t limit) {
  auto st = conn.prepare(std::string(kSaleSelect) +
                         " WHERE s.business_id = ?1 AND s.created_at >= ?2 ORDER BY s.created_at DESC LIMIT ?3");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id).bind(2, since.value_or("")).bind(3, limit);
  std::vector<LocalSale> out;
  while (true) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return out;
    auto got = row_sale(*st);
    if (!got) return std::unexpected(got.error());
    out.push_back(std::move(*got));
  }
}

// Changes only the two return columns; amounts and outbox state stay as they were. An UPDATE that
// matches no row is not an SQL error, so an unknown client_ref isn't reported as one.
db::Result<void> mark_returned(db::Connection& conn, std::string_view business_id, std::string_view client_ref,
                               std::string_view reason, std::string_view returned_at) {
  auto st = conn.prepare(
      "UPDATE sales SET returned_at = ?1, return_reason = ?2 WHERE business_id = ?3 AND client_ref = ?4");
  if (!st) return std::unexpected(st.error());
  st->bind(1, returned_at).bind(2, reason).bind(3, business_id).bind(4, client_ref);
  return st->run();
}

// The inner join leaves out sales without an outbox row. The limit of 1000 counts sales before
// on-account ones are skipped, and a split payment can yield several entries, so the result may be
// shorter or longer than that.
db::Result<std::vector<PendingMoney>> pending_money(db::Connection& conn, std::string_view business_id) {
  auto st = conn.prepare(
      "SELECT s.client_ref, s.provisional_no, s.money_location_id, s.customer_name, s.currency, s.total_minor,"
      " s.rounding_minor, s.lines_json, s.created_at, o.status, o.payload_json"
      " FROM sales s JOIN outbox o ON o.client_ref = s.client_ref"
      " WHERE s.business_id = ?1 AND o.status IN ('queued', 'failed')"
      " ORDER BY s.created_at DESC LIMIT 1000");
  if (!st) return std::unexpected(st.error());
  st->bind(1, business_id);
  std::vector<PendingMoney> out;
  while (true) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return out;
    strict::RowReader r(*st);
    std::string client_ref = r.text(0);
    std::string provisional_no = r.text(1);
    std::string location = r.text(2);
    std::optional<std::string> customer_name = r.opt_text(3);
    std::string currency = r.text(4);
    int64_t total = r.int64(5);
    int64_t rounding = r.int64(6);
    std::string lines_text = r.text(7);
    std::string created_at = r.text(8);
    std::string status = r.text(9);
    std::string payload_text = r.text(10);
    if (auto done = r.finish(); !done) return std::unexpected(done.error());
    std::vector<SaleLine> lines = read_sale_lines_text(lines_text);
    Json payload = parse_or_null(payload_text);

    // An unreadable payload is null here, not an object, so both lookups fall through and the sale
    // counts as one plain payment.
    auto on_account = payload.is_object() ? payload.find("on_account") : payload.end();
    if (payload.is_object() && on_account != payload.end() && on_account->is_boolean() && on_account->get<bool>()) {
      // A sale put on account brings in no money yet, so it adds no entry.
      continue;
    }

    std::vector<std::string> pieces;
    // Two lines give a note such as "POS #12 — Rice ×1.5 kg, Soap ×2". If the stored lines can't
    // be read, only "POS #12" remains.
    for (const SaleLine& line : lines) pieces.push_back(fmt::format("{} ×{}", line.name, qty_text(line)));
    std::string note = pieces.empty() ? fmt::format("POS #{}", provisional_no)
                                      : fmt::format("POS #{} — {}", provisional_no, fmt::join(pieces, ", "));

    std::vector<PaymentLeg> parts;
    auto payments = payload.is_object() ? payload.find("payments") : payload.end();
    if (payload.is_object() && payments != payload.end() && payments->is_array() && !payments->empty()) {
      for (const Json& el : *payments) {
        // Legs are checked one by one here, not through read_payment_leg, so a malformed leg is
        // passed over and the others are kept.
        if (!el.is_object()) continue;
        auto id = el.find("money_location_id");
        auto amount = el.find("amount_minor");
        if (id == el.end() || !id->is_string() || amount == el.end() || !amount->is_number_integer()) continue;
        // Above INT64_MAX, the conversion to int64_t below would not keep the value.
        if (amount->is_number_unsigned() && amount->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) continue;
        parts.push_back(PaymentLeg{id->get<std::string>(), amount->get<int64_t>()});
      }
    } else {
      // Without a split, the whole amount goes to the sale's own location, rounding included: 983
      // with rounding +2 is 985.
      parts.push_back(PaymentLeg{location, add_sat(total, rounding)});
    }

    for (size_t n = 0; n < parts.size(); ++n) {
      PendingMoney money;
      // The index keeps the ids of one sale's legs apart, as in pending:<client_ref>:0 and
      // pending:<client_ref>:1. It counts the legs that were kept, not their places in the
      // payload.
      money.id = fmt::format("pending:{}:{}", client_ref, n);
      money.client_ref = client_ref;
      money.amount_minor = parts[n].amount_minor;
      money.currency = currency;
      money.money_location_id = parts[n].money_location_id;
      money.note = note;
      money.customer_name = customer_name;
      money.created_at = created_at;
      money.status = status;
      // Only the first leg carries the goods, so adding up the lines of all entries doesn't count
      // them twice.
      if (n == 0) {
        for (const SaleLine& line : lines) money.lines.push_back(PendingLine{line.product_id, line.qty});
      }
      out.push_back(std::move(money));
    }
  }
}

}  // namespace vek_core::till
