#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "vek_platform/app.h"

namespace vek_platform {

// The logging service: records at `level` and above go to standard output and to
// "<identifier>.log" in the application's log folder.
class LoggingService : public Service {
 public:
  explicit LoggingService(spdlog::level::level_enum level = spdlog::level::info);
  std::string_view name() const override { return "logging"; }
  void start(Application& app) override;

 private:
  spdlog::level::level_enum level_;
};

// The logger for one log target, writing where the default logger writes.
// Callable from any thread.
std::shared_ptr<spdlog::logger> log_target(const std::string& target);

}  // namespace vek_platform
