#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vek_desktop_lib/dispatcher.h"

// The till page's commands: the catalog lists, cash rounding, sales, pending
// money, held tickets, charging a ticket and returning a sale.
namespace vek_desktop_lib::commands {

// The stored cash-rounding step: an optional "+" or "-" and ASCII digits only,
// within int64; anything else (none included) is 0.
int64_t parse_cash_rounding(const std::optional<std::string>& stored);

// `recent_sales`'s limit: none is 200, otherwise bounded to 1..2000.
int64_t recent_sales_limit(std::optional<int64_t> limit);

// One path segment with every byte outside [A-Za-z0-9-_.~] percent-encoded, and
// "." / ".." encoded too, so a server-given id can only ever name one segment.
std::string path_segment(std::string_view text);

// Adds `products`, `customers`, `money_locations`, `cash_rounding`, `sale`,
// `recent_sales`, `pending_money`, `holds`, `hold_save`, `hold_take`, `charge`
// and `sale_return`. Each works on a blocking worker; the dispatcher performs
// their after-effects.
void register_till_commands(CommandTable& table);

}  // namespace vek_desktop_lib::commands
