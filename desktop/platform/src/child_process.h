#pragma once

#include <sys/types.h>

#include <expected>
#include <string>
#include <vector>

// Starting programs from an argument list (never through a shell).
namespace vek_platform::spawn {

// Starts argv[0] (looked up in PATH when it has no "/") with standard input
// from /dev/null; the error is the reason it could not start.
std::expected<pid_t, std::string> start(const std::vector<std::string>& argv);

// Waits for `pid`; its exit status, or -1 when it did not exit normally.
int wait_exit(pid_t pid);

// Waits for `pid` on a thread of its own so it leaves no zombie.
void reap_later(pid_t pid);

}  // namespace vek_platform::spawn
