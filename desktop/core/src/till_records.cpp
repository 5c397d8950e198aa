/*
 * Converts till records between JSON and structs, and words the errors the till reports. The read
 * functions take one JSON object each and fail with a message, while the list readers built on
 * them turn unreadable text into an empty list. In the other direction, the to_json overloads
 * build objects whose keys keep the order of assignment, and sale_lines_text and cart_lines_text
 * dump whole lists to text. Writers and readers share key names, so a renamed key has to change on
 * both sides and leaves text stored earlier unreadable under the new name.
 */
#include "vek_core/till_records.h"

#include <fmt/core.h>

namespace vek_core::till {
namespace {

using json::Json;
using json::OrderedJson;
using json::RecordReader;

using json::opt;

// All or nothing: one element that read refuses empties the whole list, so a caller never works
// with part of a ticket. An empty result can therefore mean either "[]" or text that couldn't be
// read.
template <class T, class Read>
std::vector<T> list_text(std::string_view text, Read read) {
  auto parsed = json::parse_strict(text);
  if (!parsed || !parsed->is_array()) return {};
  std::vector<T> out;
  out.reserve(parsed->size());
  for (const Json& item : *parsed) {
    auto got = read(item);
    if (!got) return {};
    out.push_back(std::move(*got));
  }
  return out;
}

}  // namespace

TillError TillError::empty() { return {Kind::Empty, "The ticket is empty."}; }

TillError TillError::too_many_items() {
  // The limits in these messages come from the same constants as the rule, so the wording follows
  // when a limit changes.
  return {Kind::TooManyItems, fmt::format("A sale can have at most {} different items.", kMaxItems)};
}

TillError TillError::bad_quantity(std::string_view product_name) {
  return {Kind::BadQuantity, fmt::format("Quantity for {} must be between 1 and {}.", product_name, kMaxQty)};
}

TillError TillError::unknown_product(std::string_view product_id) {
  // The message carries the id because a failed lookup leaves no product record to take a name
  // from.
  return {Kind::UnknownProduct,
          fmt::format("{} isn't in this till's catalog any more. Sync, then try again.", product_id)};
}

TillError TillError::not_enough_stock(int64_t available, std::string_view product_name, int64_t on_ticket) {
  // Stock below zero is shown as 0, so -3 available reads "Only 0 ... left".
  return {Kind::NotEnoughStock, fmt::format("Only {} {} left, and the ticket has {}.", available < 0 ? 0 : available,
                                            product_name, on_ticket)};
}

TillError TillError::unknown_account() {
  return {Kind::UnknownAccount, "That payment account isn't on this till. Sync, then try again."};
}

TillError TillError::mixed_currencies(std::string_view ticket_currency, std::string_view product_currency) {
  return {Kind::MixedCurrencies, fmt::format("This ticket mixes {} and {}. Ring each currency up as its own sale.",
                                             ticket_currency, product_currency)};
}

TillError TillError::short_tender() { return {Kind::ShortTender, "The customer handed over less than the total."}; }

TillError TillError::negative_price(std::string_view product_name) {
  return {Kind::NegativePrice, fmt::format("The price for {} can't be below zero.", product_name)};
}

TillError TillError::message(std::string sentence) { return {Kind::Message, std::move(sentence)}; }

TillError TillError::db(std::string db_text) { return {Kind::Db, std::move(db_text)}; }

std::expected<CartLine, std::string> read_cart_line(const Json& v) {
  RecordReader r(v, "struct CartLine");
  CartLine line;
  line.product_id = r.text("product_id");
  line.qty = r.int64("qty");
  // The price may be left out; hold then uses the catalog price.
  line.unit_price_minor = r.opt_int64("unit_price_minor");
  line.note = r.opt_text("note");
  // Field errors gather in the reader, so line must not be used until finish has succeeded.
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return line;
}

std::expected<PaymentLeg, std::string> read_payment_leg(const Json& v) {
  RecordReader r(v, "struct PaymentLeg");
  PaymentLeg leg;
  leg.money_location_id = r.text("money_location_id");
  leg.amount_minor = r.int64("amount_minor");
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return leg;
}

std::expected<ChargeRequest, std::string> read_charge_request(const Json& v) {
  RecordReader r(v, "struct ChargeRequest");
  ChargeRequest req;
  req.lines = r.records<CartLine>("lines", read_cart_line);
  req.money_location_id = r.text("money_location_id");
  req.customer_id = r.opt_text("customer_id");
  req.customer_name = r.opt_text("customer_name");
  req.tendered_minor = r.opt_int64("tendered_minor");
  // The list is read only when there is a value under the key. Without one, payments keeps its
  // default and the request isn't refused.
  if (r.optional("payments") != nullptr) req.payments = r.records<PaymentLeg>("payments", read_payment_leg);
  // A missing flag means false, but a null one is refused.
  if (r.ok() && v.is_object()) {
    auto it = v.find("on_account");
    if (it != v.end()) {
      if (it->is_boolean()) {
        req.on_account = it->get<bool>();
      } else {
        // fail stores the error in the reader, and the finish call below returns it. That is why
        // finish has to stay after this check.
        r.fail(fmt::format("invalid type: {}, expected a boolean", json::type_name(*it)));
      }
    }
  }
  req.payment_ref = r.opt_text("payment_ref");
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return req;
}

std::expected<SaleLine, std::string> read_sale_line(const Json& v) {
  RecordReader r(v, "struct SaleLine");
  SaleLine line;
  line.product_id = r.text("product_id");
  line.name = r.text("name");
  line.qty = r.int64("qty");
  line.unit_price_minor = r.int64("unit_price_minor");
  line.line_total_minor = r.int64("line_total_minor");
  // The last four fields are optional, so a line without a note, a unit or an earlier price still
  // reads.
  line.original_unit_price_minor = r.opt_int64("original_unit_price_minor");
  line.note = r.opt_text("note");
  line.unit = r.opt_text("unit");
  line.unit_scale = r.opt_int64("unit_scale");
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return line;
}

std::vector<SaleLine> read_sale_lines_text(std::string_view text) {
  return list_text<SaleLine>(text, read_sale_line);
}

std::vector<CartLineOut> read_cart_lines_text(std::string_view text) {
  // read_cart_line produces a CartLine, so this depends on CartLine converting to CartLineOut.
  return list_text<CartLineOut>(text, read_cart_line);
}

OrderedJson to_json(const CartLineOut& line) {
  OrderedJson o = OrderedJson::object();
  o["product_id"] = line.product_id;
  o["qty"] = line.qty;
  // Unset fields are left out here, unlike in a sale line, where the key is written either way.
  if (line.unit_price_minor) o["unit_price_minor"] = *line.unit_price_minor;
  if (line.note) o["note"] = *line.note;
  return o;
}

OrderedJson to_json(const SaleLine& line) {
  OrderedJson o = OrderedJson::object();
  o["product_id"] = line.product_id;
  o["name"] = line.name;
  o["qty"] = line.qty;
  o["unit_price_minor"] = line.unit_price_minor;
  o["line_total_minor"] = line.line_total_minor;
  // The optional fields are assigned without a check, so their keys are present in every sale
  // line.
  o["original_unit_price_minor"] = opt(line.original_unit_price_minor);
  o["note"] = opt(line.note);
  o["unit"] = opt(line.unit);
  o["unit_scale"] = opt(line.unit_scale);
  return o;
}

OrderedJson to_json(const LocalSale& sale) {
  OrderedJson lines = OrderedJson::array();
  for (const SaleLine& line : sale.lines) lines.push_back(to_json(line));
  OrderedJson o = OrderedJson::object();
  o["client_ref"] = sale.client_ref;
  o["provisional_no"] = sale.provisional_no;
  o["receipt_no"] = opt(sale.receipt_no);
  o["status"] = sale.status;
  o["error"] = opt(sale.error);
  o["money_location_id"] = sale.money_location_id;
  o["money_location_label"] = sale.money_location_label;
  o["customer_name"] = opt(sale.customer_name);
  o["currency"] = sale.currency;
  o["total_minor"] = sale.total_minor;
  o["tendered_minor"] = opt(sale.tendered_minor);
  o["change_minor"] = opt(sale.change_minor);
  o["lines"] = std::move(lines);
  // The fiscal data is a generic value: its members stay sorted.
  o["fiscal"] = OrderedJson(sale.fiscal);
  o["created_at"] = sale.created_at;
  o["transaction_id"] = opt(sale.transaction_id);
  o["returned_at"] = opt(sale.returned_at);
  o["return_reason"] = opt(sale.return_reason);
  o["rounding_minor"] = sale.rounding_minor;
  return o;
}

OrderedJson to_json(const HeldSale& held) {
  OrderedJson lines = OrderedJson::array();
  // The lines go out as a real array here, although the held_sales table keeps them as text.
  for (const CartLineOut& line : held.lines) lines.push_back(to_json(line));
  OrderedJson o = OrderedJson::object();
  o["id"] = held.id;
  o["label"] = held.label;
  o["customer_name"] = opt(held.customer_name);
  o["lines"] = std::move(lines);
  o["total_minor"] = held.total_minor;
  o["currency"] = held.currency;
  o["created_at"] = held.created_at;
  return o;
}

OrderedJson to_json(const PendingLine& line) {
  OrderedJson o = OrderedJson::object();
  o["product_id"] = line.product_id;
  o["qty"] = line.qty;
  return o;
}

OrderedJson to_json(const PendingMoney& money) {
  OrderedJson lines = OrderedJson::array();
  // May be an empty array: pending_money gives the goods only to the first entry of a split
  // payment.
  for (const PendingLine& line : money.lines) lines.push_back(to_json(line));
  OrderedJson o = OrderedJson::object();
  o["id"] = money.id;
  o["client_ref"] = money.client_ref;
  o["amount_minor"] = money.amount_minor;
  o["currency"] = money.currency;
  o["money_location_id"] = money.money_location_id;
  o["note"] = money.note;
  o["customer_name"] = opt(money.customer_name);
  o["created_at"] = money.created_at;
  o["status"] = money.status;
  o["lines"] = std::move(lines);
  return o;
}

std::string sale_lines_text(const std::vector<SaleLine>& lines) {
  OrderedJson arr = OrderedJson::array();
  for (const SaleLine& line : lines) arr.push_back(to_json(line));
  return json::dump_ordered(arr);
}

// Produces the lines_json value that hold stores and row_held reads back. An empty list becomes
// "[]".
std::string cart_lines_text(const std::vector<CartLineOut>& lines) {
  OrderedJson arr = OrderedJson::array();
  for (const CartLineOut& line : lines) arr.push_back(to_json(line));
  return json::dump_ordered(arr);
}

// Turns a quantity counted in fractions of a unit into readable text: 1500 at scale 1000 in kg
// gives "1.5 kg", and 2000 gives "2 kg". Without a unit, or with a scale below 2, it prints the
// bare number and no unit.
std::string qty_text(const SaleLine& line) {
  if (!line.unit || !line.unit_scale || *line.unit_scale < 2) return fmt::format("{}", line.qty);
  // The arithmetic is unsigned because negating INT64_MIN as a signed value would overflow.
  uint64_t scale = static_cast<uint64_t>(*line.unit_scale);
  // Work on the magnitude so a negative quantity reads "-1.5 kg", not "-1.-5 kg".
  uint64_t mag = line.qty < 0 ? 0 - static_cast<uint64_t>(line.qty) : static_cast<uint64_t>(line.qty);
  std::string sign = line.qty < 0 ? "-" : "";
  // The width is the number of zeros in the scale, which must be a power of ten for the decimals
  // to be right. Scale 1000 gives 3, so a remainder of 50 is padded to "050" and 1050 reads
  // "1.05", not "1.5".
  size_t width = fmt::format("{}", scale).size() - 1;
  std::string digits = fmt::format("{:0{}}", mag % scale, width);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  // Only zeros followed the point, so the point is dropped too.
  if (digits.empty()) return fmt::format("{}{} {}", sign, mag / scale, *line.unit);
  return fmt::format("{}{}.{} {}", sign, mag / scale, digits, *line.unit);
}

}  // namespace vek_core::till
