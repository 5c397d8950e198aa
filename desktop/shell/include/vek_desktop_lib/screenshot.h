#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "vek_core/json.h"
#include "vek_desktop_lib/app_handle.h"
#include "vek_desktop_lib/dispatcher.h"

// Screenshots of the workspace: the page captures and files them itself; the
// native side runs the screenshot tour that an outside tool starts with a
// trigger file in the data directory. The commands are in commands/.
namespace vek_desktop_lib::screenshot {

// The trigger file's content and the payload of "vek:screenshot-tour".
struct TourRequest {
  std::optional<std::string> copy_dir;
  std::optional<uint64_t> delay_ms;

  bool operator==(const TourRequest&) const = default;
};

// What the page reports when a tour is over.
struct TourSummary {
  std::string completed_at;
  uint64_t count = 0;
  std::vector<std::string> files;
  std::vector<std::string> errors;

  bool operator==(const TourSummary&) const = default;
};

// Reads a trigger file: one object (or the two-value array) and nothing but
// white space after it. Anything else answers a request with both values null.
TourRequest parse_tour_request(std::string_view bytes);
vek_core::json::OrderedJson to_json(const TourRequest& request);

// Strict reader of the summary: all four keys required; errors name "struct TourSummary".
std::expected<TourSummary, std::string> read_tour_summary(const vek_core::json::Json& v);
// The summary file's exact text: two-space indents, "[]" for an empty list, no final newline.
std::string tour_summary_text(const TourSummary& summary);

// One look for "screenshot-tour.json" in `data_dir`: a file found is read,
// deleted and, when a window "main" exists, announced after that window is
// restored, shown and focused (on the main loop). Never fails.
void poll_tour_trigger(AppHandle& app, const std::filesystem::path& data_dir);

// Runs `poll_tour_trigger` every `interval` (also before the first look) on the
// thread "vek-screenshot-tour" until destroyed. `app` must outlive it.
class TourWatcher {
 public:
  TourWatcher(AppHandle& app, std::filesystem::path data_dir,
              std::chrono::milliseconds interval = std::chrono::milliseconds(1200));
  ~TourWatcher();
  TourWatcher(const TourWatcher&) = delete;
  TourWatcher& operator=(const TourWatcher&) = delete;

 private:
  void run();

  AppHandle& app_;
  std::filesystem::path data_dir_;
  std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable stop_cv_;
  bool stop_ = false;
  std::thread thread_;
};

// Starts the watcher for the life of the process over the registered state's
// data directory. `app` must live as long as the process. A thread that cannot
// be started stops the program with "spawn screenshot tour watcher".
void start_tour_watcher(AppHandle& app);

}  // namespace vek_desktop_lib::screenshot
