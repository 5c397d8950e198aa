#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vek_desktop_lib/dispatcher.h"

// The session and business commands: show, start, end and change the signed-in
// session, and hand the web pages the token and address they call the server with.
namespace vek_desktop_lib::commands {

// The address `sign_in` was given: white space trimmed at both ends, then every
// trailing "/"; none when nothing is left (or nothing was given).
std::optional<std::string> given_server_url(const std::optional<std::string>& server_url);

// Adds `session`, `sign_in`, `sign_out`, `businesses`, `switch_business` and
// `web_session`. None needs an active business.
void register_session_commands(CommandTable& table);

}  // namespace vek_desktop_lib::commands
