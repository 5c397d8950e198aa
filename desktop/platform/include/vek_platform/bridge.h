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
// the text; settled by `answer_script`), `listen(event, fn)` / `once` -> Promise of an unlisten function,
// `emit(event, payload)` and `emitTo(label, event, payload)`. Calls go to the
// message handler `handler`.
std::string script(std::string_view object, std::string_view handler, std::string_view label);

// One call as the page posts it: {"id": text, "cmd": text, "args": any JSON}.
// The id is the page's own; its answer goes back under it.
struct Message {
  std::string id;
  std::string cmd;
  nlohmann::json args;
};

// A message that is not a call: why, and the id to answer under ("" when it has none).
struct Refusal {
  std::string id;
  std::string reason;
};

// Reads a posted message.
std::expected<Message, Refusal> parse_message(std::string_view text);

// The answer as the page's call receives it: {"ok":true,"value":…} or {"ok":false,"error":"…"}.
std::string reply_text(const Reply& reply);

// The script that settles the page's call `id` with its answer, given as
// `reply_text` wrote it. Answers go back as scripts, like events, so the native
// side never makes JavaScript values.
std::string answer_script(std::string_view object, std::string_view id, std::string_view reply_text);

// True when `uri` is a page of the application's own origin `scheme`://`host`.
bool is_app_origin(std::string_view uri, std::string_view scheme, std::string_view host);

// The script that hands one event to the page's listeners.
std::string event_script(std::string_view object, std::string_view event, const nlohmann::ordered_json& payload);

}  // namespace vek_platform::bridge
