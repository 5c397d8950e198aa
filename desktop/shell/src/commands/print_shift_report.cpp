// `print_shift_report`: the report filed when the filing settings ask for it,
// then printed on the given printer or shown in the print-preview window.
#include <fmt/core.h>

#include "print_commands_internal.h"
#include "vek_core/core.h"
#include "vek_core/filing.h"
#include "vek_desktop_lib/filing.h"
#include "vek_desktop_lib/print.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::commands {
namespace {

namespace documents = vek_core::print::documents;
namespace escpos = vek_core::print::escpos;
namespace transport = vek_core::print::transport;
namespace filing_core = vek_core::filing;

// Works on single bytes and shifts only the letters a to z or A to Z, so digits, punctuation and
// the bytes of multi-byte UTF-8 characters pass through unchanged, whatever the locale.
std::string ascii_case(std::string text, bool upper) {
  for (char& c : text) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

// Validates all three arguments before it renders, files or prints, so a malformed one leaves
// nothing behind.
CommandResult print_shift_report_command(AppHandle& app, const Args& args) {
  auto value = args.value("report");
  if (!value) return std::unexpected(value.error());
  auto report = documents::read_shift_report(*value);
  if (!report) return std::unexpected(args.invalid("report", report.error()));
  std::optional<print::Target> target;
  // An absent target selects the preview further down; a target that is present but unreadable is
  // an error and does not fall back to the preview.
  if (auto t = args.opt_value("target")) {
    auto read = transport::read_target(*t);
    if (!read) return std::unexpected(args.invalid("target", read.error()));
    target = std::move(*read);
  }
  // The paper width matters only when printing, yet an unreadable one is refused for a preview
  // too.
  escpos::Paper paper = escpos::Paper::Mm58;
  if (auto p = args.opt_value("paper")) {
    auto read = escpos::read_paper(*p);
    if (!read) return std::unexpected(args.invalid("paper", read.error()));
    paper = *read;
  }

  // Rendered once, so the filed copy and the preview show the same HTML.
  const std::string html = filing_core::render_shift_report_html(*report);
  const std::string title = fmt::format("{} Report \u00b7 {}", ascii_case(report->kind, true), report->printed_at);
  const std::string now = vek_core::now_utc();
  // Takes the leading ten characters, the date part of an ISO timestamp. A shorter string gives
  // "today", so kind "Z" would be named "z-report-today.html". The name follows the current UTC
  // time, while the title carries the report's own printed_at.
  const std::string date = now.size() >= 10 ? now.substr(0, 10) : std::string("today");
  const std::string name = fmt::format("{}-report-{}.html", ascii_case(report->kind, false), date);

  // The copy is filed (or has failed) before anything is shown or printed;
  // its outcome never changes the command's.
  if (const AppStatePtr st = app.state()) {
    (void)app.runtime().run_blocking([&] {
      const filing_core::FilingSettings settings = filing::read_settings(*st);
      // Both switches must be on: automatic saving in general and shift reports in particular.
      if (settings.auto_save && settings.save_shift_reports) {
        (void)filing::save_and_record(
            app, *st,
            {.bytes = html, .suggested_name = name, .default_ext = "html", .activity = "shifts", .route = "/till",
             .title = title});
      }
    });
  }

  if (!target) {
    print::PreviewRequest request;
    request.html = html;
    request.title = title;
    request.suggested_name = name;
    request.activity = "shifts";
    request.route = "/till";
    request.width = 520;
    request.height = 780;
    request.allow_save = false;
    auto job = print::open_print_window_internal(app, request);
    if (!job) return std::unexpected(job.error());
    return null_result();
  }
  // The printer gets bytes built from the report itself, not from the HTML above.
  auto outcome = print::send(app, std::move(*target), documents::build_shift_report(*report, paper));
  if (!outcome) return std::unexpected(outcome.error());
  return null_result();
}

}  // namespace vek_desktop_lib::commands
