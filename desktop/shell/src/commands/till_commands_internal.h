#pragma once

#include <string>
#include <string_view>

#include "vek_core/till_records.h"
#include "vek_desktop_lib/dispatcher.h"

// Pieces the till command files share.
namespace vek_desktop_lib::commands {

// `charge`: the sale in one transaction, then its receipt filed when the
// filing settings ask for it; filing failures never fail the charge.
CommandResult charge_command(AppHandle& app, const Args& args);

// `sale_return`: the server takes the return first, then the sale is marked.
CommandResult sale_return_command(AppHandle& app, const Args& args);

}  // namespace vek_desktop_lib::commands
