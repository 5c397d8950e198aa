#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vek_core/filing.h"
#include "vek_core/json.h"
#include "vek_core/print/documents.h"
#include "vek_core/print/escpos.h"
#include "vek_core/print/transport.h"
#include "vek_core/till_records.h"
#include "vek_desktop_lib/app_handle.h"
#include "vek_desktop_lib/dispatcher.h"

// The desktop side of printing: delivering ESC/POS jobs, the receipt of a
// recorded sale and the print-preview window. The commands are in commands/.
namespace vek_desktop_lib::print {

using vek_core::print::escpos::Bytes;
using vek_core::print::transport::Target;

// One page shown in the print-preview window ("print"). The application state
// keeps the newest job; the page reads it with `get_print_job` or "print:job".
struct PrintPreviewJob {
  uint64_t id = 0;
  std::string title;
  std::string html;
  bool preparing = false;
  bool trigger_print = false;
  std::optional<vek_core::filing::SavedEntry> saved;  // the filed copy
};

// {"id", "title", "html", "preparing", "trigger_print", "saved"} in that order.
vek_core::json::OrderedJson to_json(const PrintPreviewJob& job);

// Bounds each printer connect and blocked network write.
inline constexpr std::chrono::milliseconds kSendTimeout{6000};

// The one road of the desktop's ESC/POS jobs to a printer: delivers the bytes
// on a blocking worker and waits. The error is the transport's text, or
// "print job crashed: {}" when the worker failed. Call from a task.
std::expected<void, std::string> send(AppHandle& app, Target target, Bytes bytes);

// A page for the print-preview window and how it is shown and filed.
struct PreviewRequest {
  std::string html;
  std::optional<std::string> title;           // blank counts as absent
  std::optional<std::string> suggested_name;  // blank counts as absent
  std::optional<std::string> activity;
  std::optional<std::string> route;
  std::optional<double> width;   // 920 when absent; used only for a new window
  std::optional<double> height;  // 920 when absent
  bool trigger_print = true;
  bool preparing = false;
  bool allow_save = true;  // the page may be filed here when the settings say so
};

// Files the page when allowed and the filing settings say so (failures leave
// `saved` null), stores the job as the newest, then shows it: an open "print"
// window is retitled, shown, focused and sent "print:job"; otherwise a new one
// is created. "Couldn't open print window: {}" when that fails (the job stays
// stored). Call from a task; window requests go through the main loop.
std::expected<PrintPreviewJob, std::string> open_print_window_internal(AppHandle& app, const PreviewRequest& request);

// The job title: `title` trimmed when not blank, else the text of the page's
// first <title> element (trimmed, five entities decoded), else "Print preview".
std::string resolve_title(const std::optional<std::string>& title, std::string_view html);

// The receipt lines of a till sale: notes and changed prices in the name, a
// measured quantity ("1.5 kg") for lines sold in a unit of 2 or more steps.
std::vector<vek_core::print::documents::ReceiptLine> receipt_lines_from_sale(
    const std::vector<vek_core::till::SaleLine>& lines, std::string_view currency);

// The EFRIS block of a sale's stored fiscal value (none for JSON null): each
// member kept only when it is a string; "qr_code" becomes `qr`.
std::optional<vek_core::print::documents::Fiscal> fiscal_from_sale(const vek_core::json::Json& fiscal);

}  // namespace vek_desktop_lib::print
