#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "vek_platform/runtime.h"

// One call from a page to a named native command, and its answer.
namespace vek_platform {

// What a call is answered with: a JSON value (members kept in the order the
// handler wrote them) or one text that the page shows as it is.
using Reply = std::expected<nlohmann::ordered_json, std::string>;

// Receives the answer of one call, always on the main loop.
using ReplySink = std::function<void(Reply)>;

// Receives the answer as the page's reply text (`bridge::reply_text`), always on
// the main loop. The text is written, and the answer freed, on the thread that
// answered, so a large answer (a whole catalog) costs the main loop no time.
struct TextSink {
  std::function<void(std::string)> deliver;
};

// A call owned by whoever will answer it. It can be moved, not copied, and
// answering consumes it, so a call is answered at most once; a call destroyed
// unanswered is answered with `dropped_call_text`. Answers given off the main
// loop are posted to it; on the loop they are delivered before `resolve` returns.
class Invoke {
 public:
  // `loop` must outlive the call.
  Invoke(std::string command, nlohmann::json args, std::string window, MainLoop& loop, ReplySink sink);
  Invoke(std::string command, nlohmann::json args, std::string window, MainLoop& loop, TextSink sink);
  Invoke(Invoke&& other) noexcept;
  Invoke& operator=(Invoke&&) = delete;
  Invoke(const Invoke&) = delete;
  Invoke& operator=(const Invoke&) = delete;
  ~Invoke();

  const std::string& command() const { return command_; }
  // The argument object as the page sent it (any JSON value).
  const nlohmann::json& args() const { return args_; }
  // Label of the window whose page made the call.
  const std::string& window() const { return window_; }

  void resolve(nlohmann::ordered_json value) &&;
  void reject(std::string text) &&;
  void answer(Reply reply) &&;

 private:
  struct Pending {
    MainLoop* loop;
    std::variant<ReplySink, TextSink> sink;
  };

  std::string command_;
  nlohmann::json args_;
  std::string window_;
  std::unique_ptr<Pending> pending_;
};

// The framework's own texts.
std::string command_not_found_text(std::string_view command);
std::string command_not_allowed_text(std::string_view command);
// A granted operation whose address lies outside its URL scope.
std::string url_not_allowed_text(std::string_view url);
// An argument that is missing or of the wrong type.
std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view reason);
// The reason given for a missing required argument.
std::string missing_key_reason(std::string_view command, std::string_view key);
// The answer of a call that was dropped without one.
std::string dropped_call_text(std::string_view command);

}  // namespace vek_platform
