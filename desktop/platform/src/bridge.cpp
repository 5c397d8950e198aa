/*
 * Carries calls and events between a web page and native code as JSON text. script() builds the
 * JavaScript installed in a page; its invoke posts {id, cmd, args}, which parse_message() turns
 * into a Message, or into a Refusal with the id when one was readable. The answer goes back as
 * reply_text() wrapped by answer_script(), and events go out through event_script(). Both look the
 * object up on window by name, so they need the same object name that script() was given.
 */
#include "vek_platform/bridge.h"

#include <optional>
#include <set>
#include <vector>

#include <fmt/core.h>

namespace vek_platform::bridge {

namespace {

// A JSON text is also a safe JavaScript literal once U+2028/9 are escaped,
// which ensure_ascii does.
std::string js_literal(const nlohmann::ordered_json& value) {
  // Indent -1 keeps the text on one line. The replace handler puts U+FFFD in place of invalid
  // UTF-8, where the default strict handler would throw.
  return value.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

// The upper-case placeholders stand without quotes because script() puts whole quoted literals
// there. _answer removes the id from waiting before settling the promise, so a repeated or unknown
// id does nothing. Only the first handler for an event sends event:listen, and only the removal of
// the last sends event:unlisten. _dispatch walks a copy of the set, so a handler may unlisten
// while it runs.
constexpr const char* kScript = R"JS((() => {
  const name = __OBJECT__;
  if (Object.prototype.hasOwnProperty.call(window, name)) return;
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[__HANDLER__];
  const handlers = new Map();
  const text = (e) => (typeof e === "string" ? e : String((e && e.message) || e));
  // Calls waiting for their answer, by id. The page's own mark in each id keeps
  // an answer to a page that has since reloaded away from this one.
  const waiting = new Map();
  const page = Date.now().toString(36) + Math.random().toString(36).slice(2);
  let calls = 0;
  const call = (cmd, args) => {
    if (!channel) return Promise.reject("the native bridge is not available");
    const id = page + "-" + ++calls;
    let message;
    try {
      message = JSON.stringify({ id, cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (e) {
      return Promise.reject(text(e));
    }
    return new Promise((resolve, reject) => {
      waiting.set(id, { resolve, reject });
      try {
        channel.postMessage(message);
      } catch (e) {
        waiting.delete(id);
        reject(text(e));
      }
    });
  };
  const listen = (event, handler) => {
    event = String(event);
    let set = handlers.get(event);
    const first = !set;
    if (first) {
      set = new Set();
      handlers.set(event, set);
    }
    const entry = { handler };
    set.add(entry);
    const unlisten = () => {
      if (!set.delete(entry) || set.size > 0 || handlers.get(event) !== set) return;
      handlers.delete(event);
      call("event:unlisten", { event }).catch(() => {});
    };
    const ready = first ? call("event:listen", { event }) : Promise.resolve();
    return ready.then(
      () => unlisten,
      (e) => {
        unlisten();
        throw e;
      },
    );
  };
  const api = {
    label: __LABEL__,
    invoke: (cmd, args) => call(cmd, args),
    listen,
    once: (event, handler) => {
      let done = false;
      let stop = null;
      const ready = listen(event, (e) => {
        if (done) return;
        done = true;
        if (stop) stop();
        handler(e);
      });
      return ready.then((u) => {
        stop = u;
        if (done) u();
        return u;
      });
    },
    emit: (event, payload) => call("event:emit", { event: String(event), payload: payload === undefined ? null : payload }),
    emitTo: (target, event, payload) =>
      call("event:emit_to", { target: String(target), event: String(event), payload: payload === undefined ? null : payload }),
    _answer: (id, reply) => {
      const w = waiting.get(id);
      if (!w) return;
      waiting.delete(id);
      if (reply.ok) w.resolve(reply.value);
      else w.reject(reply.error);
    },
    _dispatch: (event, payload) => {
      const set = handlers.get(event);
      if (!set) return;
      for (const entry of [...set]) {
        try {
          entry.handler({ event, payload });
        } catch (e) {
          console.error(e);
        }
      }
    },
  };
  Object.defineProperty(window, name, { value: Object.freeze(api), writable: false, configurable: false, enumerable: false });
})();
)JS";

// Searching resumes after the inserted text, so a replacement that contains the token is not
// expanded again and the loop ends.
void replace_all(std::string& s, std::string_view from, const std::string& to) {
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) {
    s.replace(pos, from.size(), to);
  }
}

}  // namespace

std::string script(std::string_view object, std::string_view handler, std::string_view label) {
  std::string s = kScript;
  replace_all(s, "__OBJECT__", js_literal(std::string(object)));
  replace_all(s, "__HANDLER__", js_literal(std::string(handler)));
  replace_all(s, "__LABEL__", js_literal(std::string(label)));
  return s;
}

// Checks run in a fixed order: a JSON object, then the command, then repeated keys. The id is read
// before the command so that later refusals can reach the call that is waiting.
std::expected<Message, Refusal> parse_message(std::string_view text) {
  // A key given twice in one object is refused like any record would refuse it,
  // instead of silently keeping its last value. Pages built with JSON.stringify
  // never send one.
  struct Frame {
    bool object = false;
    std::set<std::string> keys;
    std::string last_key;
  };
  // One frame for each object or array still open, outermost first. Arrays get one too, so that
  // each end event pops its own.
  std::vector<Frame> frames;
  std::optional<std::string> repeated;  // the first repeated key
  std::string repeated_arg;             // the argument it lies under ("" outside the arguments)
  using Event = nlohmann::json::parse_event_t;
  auto watch = [&](int, Event event, nlohmann::json& parsed) {
    switch (event) {
      case Event::object_start: frames.push_back(Frame{true, {}, {}}); break;
      case Event::array_start: frames.push_back(Frame{}); break;
      case Event::object_end:
      case Event::array_end:
        if (!frames.empty()) frames.pop_back();
        break;
      case Event::key: {
        Frame& top = frames.back();
        std::string key = parsed.get<std::string>();
        if (!top.keys.insert(key).second && !repeated) {
          repeated = key;
          // In {"cmd":"c","args":{"a":1,"a":2}} two frames are open and the repeated argument is a
          // itself. With "args":{"f":{"k":1,"k":2}} three are open, and frames[1].last_key gives
          // f, the argument that holds the repeat.
          const bool in_args = frames.size() >= 2 && frames[0].last_key == "args";
          repeated_arg = !in_args ? "" : frames.size() == 2 ? key : frames[1].last_key;
        }
        top.last_key = std::move(key);
        break;
      }
      case Event::value: break;
    }
    return true;
  };
  // The last argument turns exceptions off: malformed text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(text, watch, false);
  if (j.is_discarded() || !j.is_object()) return std::unexpected(Refusal{"", "the call is not a JSON object"});
  Message m;
  auto id = j.find("id");
  // A missing or non-string id is not refused; m.id just keeps its initial value.
  if (id != j.end() && id->is_string()) m.id = id->get<std::string>();
  auto cmd = j.find("cmd");
  if (cmd == j.end() || !cmd->is_string()) return std::unexpected(Refusal{m.id, "the call names no command"});
  m.cmd = cmd->get<std::string>();
  // Reported only now because the text for a repeat inside the arguments needs the command name.
  if (repeated) {
    std::string reason = fmt::format("duplicate field `{}`", *repeated);
    if (repeated_arg.empty()) return std::unexpected(Refusal{m.id, reason});
    return std::unexpected(Refusal{m.id, invalid_args_text(repeated_arg, m.cmd, reason)});
  }
  auto args = j.find("args");
  // Absent arguments become an empty object, but a value of another JSON type is passed on as it
  // came, so handlers can't assume an object.
  m.args = args == j.end() ? nlohmann::json::object() : std::move(*args);
  return m;
}

std::string reply_text(const Reply& reply) {
  if (!reply) return js_literal(nlohmann::ordered_json{{"ok", false}, {"error", reply.error()}});
  // Written around the value, not from a copy of it: the copy of a whole catalog costs as much as writing it.
  std::string text = R"({"ok":true,"value":)";
  text += js_literal(*reply);
  text += '}';
  return text;
}

bool is_app_origin(std::string_view uri, std::string_view scheme, std::string_view host) {
  std::string origin = fmt::format("{}://{}", scheme, host);
  if (!uri.starts_with(origin)) return false;
  std::string_view rest = uri.substr(origin.size());
  return rest.empty() || rest.front() == '/';
}

// reply_text goes into the script as it stands, so it must already be a JavaScript literal, such
// as reply_text() returns; the id is quoted here. The && makes the script do nothing in a page
// that lacks the object.
std::string answer_script(std::string_view object, std::string_view id, std::string_view reply_text) {
  std::string obj = js_literal(std::string(object));
  return fmt::format("window[{0}] && window[{0}]._answer({1}, {2});", obj, js_literal(std::string(id)), reply_text);
}

std::string event_script(std::string_view object, std::string_view event, const nlohmann::ordered_json& payload) {
  std::string obj = js_literal(std::string(object));
  return fmt::format("window[{0}] && window[{0}]._dispatch({1}, {2});", obj, js_literal(std::string(event)),
                     js_literal(payload));
}

}  // namespace vek_platform::bridge
