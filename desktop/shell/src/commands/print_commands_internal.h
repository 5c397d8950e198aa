#pragma once

#include "vek_desktop_lib/dispatcher.h"

// Handlers of the printing commands that live in their own files.
namespace vek_desktop_lib::print::detail {

CommandResult print_sale(AppHandle& app, const Args& args);
CommandResult print_shift_report(AppHandle& app, const Args& args);

}  // namespace vek_desktop_lib::print::detail
