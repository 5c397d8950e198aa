/*
 * Holds one command call and hands its answer to a sink on the loop thread, at most once. resolve
 * and reject both go through answer, which empties pending_ first; a destructor that still finds
 * pending_ set rejects the call itself. A sink takes either the Reply or its text form. The
 * functions at the end build the error texts.
 */
#include "vek_platform/invoke.h"

#include <fmt/format.h>

#include "vek_platform/bridge.h"

namespace vek_platform {

// The loop is kept as a bare pointer, so it must outlive the call.
Invoke::Invoke(std::string command, nlohmann::json args, std::string window, MainLoop& loop, ReplySink sink)
    : command_(std::move(command)),
      args_(std::move(args)),
      window_(std::move(window)),
      pending_(std::make_unique<Pending>(Pending{&loop, std::move(sink)})) {}

Invoke::Invoke(std::string command, nlohmann::json args, std::string window, MainLoop& loop, TextSink sink)
    : command_(std::move(command)),
      args_(std::move(args)),
      window_(std::move(window)),
      pending_(std::make_unique<Pending>(Pending{&loop, std::move(sink)})) {}

// Moving leaves other.pending_ null, so destroying the moved-from object sends nothing.
Invoke::Invoke(Invoke&& other) noexcept
    : command_(std::move(other.command_)),
      args_(std::move(other.args_)),
      window_(std::move(other.window_)),
      pending_(std::move(other.pending_)) {}

Invoke::~Invoke() {
  if (pending_) std::move(*this).reject(dropped_call_text(command_));
}

void Invoke::resolve(nlohmann::ordered_json value) && {
  std::move(*this).answer(Reply(std::move(value)));
}

void Invoke::reject(std::string text) && {
  std::move(*this).answer(std::unexpected(std::move(text)));
}

void Invoke::answer(Reply reply) && {
  // Taking pending_ before anything else makes a second answer, or the destructor after this one,
  // find null and stop.
  std::unique_ptr<Pending> pending = std::move(pending_);
  if (!pending) return;
  MainLoop* loop = pending->loop;
  if (auto* text_sink = std::get_if<TextSink>(&pending->sink)) {
    // The text is built on the calling thread, so only a finished string crosses to the loop.
    std::string text = bridge::reply_text(reply);
    if (loop->on_loop_thread()) {
      text_sink->deliver(std::move(text));
      return;
    }
    // The sink has to move into the task because pending is destroyed when this function returns.
    loop->post([deliver = std::move(text_sink->deliver), text = std::move(text)]() mutable { deliver(std::move(text)); });
    return;
  }
  ReplySink& sink = std::get<ReplySink>(pending->sink);
  if (loop->on_loop_thread()) {
    sink(std::move(reply));
    return;
  }
  loop->post([sink = std::move(sink), reply = std::move(reply)]() mutable { sink(std::move(reply)); });
}

std::string command_not_found_text(std::string_view command) {
  return fmt::format("Command {} not found", command);
}

std::string command_not_allowed_text(std::string_view command) {
  return fmt::format("Command {} not allowed by ACL", command);
}

std::string url_not_allowed_text(std::string_view url) {
  return fmt::format("url not allowed on the configured scope: {}", url);
}

std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view reason) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason);
}

std::string missing_key_reason(std::string_view command, std::string_view key) {
  return fmt::format("command {} missing required key {}", command, key);
}

std::string dropped_call_text(std::string_view command) {
  return fmt::format("command {} ended without an answer", command);
}

}  // namespace vek_platform
