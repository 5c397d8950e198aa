/*
 * Restarts the program in place. The executable's path and arguments are captured when the service
 * starts, and the restart command later passes them to execv, which replaces the running image
 * under the same process id. A restart call is therefore answered only when something went wrong.
 */
#include "vek_platform/process.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/core.h>
#include <spdlog/spdlog.h>

namespace vek_platform {

std::expected<Command, std::string> current_command() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::unexpected(ec.message());
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) return std::unexpected(std::string("cannot read the command line"));
  Command c;
  c.path = exe.string();
  // An executable replaced while running reads back with this mark; the path is what matters.
  constexpr std::string_view kDeleted = " (deleted)";
  if (c.path.ends_with(kDeleted)) c.path.resize(c.path.size() - kDeleted.size());
  size_t start = 0;
  // The kernel ends each argument with a NUL, so "app\0-x\0" gives "app" and "-x", and an empty
  // argument in between is kept as an empty string.
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    c.argv.push_back(raw.substr(start, end - start));
    start = end + 1;
  }
  if (c.argv.empty()) c.argv.push_back(c.path);
  return c;
}

// Returns only on failure, with the reason. Buffered stdio output is flushed first because execv
// would discard it.
std::string exec_command(const Command& command) {
  std::vector<char*> argv;
  for (const std::string& a : command.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(command.path.c_str(), argv.data());
  return std::strerror(errno);
}

void ProcessService::start(Application&) { command_ = current_command(); }

bool ProcessService::handle(Application&, std::string_view op, Invoke& call) {
  if (op != "process:restart") return false;
  if (!command_) {
    std::move(call).reject(fmt::format("restart failed: {}", command_.error()));
    return true;
  }
  spdlog::default_logger()->flush();
  std::string why = exec_command(*command_);
  std::move(call).reject(fmt::format("restart failed: {}", why));
  return true;
}

}  // namespace vek_platform
