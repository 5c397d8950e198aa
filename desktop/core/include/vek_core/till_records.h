#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/json.h"

// The till's records, their JSON forms and its error. Amounts are signed 64-bit
// counts of minor units; times are `now_utc` texts.
namespace vek_core::till {

// Fixed limits of one sale: distinct lines, and the quantity of one line.
inline constexpr int64_t kMaxItems = 50;
inline constexpr int64_t kMaxQty = 100000;

// One ticket line as the interface sends it. `qty` counts the product's
// quantity steps (1/unit_scale of its unit). Also the stored form of a held
// ticket's line (`CartLineOut`): a field-by-field copy, never priced.
struct CartLine {
  std::string product_id;
  int64_t qty = 0;
  std::optional<int64_t> unit_price_minor;
  std::optional<std::string> note;

  bool operator==(const CartLine&) const = default;
};
using CartLineOut = CartLine;

// One part of a split payment.
struct PaymentLeg {
  std::string money_location_id;
  int64_t amount_minor = 0;

  bool operator==(const PaymentLeg&) const = default;
};

// The argument of a charge. An empty `payments` means the sale is not split.
struct ChargeRequest {
  std::vector<CartLine> lines;
  std::string money_location_id;
  std::optional<std::string> customer_id;
  std::optional<std::string> customer_name;
  std::optional<int64_t> tendered_minor;
  std::vector<PaymentLeg> payments;
  bool on_account = false;
  std::optional<std::string> payment_ref;
};

// One priced line of a sale.
struct SaleLine {
  std::string product_id;
  std::string name;
  int64_t qty = 0;
  int64_t unit_price_minor = 0;
  int64_t line_total_minor = 0;
  std::optional<int64_t> original_unit_price_minor;
  std::optional<std::string> note;
  std::optional<std::string> unit;
  std::optional<int64_t> unit_scale;

  bool operator==(const SaleLine&) const = default;
};

// The till's record of one sale. The amount due is total + rounding.
struct LocalSale {
  std::string client_ref;
  std::string provisional_no;
  std::optional<std::string> receipt_no;
  std::string status;
  std::optional<std::string> error;
  std::string money_location_id;
  std::string money_location_label;
  std::optional<std::string> customer_name;
  std::string currency;
  int64_t total_minor = 0;
  std::optional<int64_t> tendered_minor;
  std::optional<int64_t> change_minor;
  std::vector<SaleLine> lines;
  json::Json fiscal;  // null when absent
  std::string created_at;
  std::optional<std::string> transaction_id;
  std::optional<std::string> returned_at;
  std::optional<std::string> return_reason;
  int64_t rounding_minor = 0;
};

// A parked ticket.
struct HeldSale {
  std::string id;
  std::string label;
  std::optional<std::string> customer_name;
  std::vector<CartLineOut> lines;
  int64_t total_minor = 0;
  std::string currency;
  std::string created_at;
};

struct PendingLine {
  std::string product_id;
  int64_t qty = 0;
};

// One payment part of a till sale the server has not accepted yet.
struct PendingMoney {
  std::string id;
  std::string client_ref;
  int64_t amount_minor = 0;
  std::string currency;
  std::string money_location_id;
  std::string note;
  std::optional<std::string> customer_name;
  std::string created_at;
  std::string status;
  std::vector<PendingLine> lines;
};

// Every refusal of the till; `text()` is the sentence the user reads.
class TillError {
 public:
  enum class Kind {
    Empty,
    TooManyItems,
    BadQuantity,
    UnknownProduct,
    NotEnoughStock,
    UnknownAccount,
    MixedCurrencies,
    ShortTender,
    NegativePrice,
    Message,
    Db,
  };

  static TillError empty();
  static TillError too_many_items();
  static TillError bad_quantity(std::string_view product_name);
  static TillError unknown_product(std::string_view product_id);
  // `available` below zero is shown as 0; `on_ticket` is the running quantity.
  static TillError not_enough_stock(int64_t available, std::string_view product_name, int64_t on_ticket);
  static TillError unknown_account();
  static TillError mixed_currencies(std::string_view ticket_currency, std::string_view product_currency);
  static TillError short_tender();
  static TillError negative_price(std::string_view product_name);
  static TillError message(std::string sentence);
  // Wraps a local-store failure; the text is the database error's text.
  static TillError db(std::string db_text);

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }

 private:
  TillError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
  Kind kind_;
  std::string text_;
};

// Readers: unknown keys ignored, optional keys may be missing or null, a
// missing required key or a wrong type fails with the JSON reader's message.
std::expected<CartLine, std::string> read_cart_line(const json::Json& v);
std::expected<PaymentLeg, std::string> read_payment_leg(const json::Json& v);
// `on_account`, when present, must be a boolean (null is refused).
std::expected<ChargeRequest, std::string> read_charge_request(const json::Json& v);
std::expected<SaleLine, std::string> read_sale_line(const json::Json& v);

// Stored JSON lists that never fail: text that is not such a list gives none.
std::vector<SaleLine> read_sale_lines_text(std::string_view text);
std::vector<CartLineOut> read_cart_lines_text(std::string_view text);

// Writers, compact, keys in declared order. A held line writes its price and
// note only when present; a sale line writes all nine keys, nulls included.
json::OrderedJson to_json(const CartLineOut& line);
json::OrderedJson to_json(const SaleLine& line);
json::OrderedJson to_json(const LocalSale& sale);
json::OrderedJson to_json(const HeldSale& held);
json::OrderedJson to_json(const PendingLine& line);
json::OrderedJson to_json(const PendingMoney& money);

// Compact JSON texts of line lists as stored in `lines_json`.
std::string sale_lines_text(const std::vector<SaleLine>& lines);
std::string cart_lines_text(const std::vector<CartLineOut>& lines);

// A sale line's quantity as people read it: "2", "1.5 kg", "0.005 kg".
std::string qty_text(const SaleLine& line);

}  // namespace vek_core::till
