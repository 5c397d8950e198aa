#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vek_core/json.h"
#include "vek_core/print/escpos.h"
#include "vek_core/print/raster.h"

// The printed documents: sale receipt, test page, order docket and X/Z shift
// report, with the records they are read from. Builders are pure and never fail.
//
// Record readers share one rule: keys exact, unknown keys ignored, a missing
// required key refused with "missing field `{}`", an optional key absent or
// null, a key with a default absent (null refused). A record may also come as
// a JSON array of its values in table order.
namespace vek_core::print::documents {

using escpos::Bytes;
using escpos::Paper;

struct Fiscal {
  std::optional<std::string> fiscal_number;
  std::optional<std::string> antifake_code;
  std::optional<std::string> status;
  std::optional<std::string> qr;
};

struct ReceiptLine {
  std::string name;
  double qty = 0;
  std::optional<std::string> qty_label;
  int64_t total_minor = 0;  // JSON "total_minor", or "total"; both at once is refused
};

struct Receipt {
  std::string receipt_no;
  std::string printed_at;
  std::optional<std::string> customer_name;
  std::string currency;
  std::vector<ReceiptLine> lines;
  int64_t total_minor = 0;
  std::optional<Fiscal> fiscal;
  int64_t rounding_minor = 0;
};

struct Template {
  std::optional<std::string> header;
  std::optional<std::string> footer;
};

struct JobOptions {
  Paper paper = Paper::Mm58;
  bool kick_drawer = false;
};

struct DocketLine {
  std::string name;
  double qty = 0;
  std::vector<std::string> modifiers;
  std::optional<std::string> note;
};

struct Docket {
  std::string station;
  std::optional<std::string> table_name;
  std::string printed_at;
  std::optional<std::string> cashier;
  std::vector<DocketLine> lines;
};

struct TenderTotal {
  std::string label;
  int64_t count = 0;
  int64_t amount_minor = 0;
};

struct CashMovement {
  std::string kind;  // "payout", "drop", anything else is cash in
  std::optional<std::string> reason;
  int64_t amount_minor = 0;
};

struct ShiftReport {
  std::string kind;  // exactly "z" or "Z" is a Z report
  std::optional<std::string> business_name;
  std::optional<std::string> till_label;
  std::string currency;
  std::string printed_at;
  std::string opened_at;
  std::optional<std::string> closed_at;
  int64_t sales_count = 0;
  std::vector<TenderTotal> by_tender;
  int64_t gross_minor = 0;
  int64_t returned_count = 0;
  int64_t returned_minor = 0;
  std::vector<CashMovement> cash_movements;
  int64_t opening_float_minor = 0;
  int64_t payouts_total_minor = 0;
  int64_t drops_total_minor = 0;
  int64_t cash_in_total_minor = 0;
  int64_t expected_cash_minor = 0;
  std::optional<int64_t> counted_cash_minor;
  std::optional<int64_t> variance_minor;
  std::optional<std::string> variance_reason;
};

std::expected<Receipt, std::string> read_receipt(const json::Json& value);
std::expected<ReceiptLine, std::string> read_receipt_line(const json::Json& value);
std::expected<Fiscal, std::string> read_fiscal(const json::Json& value);
std::expected<Template, std::string> read_template(const json::Json& value);
std::expected<JobOptions, std::string> read_job_options(const json::Json& value);
std::expected<Docket, std::string> read_docket(const json::Json& value);
std::expected<ShiftReport, std::string> read_shift_report(const json::Json& value);

// True for a Z report: `kind` is exactly one character, "z" or "Z".
bool is_z_report(const ShiftReport& report);

// Quantity text: whole numbers below 10^15 as integers, otherwise three
// decimals with trailing zeros and a trailing "." removed (2.5, 0.125, 0.333).
std::string fmt_qty(double qty);

// The sale receipt: optional centred logo, heading, lines, total, cash rounding,
// EFRIS block and closing line; the drawer kick before the cut when `kick`.
Bytes build_receipt(const Receipt& receipt, const Template& tmpl, const std::optional<raster::Raster>& logo,
                    Paper paper, bool kick);

// The printer test page with a column ruler and a row that exactly fills the width.
Bytes build_test_page(Paper paper, const std::string& label, const std::string& printed_at, bool kick);

// The order docket for a preparation station; never kicks the drawer.
Bytes build_docket(const Docket& docket, Paper paper);

// The X or Z report of one shift, printing the amounts as given; never kicks the drawer.
Bytes build_shift_report(const ShiftReport& report, Paper paper);

}  // namespace vek_core::print::documents
