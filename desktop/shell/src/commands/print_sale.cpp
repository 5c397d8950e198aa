// Printing a recorded till sale and a shift report: on the receipt printer when
// one is set (or given), else in the print-preview window.
#include <cstdio>

#include <fmt/core.h>

#include "print_commands_internal.h"
#include "vek_core/core.h"
#include "vek_core/db.h"
#include "vek_core/money.h"
#include "vek_core/print/printer_settings.h"
#include "vek_core/till.h"
#include "vek_desktop_lib/filing.h"
#include "vek_desktop_lib/print.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::print {
namespace {

namespace documents = vek_core::print::documents;
namespace escpos = vek_core::print::escpos;
namespace transport = vek_core::print::transport;
namespace filing_core = vek_core::filing;
using vek_core::json::Json;
using vek_core::till::LocalSale;

// Three decimals, rounded; then trailing zeros and a trailing point dropped.
std::string measured(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string text = buf;
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  return text;
}

std::string ascii_case(std::string text, bool upper) {
  for (char& c : text) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::vector<documents::ReceiptLine> receipt_lines_from_sale(const std::vector<vek_core::till::SaleLine>& lines,
                                                            std::string_view currency) {
  std::vector<documents::ReceiptLine> out;
  out.reserve(lines.size());
  for (const vek_core::till::SaleLine& l : lines) {
    documents::ReceiptLine r;
    r.name = l.name;
    if (l.note) r.name += " - " + *l.note;
    if (l.original_unit_price_minor) {
      r.name += fmt::format(" (was {})", vek_core::money::format_minor(*l.original_unit_price_minor, currency));
    }
    r.qty = static_cast<double>(l.qty);
    if (l.unit && l.unit_scale && *l.unit_scale >= 2) {
      r.qty_label = measured(static_cast<double>(l.qty) / static_cast<double>(*l.unit_scale)) + " " + *l.unit;
    }
    r.total_minor = l.line_total_minor;
    out.push_back(std::move(r));
  }
  return out;
}

std::optional<documents::Fiscal> fiscal_from_sale(const Json& fiscal) {
  if (fiscal.is_null()) return std::nullopt;
  documents::Fiscal f;
  if (!fiscal.is_object()) return f;
  auto member = [&](const char* key) -> std::optional<std::string> {
    auto it = fiscal.find(key);
    if (it == fiscal.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  f.fiscal_number = member("fiscal_number");
  f.antifake_code = member("antifake_code");
  f.status = member("status");
  f.qr = member("qr_code");
  return f;
}

namespace detail {

CommandResult print_sale(AppHandle& app, const Args& args) {
  auto client_ref = args.text("clientRef");
  if (!client_ref) return std::unexpected(client_ref.error());
  auto printed_at = args.text("printedAt");
  if (!printed_at) return std::unexpected(printed_at.error());
  auto open_drawer = args.opt_bool("openDrawer");
  if (!open_drawer) return std::unexpected(open_drawer.error());

  auto live = require_session(app);
  if (!live) return std::unexpected(live.error());
  auto business = require_business(*live);
  if (!business) return std::unexpected(business.error());
  const std::string business_id = business->id;
  const std::string business_name = business->name;

  LocalSale sale;
  vek_core::print::PrinterSettings settings;
  {
    auto conn = live->db->lock();
    auto found = vek_core::till::sale(*conn, business_id, *client_ref);
    if (!found) return std::unexpected(found.error().text());
    if (!*found) return std::unexpected(std::string("That sale isn't on this till."));
    sale = std::move(**found);
    auto stored = vek_core::db::get_meta(*conn, vek_core::print::PRINTER_SETTINGS_KEY);
    if (!stored) return std::unexpected(stored.error().text());
    settings = vek_core::print::printer_settings_or_default(*stored);
  }
  live->db.reset();  // the session's connection is not needed from here on

  const std::string number = sale.receipt_no.value_or(sale.provisional_no);
  if (!settings.target) {
    PreviewRequest request;
    request.html = filing_core::render_sale_receipt_html(sale, business_name, *printed_at,
                                                         settings.header, settings.footer);
    request.title = "Receipt " + number;
    request.suggested_name = "Receipt-" + number + ".html";
    request.activity = "receipts";
    request.route = "/till";
    request.width = 500;
    request.height = 760;
    auto job = open_print_window_internal(app, request);
    if (!job) return std::unexpected(job.error());
    return null_result();
  }

  documents::Receipt receipt;
  receipt.receipt_no = number;
  receipt.printed_at = *printed_at;
  receipt.customer_name = sale.customer_name;
  receipt.currency = sale.currency;
  receipt.lines = receipt_lines_from_sale(sale.lines, sale.currency);
  receipt.total_minor = sale.total_minor;
  receipt.fiscal = fiscal_from_sale(sale.fiscal);
  receipt.rounding_minor = sale.rounding_minor;

  documents::Template tmpl{settings.header, settings.footer};
  if (sale.money_location_label.starts_with("On account")) {
    tmpl.footer = "NOT PAID - ON ACCOUNT. " + settings.footer.value_or("");
  }
  const bool kick = open_drawer->value_or(settings.kick_drawer);
  Bytes bytes = documents::build_receipt(receipt, tmpl, std::nullopt, settings.paper, kick);
  auto outcome = send(app, std::move(*settings.target), std::move(bytes));
  if (!outcome) return std::unexpected(outcome.error());
  return null_result();
}

CommandResult print_shift_report(AppHandle& app, const Args& args) {
  auto value = args.value("report");
  if (!value) return std::unexpected(value.error());
  auto report = documents::read_shift_report(*value);
  if (!report) return std::unexpected(args.invalid("report", report.error()));
  std::optional<Target> target;
  if (auto t = args.opt_value("target")) {
    auto read = transport::read_target(*t);
    if (!read) return std::unexpected(args.invalid("target", read.error()));
    target = std::move(*read);
  }
  escpos::Paper paper = escpos::Paper::Mm58;
  if (auto p = args.opt_value("paper")) {
    auto read = escpos::read_paper(*p);
    if (!read) return std::unexpected(args.invalid("paper", read.error()));
    paper = *read;
  }

  const std::string html = filing_core::render_shift_report_html(*report);
  const std::string title = fmt::format("{} Report \u00b7 {}", ascii_case(report->kind, true), report->printed_at);
  const std::string now = vek_core::now_utc();
  const std::string date = now.size() >= 10 ? now.substr(0, 10) : std::string("today");
  const std::string name = fmt::format("{}-report-{}.html", ascii_case(report->kind, false), date);

  // The copy is filed (or has failed) before anything is shown or printed;
  // its outcome never changes the command's.
  if (const AppStatePtr st = app.state()) {
    (void)app.runtime().run_blocking([&] {
      const filing_core::FilingSettings settings = filing::read_settings(*st);
      if (settings.auto_save && settings.save_shift_reports) {
        (void)filing::save_and_record(
            app, *st,
            {.bytes = html, .suggested_name = name, .default_ext = "html", .activity = "shifts", .route = "/till",
             .title = title});
      }
    });
  }

  if (!target) {
    PreviewRequest request;
    request.html = html;
    request.title = title;
    request.suggested_name = name;
    request.activity = "shifts";
    request.route = "/till";
    request.width = 520;
    request.height = 780;
    request.allow_save = false;
    auto job = open_print_window_internal(app, request);
    if (!job) return std::unexpected(job.error());
    return null_result();
  }
  auto outcome = send(app, std::move(*target), documents::build_shift_report(*report, paper));
  if (!outcome) return std::unexpected(outcome.error());
  return null_result();
}

}  // namespace detail
}  // namespace vek_desktop_lib::print
