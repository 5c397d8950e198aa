#pragma once

#include <expected>
#include <string>

#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::filing {

// The work of `filing_open_path`: trims the path, refuses it outside the
// allowed places, makes a missing extension-less folder, then opens (or, for a
// file with `reveal`, shows) it. The error is the text the user reads.
std::expected<void, std::string> open_path(const state::AppState& state, const std::string& path, bool reveal);

}  // namespace vek_desktop_lib::filing
