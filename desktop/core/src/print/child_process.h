#pragma once

#include <signal.h>

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

// Running the CUPS tools: argv only (never a shell), streams piped, the child
// always reaped. Internal to the printing transports.
namespace vek_core::print::detail {

// Blocks SIGPIPE for the calling thread while alive, so a write to a pipe or
// device whose reader went away fails with EPIPE instead of ending the process.
// A SIGPIPE raised meanwhile is consumed before the old mask comes back.
class SigpipeGuard {
 public:
  SigpipeGuard();
  ~SigpipeGuard();
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t old_;
  bool restore_ = false;
};

struct ChildOutput {
  int wait_status = 0;  // as waitpid reports it
  std::string out;      // standard output (when captured)
  std::string err;      // standard error
};

struct ChildError {
  enum class Stage { Spawn, Write, Wait };
  Stage stage;
  int error;  // errno value
};

// Starts argv[0] from PATH. With `input` the bytes are written to its standard
// input (then closed), else standard input is the null device. Standard output
// is captured when `capture_out`, else the null device; standard error is
// always captured. Returns after the child has ended and been reaped.
std::expected<ChildOutput, ChildError> run_child(const std::vector<std::string>& argv,
                                                 const std::span<const uint8_t>* input, bool capture_out);

// The text of an errno value, as the operating system words it.
std::string system_error_text(int error);

}  // namespace vek_core::print::detail
