// The one road of the desktop's ESC/POS jobs to a printer.
#include "vek_desktop_lib/print.h"

#include <fmt/core.h>

namespace vek_desktop_lib::print {

namespace transport = vek_core::print::transport;

std::expected<void, std::string> send(AppHandle& app, Target target, Bytes bytes) {
  std::expected<void, transport::PrintError> outcome;
  auto ran = app.runtime().run_blocking(
      [&outcome, &target, &bytes] { outcome = transport::send(target, bytes, kSendTimeout); });
  if (!ran) return std::unexpected(fmt::format("print job crashed: {}", ran.error()));
  if (!outcome) return std::unexpected(outcome.error().text);
  return {};
}

}  // namespace vek_desktop_lib::print
