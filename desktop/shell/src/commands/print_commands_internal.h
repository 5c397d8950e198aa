#pragma once

#include "vek_desktop_lib/dispatcher.h"

// Handlers of the printing commands that live in their own files.
namespace vek_desktop_lib::commands {

// `print_sale` (print_sale.cpp): a recorded till sale on the receipt printer, else in the preview window.
CommandResult print_sale_command(AppHandle& app, const Args& args);

// `print_shift_report` (print_shift_report.cpp): the report filed when the settings ask, then printed or previewed.
CommandResult print_shift_report_command(AppHandle& app, const Args& args);

}  // namespace vek_desktop_lib::commands
