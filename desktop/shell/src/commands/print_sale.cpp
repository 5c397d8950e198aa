// `print_sale`: a recorded till sale on the receipt printer when one is set,
// else in the print-preview window.
#include "print_commands_internal.h"
#include "vek_core/db.h"
#include "vek_core/filing.h"
#include "vek_core/print/printer_settings.h"
#include "vek_core/till.h"
#include "vek_desktop_lib/print.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::commands {
namespace {

namespace documents = vek_core::print::documents;
namespace filing_core = vek_core::filing;
using print::Bytes;
using print::PreviewRequest;
using vek_core::till::LocalSale;

}  // namespace

// Reads the sale and the printer settings under one short database lock, then takes one of two
// ways. Without a stored target it opens an HTML preview; with one it builds the receipt's bytes
// and sends them. All arguments are checked before the session is looked at, and a success on
// either way answers null.
CommandResult print_sale_command(AppHandle& app, const Args& args) {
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
    // The result has two layers: the outer error is a failed database read, while an empty inner
    // value means the business has no sale under this reference.
    auto found = vek_core::till::sale(*conn, business_id, *client_ref);
    if (!found) return std::unexpected(found.error().text());
    if (!*found) return std::unexpected(std::string("That sale isn't on this till."));
    sale = std::move(**found);
    auto stored = vek_core::db::get_meta(*conn, vek_core::print::PRINTER_SETTINGS_KEY);
    if (!stored) return std::unexpected(stored.error().text());
    // Takes the optional record as it is, so a till with no stored settings still gets a usable
    // value here.
    settings = vek_core::print::printer_settings_or_default(*stored);
  }
  live->db.reset();  // the session's connection is not needed from here on

  // A sale without a receipt number yet goes by its provisional one, in the titles and on paper
  // alike.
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
    auto job = print::open_print_window_internal(app, request);
    if (!job) return std::unexpected(job.error());
    return null_result();
  }

  documents::Receipt receipt;
  receipt.receipt_no = number;
  receipt.printed_at = *printed_at;
  receipt.customer_name = sale.customer_name;
  receipt.currency = sale.currency;
  receipt.lines = print::receipt_lines_from_sale(sale.lines, sale.currency);
  receipt.total_minor = sale.total_minor;
  receipt.fiscal = print::fiscal_from_sale(sale.fiscal);
  receipt.rounding_minor = sale.rounding_minor;

  documents::Template tmpl{settings.header, settings.footer};
  // The match is on the start of the label and is case-sensitive. With the footer "Thank you" the
  // slip ends "NOT PAID - ON ACCOUNT. Thank you"; with no footer the notice stands alone.
  if (sale.money_location_label.starts_with("On account")) {
    tmpl.footer = "NOT PAID - ON ACCOUNT. " + settings.footer.value_or("");
  }
  // An explicit openDrawer wins, false included: false with kick_drawer on gives no kick. Only an
  // absent argument falls back to the setting.
  const bool kick = open_drawer->value_or(settings.kick_drawer);
  Bytes bytes = documents::build_receipt(receipt, tmpl, std::nullopt, settings.paper, kick);
  auto outcome = print::send(app, std::move(*settings.target), std::move(bytes));
  if (!outcome) return std::unexpected(outcome.error());
  return null_result();
}

}  // namespace vek_desktop_lib::commands
