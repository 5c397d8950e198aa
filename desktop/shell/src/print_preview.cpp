// The print-preview window: the job, its title, filing the page and showing it.
#include <algorithm>
#include <atomic>
#include <future>
#include <memory>

#include <fmt/core.h>

#include "vek_core/unicode.h"
#include "vek_desktop_lib/filing.h"
#include "vek_desktop_lib/print.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib::print {
namespace {

using vek_core::json::OrderedJson;

// Job numbers for this run of the program, from 1.
std::atomic<uint64_t> NEXT_JOB_ID{1};

// Used for lookup, creation and events alike, so a second job reuses the open window instead of
// adding another.
constexpr const char* kWindow = "print";

// Missing text and text of nothing but whitespace count the same, so a title of three spaces falls
// back like no title at all.
bool blank(const std::optional<std::string>& text) {
  return !text || vek_core::unicode::trim(*text).empty();
}

// The search resumes after the inserted text, so a replacement is never scanned again: "a" to "aa"
// in "ba" gives "baa" and ends. `from` must not be empty, since an empty match is found at each
// position and the loop would not finish.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

// Runs `fn` on the main loop and waits for its answer; at once when already there.
// A request the loop drops unrun answers the loop's absence as an error.
std::expected<void, std::string> on_main(AppHandle& app,
                                         std::function<std::expected<void, std::string>()> fn) {
  // Waiting below on the loop's own thread would block the very loop that has to run `fn`.
  if (app.runtime().main_loop().on_loop_thread()) return fn();
  auto promise = std::make_shared<std::promise<std::expected<void, std::string>>>();
  auto answer = promise->get_future();
  app.run_on_main([promise, fn = std::move(fn)]() mutable { promise->set_value(fn()); });
  try {
    return answer.get();
  } catch (const std::exception& e) {
    return std::unexpected(std::string("the window system is gone: ") + e.what());
  }
}

std::string window_title(const std::string& job_title) { return "VEK Desktop \u00b7 " + job_title; }

}  // namespace

OrderedJson to_json(const PrintPreviewJob& job) {
  OrderedJson out = OrderedJson::object();
  out["id"] = job.id;
  out["title"] = job.title;
  out["html"] = job.html;
  out["preparing"] = job.preparing;
  out["trigger_print"] = job.trigger_print;
  out["saved"] = job.saved ? vek_core::filing::to_json(*job.saved) : OrderedJson(nullptr);
  return out;
}

// Tries the caller's title, then the page's first title element, then a fixed text. The tag is
// matched in any letter case but without attributes, so `<TITLE>` is found and `<title lang="en">`
// is not.
std::string resolve_title(const std::optional<std::string>& title, std::string_view html) {
  if (!blank(title)) return std::string(vek_core::unicode::trim(*title));
  // Lower only A-Z so positions in the copy match the page byte for byte.
  std::string lower(html);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const size_t open = lower.find("<title>");
  if (open != std::string::npos) {
    // Skips the 7 characters of the tag. For "<title>Bill</title>" `start` is 7 and `close` is 11,
    // so 4 characters are cut, from `html` rather than `lower` to keep their case.
    const size_t start = open + 7;
    const size_t close = lower.find("</title>", start);
    if (close != std::string::npos) {
      std::string text(vek_core::unicode::trim(html.substr(start, close - start)));
      if (!text.empty()) {
        replace_all(text, "&amp;", "&");
        replace_all(text, "&lt;", "<");
        replace_all(text, "&gt;", ">");
        replace_all(text, "&quot;", "\"");
        replace_all(text, "&#39;", "'");
        return text;
      }
    }
  }
  // Reached when there is no closed title element, or when its text is blank.
  return "Print preview";
}

// Files the page if allowed, stores the job in the app state, then shows it. An error means the
// window could not be shown; by then the page may be filed and the job stored.
std::expected<PrintPreviewJob, std::string> open_print_window_internal(AppHandle& app, const PreviewRequest& request) {
  const AppStatePtr st = app.state();
  const vek_core::filing::FilingSettings settings = st ? filing::read_settings(*st) : vek_core::filing::FilingSettings{};
  PrintPreviewJob job;
  job.title = resolve_title(request.title, request.html);

  // A page still being prepared is not filed, because its content is not final; the request and
  // both settings must also agree.
  if (st && request.allow_save && !request.preparing && settings.auto_save && settings.save_prints) {
    const std::string name = blank(request.suggested_name) ? job.title : *request.suggested_name;
    auto saved = filing::save_and_record(app, *st,
                                         {.bytes = request.html,
                                          .suggested_name = name,
                                          .default_ext = "html",
                                          .activity = request.activity,
                                          .route = request.route,
                                          .title = job.title});
    // A failed save does not stop the preview: `saved` stays empty and goes out as null.
    if (saved) job.saved = std::move(*saved);
  }

  job.id = NEXT_JOB_ID.fetch_add(1, std::memory_order_seq_cst);
  job.html = request.html;
  job.preparing = request.preparing;
  // Needs the request, the user's setting and a finished page; any one of them missing keeps the
  // print dialog from being triggered.
  job.trigger_print = request.trigger_print && settings.auto_print_dialog && !request.preparing;
  // Must come before the window is created, because the new page asks for the job and has to find
  // this one.
  if (st) st->set_print_job(std::make_shared<const PrintPreviewJob>(job));

  const double width = request.width.value_or(920);
  const double height = request.height.value_or(920);
  const OrderedJson payload = to_json(job);
  // Capturing by reference works because `on_main` waits for the answer while these locals are
  // still alive.
  auto shown = on_main(app, [&]() -> std::expected<void, std::string> {
    if (app.has_window(kWindow)) {
      // An open window keeps its size and place; only its page changes.
      (void)app.set_title(kWindow, window_title(job.title));
      (void)app.show(kWindow);
      (void)app.unminimize(kWindow);
      (void)app.focus(kWindow);
      (void)app.emit_to(kWindow, "print:job", payload);
      return {};
    }
    WindowSpec spec;
    spec.label = kWindow;
    spec.route = "/print";
    spec.title = window_title(job.title);
    // Limits apply to a new window: a width of 2000 becomes 1400 and 100 becomes 440, while the
    // default 920 passes unchanged.
    spec.width = std::clamp(width, 440.0, 1400.0);
    spec.height = std::clamp(height, 520.0, 1200.0);
    spec.min_width = 420;
    spec.min_height = 480;
    // A new page asks for the job itself when it loads.
    return app.create_window(spec);
  });
  if (!shown) return std::unexpected(fmt::format("Couldn't open print window: {}", shown.error()));
  return job;
}

}  // namespace vek_desktop_lib::print
