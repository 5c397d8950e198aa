#pragma once

#include "vek_desktop_lib/dispatcher.h"

namespace vek_desktop_lib::commands {

// Adds the six filing commands: `filing_status`, `filing_ensure_folders`,
// `filing_save_settings`, `filing_save_document`, `filing_write_explicit` and
// `filing_open_path`. Each works on a blocking worker.
void register_filing_commands(CommandTable& table);

}  // namespace vek_desktop_lib::commands
