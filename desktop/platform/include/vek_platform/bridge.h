#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vek_platform/invoke.h"

// The page side of the bridge and the texts that cross it. Pure functions, so
// the protocol is tested without a webview.
namespace vek_platform::bridge {

// The script injected at document start into every page of a window. It defines
// `window[object]` (frozen, not writable) with the window's `label`,
// `invoke(cmd, args)` -> Promise (resolves with the JSON result, rejects with
// the text), `listen(event, fn)` / `once` -> Promise of an unlisten function,
// `emit(event, payload)` and `emitTo(label, event, payload)`. Calls go to the
// message handler `handler`.
std::string script(std::string_view object, std::string_view handler, std::string_view label);

// One call as the page posts it: {"cmd": text, "args": any JSON}.
struct Message {
  std::string cmd;
  nlohmann::json args;
};

// Reads a posted message; the error says what was wrong with it.
std::expected<Message, std::string> parse_message(std::string_view text);

// The text the page's promise receives: {"ok":true,"value":…} or {"ok":false,"error":"…"}.
std::string reply_text(const Reply& reply);

// True when `uri` is a page of the application's own origin `scheme`://`host`.
bool is_app_origin(std::string_view uri, std::string_view scheme, std::string_view host);

// The script that hands one event to the page's listeners.
std::string event_script(std::string_view object, std::string_view event, const nlohmann::ordered_json& payload);

}  // namespace vek_platform::bridge
