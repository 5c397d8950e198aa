#pragma once

#include "vek_desktop_lib/dispatcher.h"

namespace vek_desktop_lib::commands {

// Adds the ten printing commands: `print_receipt`, `print_docket`,
// `print_test_page`, `open_drawer`, `list_printers`, `open_print_preview`,
// `get_print_job`, `print_webview`, `print_sale` and `print_shift_report`.
void register_print_commands(CommandTable& table);

}  // namespace vek_desktop_lib::commands
