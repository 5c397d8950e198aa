#pragma once

#include <expected>
#include <string>
#include <vector>

#include "vek_platform/app.h"

// Process control for pages: restarting the application.
namespace vek_platform {

// The running executable and the arguments it was started with (argv[0] first).
struct Command {
  std::string path;
  std::vector<std::string> argv;
};

// Read from /proc/self; the error says why it could not be.
std::expected<Command, std::string> current_command();

// Replaces the process image with `command`. Returns only when that failed,
// with the reason.
std::string exec_command(const Command& command);

class ProcessService : public Service {
 public:
  // The command is taken when the service starts, before an update may replace
  // the executable's file, so a restart runs the file now at that path.
  std::string_view name() const override { return "process"; }
  void start(Application& app) override;
  bool handle(Application& app, std::string_view op, Invoke& call) override;

 private:
  std::expected<Command, std::string> command_ = std::unexpected(std::string("not started"));
};

}  // namespace vek_platform
