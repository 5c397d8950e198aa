// The screenshot tour started by a trigger file: its request, its summary and the watcher.
#include "vek_desktop_lib/screenshot.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <fmt/core.h>

#include "filing_io.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::screenshot {
namespace fs = std::filesystem;
using vek_core::json::Json;
using vek_core::json::OrderedJson;
using vek_core::json::RecordReader;

namespace {

constexpr std::string_view kTriggerFile = "screenshot-tour.json";
constexpr std::string_view kThreadName = "vek-screenshot-tour";

// The array form of a record as its object form; none when its length is wrong.
std::optional<Json> array_as_object(const Json& values, std::initializer_list<const char*> fields) {
  // Checked first, so the loop below can't index past the end of `values`.
  if (values.size() != fields.size()) return std::nullopt;
  Json obj = Json::object();
  size_t i = 0;
  // Names pair with values by position: ["/tmp/shots", 250] becomes copy_dir "/tmp/shots" and
  // delay_ms 250. The order of `fields` is therefore part of the format.
  for (const char* field : fields) obj[field] = values[i++];
  return obj;
}

// Accepts the request as an object or as a two-element array, and gives none if anything in it is
// wrong.
std::optional<TourRequest> read_tour_request(const Json& input) {
  Json from_array;
  // Points at the input or at `from_array`, which is declared outside the branch so that the
  // pointer stays valid for the reader.
  const Json* v = &input;
  if (input.is_array()) {
    auto obj = array_as_object(input, {"copy_dir", "delay_ms"});
    if (!obj) return std::nullopt;
    from_array = std::move(*obj);
    v = &from_array;
  }
  RecordReader r(*v, "struct TourRequest");
  TourRequest request;
  request.copy_dir = r.opt_text("copy_dir");
  if (auto delay = r.opt_int64("delay_ms")) {
    // Refused before the cast, which would turn -1 into 18446744073709551615.
    if (*delay < 0) return std::nullopt;
    request.delay_ms = static_cast<uint64_t>(*delay);
  }
  if (!r.finish()) return std::nullopt;
  return request;
}

}  // namespace

// One bad field voids the whole request: a valid copy_dir beside a delay_ms of -5 gives both
// values unset.
TourRequest parse_tour_request(std::string_view bytes) {
  auto parsed = vek_core::json::parse_strict(bytes);
  if (!parsed) return {};
  return read_tour_request(*parsed).value_or(TourRequest{});
}

// Both keys are written even when unset, as null, so the receiver finds the same shape each time.
OrderedJson to_json(const TourRequest& request) {
  OrderedJson j = OrderedJson::object();
  j["copy_dir"] = request.copy_dir ? OrderedJson(*request.copy_dir) : OrderedJson(nullptr);
  j["delay_ms"] = request.delay_ms ? OrderedJson(*request.delay_ms) : OrderedJson(nullptr);
  return j;
}

// Takes the same two shapes as the request, but tells the caller what was wrong instead of falling
// back to defaults.
std::expected<TourSummary, std::string> read_tour_summary(const Json& input) {
  constexpr std::string_view kRecord = "struct TourSummary";
  Json from_array;
  const Json* v = &input;
  if (input.is_array()) {
    auto obj = array_as_object(input, {"completed_at", "count", "files", "errors"});
    if (!obj) {
      // An array of 3 gives "invalid length 3, expected struct TourSummary with 4 elements".
      return std::unexpected(fmt::format("invalid length {}, expected {} with 4 elements", input.size(), kRecord));
    }
    from_array = std::move(*obj);
    v = &from_array;
  }
  RecordReader r(*v, std::string(kRecord));
  TourSummary s;
  s.completed_at = r.text("completed_at");
  int64_t count = r.int64("count");
  if (count < 0) r.fail(fmt::format("invalid value for `count` in {}: {}, expected a count", kRecord, count));
  s.count = static_cast<uint64_t>(count);
  // Both lists are required; `text_list_or_empty` alone would take a missing one as empty.
  if (r.required("files") != nullptr) s.files = r.text_list_or_empty("files");
  if (r.required("errors") != nullptr) s.errors = r.text_list_or_empty("errors");
  // The record is handed out only after the reader reports no error, so values read from bad input
  // don't leave this function.
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return s;
}

// Indented by two spaces; bytes that are not valid UTF-8 are replaced, where the default handler
// would throw.
std::string tour_summary_text(const TourSummary& summary) {
  OrderedJson j = OrderedJson::object();
  j["completed_at"] = summary.completed_at;
  j["count"] = summary.count;
  j["files"] = summary.files;
  j["errors"] = summary.errors;
  return j.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

// Does the file work on the calling thread and hands the window work to the main loop.
void poll_tour_trigger(AppHandle& app, const fs::path& data_dir) {
  const fs::path trigger = data_dir / kTriggerFile;
  std::error_code ec;
  const fs::file_status st = fs::status(trigger, ec);
  // No trigger is the usual case. A failed status check also ends the poll and leaves the file for
  // the next one.
  if (ec || !fs::exists(st)) return;
  std::optional<std::string> bytes = filing::io::read_whole_file(trigger);
  // Consumed whether or not it could be read, so one file starts one tour.
  ::unlink(trigger.c_str());
  // A broken trigger file still starts the tour, with both values null.
  TourRequest request = bytes ? parse_tour_request(*bytes) : TourRequest{};
  // The closure owns a copy of the request, because this function may return before it runs; `app`
  // is held by reference and must outlive it.
  app.run_on_main([&app, request] {
    // Without a main window the request ends here, as its trigger file is already gone.
    if (!app.has_window("main")) return;
    (void)app.unminimize("main");
    (void)app.show("main");
    (void)app.focus("main");
    (void)app.emit_all("vek:screenshot-tour", to_json(request));
  });
}

// The new thread may enter `run` at once, so `thread_` has to be declared after the members `run`
// uses: members are initialised in declaration order.
TourWatcher::TourWatcher(AppHandle& app, fs::path data_dir, std::chrono::milliseconds interval)
    : app_(app), data_dir_(std::move(data_dir)), interval_(interval), thread_([this] { run(); }) {}

// The join waits for a poll in progress, so the members outlive their last use by the thread.
TourWatcher::~TourWatcher() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the change can't fall between the watcher's test of the flag and its
    // sleep, which would lose the wake-up.
    stop_ = true;
  }
  stop_cv_.notify_all();
  thread_.join();
}

void TourWatcher::run() {
  // Linux keeps 15 bytes of a thread name: "vek-screenshot-tour" shows cut short.
  pthread_setname_np(pthread_self(), std::string(kThreadName).substr(0, 15).c_str());
  std::unique_lock lock(mutex_);
  while (true) {
    // Returns true once `stop_` is set and false when the interval has passed, so the first poll
    // comes one interval after the start. The flag is tested before sleeping, so a stop set during
    // a poll is seen right away.
    if (stop_cv_.wait_for(lock, interval_, [this] { return stop_; })) return;
    // The mutex is free during the poll, so the destructor can set the flag without waiting for
    // file work.
    lock.unlock();
    poll_tour_trigger(app_, data_dir_);
    lock.lock();
  }
}

// The static local makes a second call keep the first watcher.
void start_tour_watcher(AppHandle& app) {
  AppStatePtr state = app.state();
  fs::path data_dir = state ? state->data_dir() : app.data_dir().value_or(fs::path());
  try {
    // Lives as long as the process; nothing ever stops it.
    static TourWatcher* watcher = new TourWatcher(app, std::move(data_dir));
    (void)watcher;
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "spawn screenshot tour watcher: %s\n", e.what());
    std::exit(101);
  }
}

}  // namespace vek_desktop_lib::screenshot
