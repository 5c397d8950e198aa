// The printing commands that print from the caller's records, list printers and
// drive the print-preview window.
#include <fmt/core.h>

#include "print_commands_internal.h"
#include "vek_core/print/raster.h"
#include "vek_desktop_lib/commands/print_commands.h"
#include "vek_desktop_lib/print.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::commands {
namespace {

using print::Bytes;
using print::PreviewRequest;
using print::send;
using print::Target;
namespace documents = vek_core::print::documents;
namespace escpos = vek_core::print::escpos;
namespace transport = vek_core::print::transport;
using escpos::Paper;

// The receipt logo is printed 384 dots wide (48 bytes a row).
constexpr uint32_t kLogoWidth = 384;

// A required record argument read by its own reader.
template <class T, class Read>
std::expected<T, std::string> record_arg(const Args& args, std::string_view key, Read read) {
  // Two failures are kept apart: a missing argument gives the error of `args.value`, while a value
  // the reader rejects is reported as invalid under its key.
  auto value = args.value(key);
  if (!value) return std::unexpected(value.error());
  auto record = read(*value);
  if (!record) return std::unexpected(args.invalid(key, record.error()));
  return std::move(*record);
}

// An optional record argument: none when absent or null.
template <class T, class Read>
std::expected<std::optional<T>, std::string> opt_record_arg(const Args& args, std::string_view key, Read read) {
  // Absence is a success holding an empty optional, so callers test in two steps: `!tmpl` means
  // the argument was bad, and `value_or` then covers one that was left out. A present but
  // malformed record is an error and does not fall back to the default.
  auto value = args.opt_value(key);
  if (!value) return std::optional<T>();
  auto record = read(*value);
  if (!record) return std::unexpected(args.invalid(key, record.error()));
  return std::optional<T>(std::move(*record));
}

// Turns the outcome of `send` into a command answer: null on success, otherwise the error text
// unchanged.
CommandResult sent(std::expected<void, std::string> outcome) {
  if (!outcome) return std::unexpected(outcome.error());
  return null_result();
}

// The arguments are read before anything is built or sent, so a malformed one returns its error
// with nothing sent to the printer.
CommandResult print_receipt(AppHandle& app, const Args& args) {
  auto receipt = record_arg<documents::Receipt>(args, "receipt", documents::read_receipt);
  if (!receipt) return std::unexpected(receipt.error());
  auto target = record_arg<Target>(args, "target", transport::read_target);
  if (!target) return std::unexpected(target.error());
  auto tmpl = opt_record_arg<documents::Template>(args, "template", documents::read_template);
  if (!tmpl) return std::unexpected(tmpl.error());
  auto options = opt_record_arg<documents::JobOptions>(args, "options", documents::read_job_options);
  if (!options) return std::unexpected(options.error());
  auto png = args.opt_bytes("logoPng");
  if (!png) return std::unexpected(png.error());

  // A logo that does not decode is left off; the receipt still prints.
  std::optional<vek_core::print::raster::Raster> logo;
  // `*png` tests whether a logo was given; a failed read of the argument has already returned
  // above. So a missing logo and an undecodable one both leave `logo` empty.
  if (*png) {
    if (auto raster = vek_core::print::raster::Raster::from_png(**png, kLogoWidth)) logo = std::move(*raster);
  }
  // Without options, the paper and the drawer kick come from the defaults of `JobOptions`, not
  // from a choice made here. A missing template is likewise a default-constructed one.
  const documents::JobOptions opts = options->value_or(documents::JobOptions{});
  Bytes bytes = documents::build_receipt(*receipt, tmpl->value_or(documents::Template{}), logo, opts.paper,
                                         opts.kick_drawer);
  return sent(send(app, std::move(*target), std::move(bytes)));
}

CommandResult print_docket(AppHandle& app, const Args& args) {
  auto docket = record_arg<documents::Docket>(args, "docket", documents::read_docket);
  if (!docket) return std::unexpected(docket.error());
  auto target = record_arg<Target>(args, "target", transport::read_target);
  if (!target) return std::unexpected(target.error());
  auto paper = opt_record_arg<Paper>(args, "paper", escpos::read_paper);
  if (!paper) return std::unexpected(paper.error());
  // A docket without `paper` is laid out for `Mm58`, as is the test page. A receipt takes its
  // paper from the job options instead.
  Bytes bytes = documents::build_docket(*docket, paper->value_or(Paper::Mm58));
  return sent(send(app, std::move(*target), std::move(bytes)));
}

// The label and the printed time are required and come from the caller, so the page shows the time
// it was handed and no clock is read here.
CommandResult print_test_page(AppHandle& app, const Args& args) {
  auto target = record_arg<Target>(args, "target", transport::read_target);
  if (!target) return std::unexpected(target.error());
  auto label = args.text("label");
  if (!label) return std::unexpected(label.error());
  auto printed_at = args.text("printedAt");
  if (!printed_at) return std::unexpected(printed_at.error());
  auto paper = opt_record_arg<Paper>(args, "paper", escpos::read_paper);
  if (!paper) return std::unexpected(paper.error());
  auto kick = args.opt_bool("kickDrawer");
  if (!kick) return std::unexpected(kick.error());
  // The drawer is kicked only when asked for: `kickDrawer` left out counts as false.
  Bytes bytes = documents::build_test_page(paper->value_or(Paper::Mm58), *label, *printed_at, kick->value_or(false));
  return sent(send(app, std::move(*target), std::move(bytes)));
}

// Goes through the same `send` as the printed documents, so it needs a target just as they do.
CommandResult open_drawer(AppHandle& app, const Args& args) {
  auto target = record_arg<Target>(args, "target", transport::read_target);
  if (!target) return std::unexpected(target.error());
  // The pulses alone: no initialisation before, no feed or cut after.
  Bytes bytes(escpos::DRAWER_KICK.begin(), escpos::DRAWER_KICK.end());
  return sent(send(app, std::move(*target), std::move(bytes)));
}

CommandResult list_printers(AppHandle& app, const Args&) {
  std::vector<std::string> queues;
  // `queues` is captured by reference and read right after, which relies on `run_blocking`
  // returning only once the worker is done.
  auto ran = app.runtime().run_blocking([&queues] { queues = transport::list_cups_queues(); });
  OrderedJson out = OrderedJson::array();
  // A worker that failed answers an empty array, the same as a computer with no queues, so a
  // caller cannot tell the two apart.
  if (!ran) return out;
  for (const std::string& q : queues) out.push_back(q);
  return out;
}

// Only `html` is required. The optional arguments are read and tested before the window is opened,
// so a bad one leaves no window behind.
CommandResult open_print_preview(AppHandle& app, const Args& args) {
  PreviewRequest request;
  auto html = args.text("html");
  if (!html) return std::unexpected(html.error());
  request.html = std::move(*html);
  auto title = args.opt_text("title");
  if (!title) return std::unexpected(title.error());
  auto name = args.opt_text("suggestedName");
  if (!name) return std::unexpected(name.error());
  auto activity = args.opt_text("activity");
  if (!activity) return std::unexpected(activity.error());
  auto route = args.opt_text("route");
  if (!route) return std::unexpected(route.error());
  auto width = args.opt_number("width");
  if (!width) return std::unexpected(width.error());
  auto height = args.opt_number("height");
  if (!height) return std::unexpected(height.error());
  auto trigger = args.opt_bool("triggerPrint");
  if (!trigger) return std::unexpected(trigger.error());
  auto preparing = args.opt_bool("preparing");
  if (!preparing) return std::unexpected(preparing.error());
  request.title = std::move(*title);
  request.suggested_name = std::move(*name);
  request.activity = std::move(*activity);
  request.route = std::move(*route);
  // Width and height stay unset when not given; no default size is chosen here.
  request.width = *width;
  request.height = *height;
  // A call with `html` alone therefore has `trigger_print` true and `preparing` false. A caller
  // that wants the preview without the print request must send `triggerPrint` as false.
  request.trigger_print = trigger->value_or(true);
  request.preparing = preparing->value_or(false);
  // Fixed by this command; there is no argument with which a caller could turn it off.
  request.allow_save = true;
  auto job = print::open_print_window_internal(app, request);
  if (!job) return std::unexpected(job.error());
  return print::to_json(*job);
}

// Null stands for two cases, a state that is not registered yet and no print job held. Neither is
// reported as an error.
CommandResult get_print_job(AppHandle& app, const Args&) {
  const AppStatePtr st = app.state();
  if (!st) return null_result();
  auto job = st->print_job();
  if (!job) return null_result();
  return print::to_json(*job);
}

// Opens the system print dialog for a window that is already open; without a label that is the
// window named "print".
CommandResult print_webview(AppHandle& app, const Args& args) {
  auto label = args.opt_text("label");
  if (!label) return std::unexpected(label.error());
  const std::string window = label->value_or("print");
  // Tested first, so a closed or misspelt window gets a message with its name and not a failure of
  // the dialog.
  if (!app.has_window(window)) return std::unexpected(fmt::format("Window '{}' isn't open.", window));
  auto shown = app.print_dialog(window);
  if (!shown) return std::unexpected(fmt::format("Couldn't open the system print dialog: {}", shown.error()));
  // Null says only that opening the dialog gave no error; it tells nothing about whether a page
  // was printed.
  return null_result();
}

}  // namespace

// The sale and shift report commands are added here too, so one call puts the printing commands in
// the table together.
void register_print_commands(CommandTable& table) {
  table.add("print_receipt", print_receipt);
  table.add("print_docket", print_docket);
  table.add("print_test_page", print_test_page);
  table.add("open_drawer", open_drawer);
  table.add("list_printers", list_printers);
  table.add("open_print_preview", open_print_preview);
  table.add("get_print_job", get_print_job);
  table.add("print_webview", print_webview);
  table.add("print_sale", print_sale_command);
  table.add("print_shift_report", print_shift_report_command);
}

}  // namespace vek_desktop_lib::commands
