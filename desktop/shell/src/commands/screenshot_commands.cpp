// The screenshot commands: the page captures and files its pictures itself;
// the native side checks the arguments and writes the tour's summary.
#include <fmt/core.h>

#include "filing_io.h"
#include "vek_desktop_lib/commands/screenshot_commands.h"
#include "vek_desktop_lib/screenshot.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::commands {
namespace {

constexpr std::string_view kSummaryFile = "screenshot-tour-done.json";

CommandResult capture_workspace_screenshot(AppHandle&, const Args& args) {
  // The page captures and files the image itself; only the arguments' types count here.
  for (const char* key : {"suggestedName", "route", "title", "copyDir"}) {
    if (auto v = args.opt_text(key); !v) return std::unexpected(v.error());
  }
  if (auto quiet = args.opt_bool("quiet"); !quiet) return std::unexpected(quiet.error());
  return null_result();
}

CommandResult finish_screenshot_tour(AppHandle& app, const Args& args) {
  auto value = args.value("summary");
  if (!value) return std::unexpected(value.error());
  auto summary = screenshot::read_tour_summary(*value);
  if (!summary) return std::unexpected(args.invalid("summary", summary.error()));
  AppStatePtr state = app.state();
  if (!state) return std::unexpected(std::string("internal error: the application state is not ready"));
  auto written = filing::io::replace_file(state->data_dir() / kSummaryFile, screenshot::tour_summary_text(*summary));
  if (!written) return std::unexpected(fmt::format("Couldn't write tour summary: {}", written.error()));
  return null_result();
}

}  // namespace

void register_screenshot_commands(CommandTable& table) {
  table.add("capture_workspace_screenshot", capture_workspace_screenshot);
  table.add("finish_screenshot_tour", finish_screenshot_tour);
}

}  // namespace vek_desktop_lib::commands
