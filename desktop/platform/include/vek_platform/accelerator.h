#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace vek_platform {

// Turns an accelerator text such as "CommandOrControl+Shift+Space" into GTK's
// form ("<Primary><Shift>space"). Modifiers are case-insensitive; the error
// names the part that was not understood.
std::expected<std::string, std::string> gtk_accelerator(std::string_view text);

}  // namespace vek_platform
