// Readers of the printed documents' JSON records.
#include <initializer_list>

#include <fmt/core.h>

#include "vek_core/print/documents.h"

namespace vek_core::print::documents {
namespace {

using json::Json;
using json::RecordReader;

// One entry in a record's field table. Its place in the table is also its index in the array form,
// so reordering or inserting entries changes what existing arrays mean.
struct Field {
  std::string_view key;
  bool required;
};

// The object form of a record: an object passes through; an array of values in
// table order becomes an object (positions left off must all be optional). Any
// other value passes through for the record reader to refuse by type.
std::expected<Json, std::string> object_form(const Json& value, std::initializer_list<Field> fields,
                                             std::string_view record) {
  if (!value.is_array()) return value;
  const size_t n = value.size();
  bool short_of_required = false;
  size_t i = 0;
  // Looks for a required field beyond the end of the array. Counting the required fields wouldn't
  // do, as optional ones may stand before them: a ReceiptLine array of three elements fails
  // because total_minor sits at index 3.
  for (const Field& f : fields) {
    if (i >= n && f.required) short_of_required = true;
    ++i;
  }
  if (n > fields.size() || short_of_required) {
    return std::unexpected(
        fmt::format("invalid length {}, expected {} with {} elements", n, record, fields.size()));
  }
  Json obj = Json::object();
  i = 0;
  for (const Field& f : fields) {
    // Positions left off get no key at all rather than a null, so the readers see them as absent
    // and the defaults apply.
    if (i >= n) break;
    obj[std::string(f.key)] = value[i++];
  }
  return obj;
}

// A signed 64-bit integer with a default: absent gives `fallback`, null is refused.
int64_t int64_or(RecordReader& r, const Json& obj, std::string_view key, int64_t fallback) {
  // A non-object gives the fallback too, without an error here; refusing it is left to the reader,
  // whose outcome is checked in done.
  if (!obj.is_object() || !obj.contains(key)) return fallback;
  return r.int64(key);
}

// Same rule as int64_or: only a missing key gives the fallback, while a key that is present goes
// to the reader whatever its value.
bool bool_or(RecordReader& r, const Json& obj, std::string_view key, bool fallback) {
  if (!obj.is_object() || !obj.contains(key)) return fallback;
  return r.boolean(key);
}

// A list of records with a default: absent is empty, null and non-lists are refused.
template <class T, class Read>
std::vector<T> list_or_empty(RecordReader& r, const Json& obj, std::string_view key, Read read) {
  if (!obj.is_object() || !obj.contains(key)) return {};
  return r.records<T>(key, read);
}

// Last step of the readers. Fields are read one after another without a check on each, and a
// failure noted in r along the way surfaces here, where the partly filled value is dropped.
// Nothing should act on the value before this point.
template <class T>
std::expected<T, std::string> done(const RecordReader& r, T value) {
  if (auto ok = r.finish(); !ok) return std::unexpected(ok.error());
  return value;
}

}  // namespace

// All four fields are optional, so even an empty array passes object_form and becomes an empty
// object.
std::expected<Fiscal, std::string> read_fiscal(const Json& value) {
  auto obj = object_form(value, {{"fiscal_number", false}, {"antifake_code", false}, {"status", false}, {"qr", false}},
                         "struct Fiscal");
  if (!obj) return std::unexpected(obj.error());
  RecordReader r(*obj, "struct Fiscal");
  Fiscal f;
  f.fiscal_number = r.opt_text("fiscal_number");
  f.antifake_code = r.opt_text("antifake_code");
  f.status = r.opt_text("status");
  f.qr = r.opt_text("qr");
  return done(r, std::move(f));
}

std::expected<ReceiptLine, std::string> read_receipt_line(const Json& value) {
  auto obj = object_form(value, {{"name", true}, {"qty", true}, {"qty_label", false}, {"total_minor", true}},
                         "struct ReceiptLine");
  if (!obj) return std::unexpected(obj.error());
  // Taken out of obj so that the key can be renamed before the reader is built; the reader is
  // asked only for total_minor.
  Json fields = std::move(*obj);
  // "total" is another name for "total_minor"; both at once is one key twice.
  if (fields.is_object() && fields.contains("total")) {
    // Both keys together are refused even when their values agree. The array form can't get here,
    // since its keys come from the table, which has no "total".
    if (fields.contains("total_minor")) return std::unexpected(std::string("duplicate field `total_minor`"));
    fields["total_minor"] = fields["total"];
    fields.erase("total");
  }
  RecordReader r(fields, "struct ReceiptLine");
  ReceiptLine line;
  line.name = r.text("name");
  line.qty = r.number("qty");
  line.qty_label = r.opt_text("qty_label");
  line.total_minor = r.int64("total_minor");
  return done(r, std::move(line));
}

std::expected<Receipt, std::string> read_receipt(const Json& value) {
  // The array form needs at least six elements, up to total_minor, and may have seven or eight.
  // customer_name is optional but stands third, so an array has to hold something in its place.
  auto obj = object_form(value,
                         {{"receipt_no", true},
                          {"printed_at", true},
                          {"customer_name", false},
                          {"currency", true},
                          {"lines", true},
                          {"total_minor", true},
                          {"fiscal", false},
                          {"rounding_minor", false}},
                         "struct Receipt");
  if (!obj) return std::unexpected(obj.error());
  RecordReader r(*obj, "struct Receipt");
  Receipt rc;
  rc.receipt_no = r.text("receipt_no");
  rc.printed_at = r.text("printed_at");
  rc.customer_name = r.opt_text("customer_name");
  rc.currency = r.text("currency");
  rc.lines = r.records<ReceiptLine>("lines", read_receipt_line);
  rc.total_minor = r.int64("total_minor");
  // A nested failure is handed to the outer reader, so done returns it and the receipt is refused
  // as a whole instead of being printed without its fiscal block.
  if (const Json* f = r.optional("fiscal")) {
    auto fiscal = read_fiscal(*f);
    if (fiscal) {
      rc.fiscal = std::move(*fiscal);
    } else {
      r.fail(fiscal.error());
    }
  }
  rc.rounding_minor = int64_or(r, *obj, "rounding_minor", 0);
  return done(r, std::move(rc));
}

std::expected<Template, std::string> read_template(const Json& value) {
  auto obj = object_form(value, {{"header", false}, {"footer", false}}, "struct Template");
  if (!obj) return std::unexpected(obj.error());
  RecordReader r(*obj, "struct Template");
  Template t;
  t.header = r.opt_text("header");
  t.footer = r.opt_text("footer");
  return done(r, std::move(t));
}

std::expected<JobOptions, std::string> read_job_options(const Json& value) {
  auto obj = object_form(value, {{"paper", false}, {"kick_drawer", false}}, "struct JobOptions");
  if (!obj) return std::unexpected(obj.error());
  RecordReader r(*obj, "struct JobOptions");
  JobOptions o;
  // The array form can't give kick_drawer alone: [null, true] stores a null under paper, contains
  // finds it and read_paper refuses it. ["mm80", true] works, and so does the object
  // {"kick_drawer": true}.
  if (r.ok() && obj->contains("paper")) {
    auto paper = escpos::read_paper((*obj)["paper"]);
    if (paper) {
      o.paper = *paper;
    } else {
      r.fail(paper.error());
    }
  }
  o.kick_drawer = bool_or(r, *obj, "kick_drawer", false);
  return done(r, o);
}

namespace {

std::expected<DocketLine, std::string> read_docket_line(const Json& value) {
  // Two elements are enough in array form because the required fields come first: ["Tea", 2] reads
  // as a line without modifiers or note.
  auto obj = object_form(value, {{"name", true}, {"qty", true}, {"modifiers", false}, {"note", false}},
                         "struct DocketLine");
  if (!obj) return std::unexpected(obj.error());
  RecordReader r(*obj, "struct DocketLine");
  DocketLine line;
  line.name = r.text("name");
  line.qty = r.number("qty");
  line.modifiers = r.text_list_or_empty("modifiers");
  line.note = r.opt_text("note");
  return done(r, std::move(line));
}

std::expected<TenderTotal, std::string> read_tender_total(const Json& value) {
  // With no optional fields, the array form must have exactly three elements.
  auto obj = object_form(value, {{"label", true}, {"count", true}, {"amount_minor", true}}, "struct TenderTotal");
  if (!obj) return std::unexpected(obj.error());
  RecordReader r(*obj, "struct TenderTotal");
  TenderTotal t;
  t.label = r.text("label");
  t.count = r.int64("count");
  t.amount_minor = r.int64("amount_minor");
  return done(r, std::move(t));
}

std::expected<CashMovement, std::string> read_cash_movement(const Json& value) {
  // The array form needs all three elements here as well: reason is optional, but the required
  // amount_minor comes after it.
  auto obj = object_form(value, {{"kind", true}, {"reason", false}, {"amount_minor", true}}, "struct CashMovement");
  if (!obj) return std::unexpected(obj.error());
  RecordReader r(*obj, "struct CashMovement");
  CashMovement m;
  m.kind = r.text("kind");
  m.reason = r.opt_text("reason");
  m.amount_minor = r.int64("amount_minor");
  return done(r, std::move(m));
}

}  // namespace

std::expected<Docket, std::string> read_docket(const Json& value) {
  // lines is required and last, so an array must fill all five positions, the optional ones
  // included.
  auto obj = object_form(
      value, {{"station", true}, {"table_name", false}, {"printed_at", true}, {"cashier", false}, {"lines", true}},
      "struct Docket");
  if (!obj) return std::unexpected(obj.error());
  RecordReader r(*obj, "struct Docket");
  Docket d;
  d.station = r.text("station");
  d.table_name = r.opt_text("table_name");
  d.printed_at = r.text("printed_at");
  d.cashier = r.opt_text("cashier");
  d.lines = r.records<DocketLine>("lines", read_docket_line);
  return done(r, std::move(d));
}

std::expected<ShiftReport, std::string> read_shift_report(const Json& value) {
  // An array needs 18 to 21 elements, because the last required field, expected_cash_minor, is at
  // index 17. A new field has to be optional and go at the end; anywhere else it shifts the
  // meaning of existing arrays, and as a required one it makes them too short.
  auto obj = object_form(value,
                         {{"kind", true},
                          {"business_name", false},
                          {"till_label", false},
                          {"currency", true},
                          {"printed_at", true},
                          {"opened_at", true},
                          {"closed_at", false},
                          {"sales_count", true},
                          {"by_tender", false},
                          {"gross_minor", true},
                          {"returned_count", false},
                          {"returned_minor", false},
                          {"cash_movements", false},
                          {"opening_float_minor", true},
                          {"payouts_total_minor", false},
                          {"drops_total_minor", false},
                          {"cash_in_total_minor", false},
                          {"expected_cash_minor", true},
                          {"counted_cash_minor", false},
                          {"variance_minor", false},
                          {"variance_reason", false}},
                         "struct ShiftReport");
  if (!obj) return std::unexpected(obj.error());
  // The reader and the helpers below must be given the same object, so that the helpers' contains
  // test and the reader's lookup agree.
  const Json& o = *obj;
  RecordReader r(o, "struct ShiftReport");
  ShiftReport s;
  s.kind = r.text("kind");
  s.business_name = r.opt_text("business_name");
  s.till_label = r.opt_text("till_label");
  s.currency = r.text("currency");
  s.printed_at = r.text("printed_at");
  s.opened_at = r.text("opened_at");
  s.closed_at = r.opt_text("closed_at");
  s.sales_count = r.int64("sales_count");
  // A missing list reads as empty but null is refused, so an array that runs past this position
  // has to hold [] here.
  s.by_tender = list_or_empty<TenderTotal>(r, o, "by_tender", read_tender_total);
  s.gross_minor = r.int64("gross_minor");
  // Likewise for integers with a default: an array reaching past them needs a 0 in their place,
  // not null.
  s.returned_count = int64_or(r, o, "returned_count", 0);
  s.returned_minor = int64_or(r, o, "returned_minor", 0);
  s.cash_movements = list_or_empty<CashMovement>(r, o, "cash_movements", read_cash_movement);
  s.opening_float_minor = r.int64("opening_float_minor");
  s.payouts_total_minor = int64_or(r, o, "payouts_total_minor", 0);
  s.drops_total_minor = int64_or(r, o, "drops_total_minor", 0);
  s.cash_in_total_minor = int64_or(r, o, "cash_in_total_minor", 0);
  s.expected_cash_minor = r.int64("expected_cash_minor");
  // Read without a zero fallback, unlike the totals above, so a missing cash count isn't turned
  // into a count of 0.
  s.counted_cash_minor = r.opt_int64("counted_cash_minor");
  s.variance_minor = r.opt_int64("variance_minor");
  s.variance_reason = r.opt_text("variance_reason");
  return done(r, std::move(s));
}

}  // namespace vek_core::print::documents
