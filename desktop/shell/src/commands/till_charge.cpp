// `charge`: ring the ticket up, then file its receipt as the filing settings say.
#include <fmt/format.h>

#include "till_commands_internal.h"
#include "vek_core/core.h"
#include "vek_core/db.h"
#include "vek_core/filing.h"
#include "vek_core/print/printer_settings.h"
#include "vek_core/till.h"
#include "vek_desktop_lib/filing.h"

namespace vek_desktop_lib::commands {

namespace {

using vek_core::till::LocalSale;

struct PrinterTexts {
  std::optional<std::string> header;
  std::optional<std::string> footer;
};

// Header and footer of the stored printer settings; a record that does not
// read as a whole gives neither.
PrinterTexts printer_texts(vek_core::db::Connection& conn) {
  auto stored = vek_core::db::get_meta(conn, vek_core::print::PRINTER_SETTINGS_KEY);
  if (!stored || !*stored) return {};
  auto settings = vek_core::print::parse_printer_settings(**stored);
  if (!settings) return {};
  return {settings->header, settings->footer};
}

// Files the receipt quietly when automatic filing of till receipts is on; the
// outcome is dropped: the sale is stored whatever happens here.
void file_receipt(AppHandle& app, const LocalSale& sale, const std::string& business_name,
                  const PrinterTexts& texts) {
  auto state = app.state();
  if (!state) return;
  auto settings = filing::read_settings(*state);
  if (!settings.auto_save || !settings.save_till_receipts) return;
  const std::string& number = sale.receipt_no ? *sale.receipt_no : sale.provisional_no;
  std::string html = vek_core::filing::render_sale_receipt_html(sale, business_name, sale.created_at,
                                                                texts.header, texts.footer);
  const std::string name = fmt::format("Receipt-{}.html", number);
  (void)filing::save_and_record(app, *state,
                                {.bytes = html,
                                 .suggested_name = name,
                                 .default_ext = "html",
                                 .activity = "receipts",
                                 .route = "/till",
                                 .title = fmt::format("Receipt {}", number),
                                 .quiet = true});
}

}  // namespace

CommandResult charge_command(AppHandle& app, const Args& args) {
  auto raw = args.value("request");
  if (!raw) return std::unexpected(raw.error());
  auto request = vek_core::till::read_charge_request(*raw);
  if (!request) return std::unexpected(args.invalid("request", request.error()));

  return blocking(app, [request = std::move(*request)](AppHandle& a) -> CommandResult {
    auto live = require_session(a);
    if (!live) return std::unexpected(live.error());
    auto business = require_business(*live);
    if (!business) return std::unexpected(business.error());

    LocalSale sale;
    PrinterTexts texts;
    // One lock scope: the time, the sale's transaction and the printer read.
    // Filing takes the lock itself, so it must be free before that.
    auto stored = with_db(*live, [&](vek_core::db::Connection& conn) -> CommandResult {
      std::string now = vek_core::now_utc();
      auto charged = vek_core::till::charge(conn, business->id, request, now);
      if (!charged) return std::unexpected(charged.error().text());
      sale = std::move(*charged);
      texts = printer_texts(conn);
      return null_result();
    });
    if (!stored) return stored;
    // The sale took its lines' products off stock: only those rows changed.
    if (auto state = a.state()) {
      std::vector<std::string> sold;
      for (const auto& line : request.lines) sold.push_back(line.product_id);
      state->catalog_versions().bump_rows(std::move(sold));
    }

    file_receipt(a, sale, business->name, texts);
    return to_json(sale);
  });
}

}  // namespace vek_desktop_lib::commands
