/*
 * Sets up the process-wide default logger, which writes to stdout and, where possible, a file, and
 * hands out named loggers that share its sinks. A mutex keeps log_target from reading the default
 * while start replaces it.
 */
#include "vek_platform/logging.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <filesystem>
#include <mutex>

namespace vek_platform {

namespace {
std::mutex g_targets_mutex;
}  // namespace

LoggingService::LoggingService(spdlog::level::level_enum level) : level_(level) {}

void LoggingService::start(Application& app) {
  std::vector<spdlog::sink_ptr> sinks;
  sinks.push_back(std::make_shared<spdlog::sinks::stdout_sink_mt>());
  std::error_code ec;
  // A failure here is not reported by itself; it shows up when the file sink cannot open its file.
  std::filesystem::create_directories(app.paths().log, ec);
  std::string file_error;
  try {
    auto file = app.paths().log / (app.context().identifier + ".log");
    sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string()));
  } catch (const spdlog::spdlog_ex& e) {
    file_error = e.what();
  }
  auto logger = std::make_shared<spdlog::logger>(app.context().identifier, sinks.begin(), sinks.end());
  logger->set_level(level_);
  logger->flush_on(spdlog::level::info);
  {
    std::lock_guard lock(g_targets_mutex);
    spdlog::set_default_logger(logger);
    spdlog::set_level(level_);
  }
  // The warning waits until the new default logger is installed, so it reaches stdout through it.
  if (!file_error.empty()) spdlog::warn("log file unavailable: {}", file_error);
}

std::shared_ptr<spdlog::logger> log_target(const std::string& target) {
  std::lock_guard lock(g_targets_mutex);
  auto base = spdlog::default_logger();
  // A logger made before start still has the old sinks, so it is rebuilt instead of reused.
  if (auto existing = spdlog::get(target); existing && existing->sinks() == base->sinks()) return existing;
  // The old name must go first, since register_logger throws on a duplicate.
  spdlog::drop(target);
  auto logger = std::make_shared<spdlog::logger>(target, base->sinks().begin(), base->sinks().end());
  logger->set_level(base->level());
  logger->flush_on(spdlog::level::info);
  spdlog::register_logger(logger);
  return logger;
}

}  // namespace vek_platform
