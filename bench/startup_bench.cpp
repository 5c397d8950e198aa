// Cold start of the real executable to the first painted page, under the
// current display (run it inside scripts/isolated). Each run gets fresh data,
// config and cache folders. Floors, started in turn with the application so
// load changes fall on all three alike: a bare WebKitGTK window loading a
// two-line inline page to the frame after its load (the floor any web window
// start pays; the budget is 1.15x of it), and a bare GTK window to its first
// frame. Prints the painting path the pages ran with, the machine's load, each
// start's own trace (ms since the process began, from its log line) and both
// ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "vek_platform/web_painting.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path build_dir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// The rest of the line that carries `marker` in `text`.
std::string rest_of_line(const std::string& text, const std::string& marker) {
  size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  at += marker.size();
  return text.substr(at, text.find('\n', at) - at);
}

// Starts `argv` with its own XDG folders and waits until its standard output
// carries `marker`; answers the seconds that took, or a negative number.
// `trace` takes the rest of the marker's line.
double time_to_marker(const std::vector<std::string>& argv, const std::string& marker, std::string* trace = nullptr) {
  vek_test::TempDir home;
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view v = *e;
    if (v.starts_with("HOME=") || v.starts_with("XDG_DATA_HOME=") || v.starts_with("XDG_CONFIG_HOME=") ||
        v.starts_with("XDG_CACHE_HOME=")) {
      continue;
    }
    env_text.emplace_back(v);
  }
  env_text.push_back("HOME=" + home.path().string());
  env_text.push_back("XDG_DATA_HOME=" + (home / "data").string());
  env_text.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
  env_text.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
  env_text.push_back("NO_AT_BRIDGE=1");
  std::vector<char*> envp;
  for (auto& s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& s : args) argp.push_back(s.data());
  argp.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return -1;
  }
  std::string seen;
  double seconds = -1;
  char buf[4096];
  for (;;) {
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<size_t>(n));
    if (seen.find(marker) != std::string::npos) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // The line may still be arriving.
      if (trace != nullptr) {
        while (seen.find('\n', seen.find(marker)) == std::string::npos) {
          n = read(out[0], buf, sizeof buf);
          if (n <= 0) break;
          seen.append(buf, static_cast<size_t>(n));
        }
        *trace = rest_of_line(seen, marker);
      }
      break;
    }
  }
  kill(pid, SIGTERM);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds;
}

// The 1-minute load average, as `uptime` shows it.
std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  in >> one;
  return one.empty() ? "?" : one;
}

constexpr const char* kApp = "window main: first page shown";
constexpr const char* kBareWebKit = "bare webkit window painted";
constexpr const char* kBareGtk = "bare window painted";

std::vector<double> bare_webkit_ms;
std::vector<double> bare_gtk_ms;
std::vector<double> app_ms;

// One start of `argv` to `marker`, in ms, with its line on stderr; negative when it never came.
double start_ms(const std::vector<std::string>& argv, const std::string& marker) {
  std::string trace;
  double s = time_to_marker(argv, marker, &trace);
  if (s < 0) return -1;
  std::fprintf(stderr, "  %s: %.0f ms, load %s%s%s\n", marker.c_str(), s * 1e3, load_average().c_str(),
               trace.empty() ? "" : ";", trace.c_str());
  return s * 1e3;
}

double median_of(std::vector<double> xs) {
  if (xs.empty()) return 0;
  std::sort(xs.begin(), xs.end());
  size_t n = xs.size();
  return n % 2 ? xs[n / 2] : (xs[n / 2 - 1] + xs[n / 2]) / 2;
}

// Each iteration: the application, then the bare WebKitGTK window, then the bare GTK window.
void BM_ColdStartToFirstPaint(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  const std::string self = (build_dir() / "bench/startup_bench").string();
  for (auto _ : state) {
    double app = start_ms({(build_dir() / "bin/vek_desktop").string()}, kApp);
    double webkit = start_ms({self, "--bare-webkit-window"}, kBareWebKit);
    double gtk = start_ms({self, "--bare-gtk-window"}, kBareGtk);
    if (app < 0 || webkit < 0 || gtk < 0) {
      state.SkipWithError("a program did not show its first page");
      return;
    }
    state.SetIterationTime(app / 1e3);
    app_ms.push_back(app);
    bare_webkit_ms.push_back(webkit);
    bare_gtk_ms.push_back(gtk);
  }
  state.counters["bare_webkit_ms"] = median_of(bare_webkit_ms);
  state.counters["bare_gtk_ms"] = median_of(bare_gtk_ms);
}
BENCHMARK(BM_ColdStartToFirstPaint)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

// The floor of a web window's start: a bare web view in a window, a two-line
// inline page, the painting path the application would choose, and the same
// mark the application logs: the frame after the first load.
int bare_webkit_window(int argc, char** argv) {
  vek_platform::choose_web_painting();
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1366, 820);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer w) {
                     if (event != WEBKIT_LOAD_FINISHED) return;
                     GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(w));
                     g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer) {
                                        static bool said = false;
                                        if (said) return;
                                        said = true;
                                        std::fputs("bare webkit window painted\n", stdout);
                                        std::fflush(stdout);
                                      }),
                                      nullptr);
                     gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
                   }),
                   window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><title>Start</title>\n<p>A bare page.</p>", nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--bare-webkit-window") return bare_webkit_window(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--bare-gtk-window") {
    gtk_init(&argc, &argv);
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(w), 1366, 820);
    gtk_widget_show_all(w);
    GdkFrameClock* clock = gtk_widget_get_frame_clock(w);
    g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer) {
                       std::fputs("bare window painted\n", stdout);
                       std::fflush(stdout);
                     }),
                     nullptr);
    gtk_main();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  // The same probe the application makes before it starts WebKit.
  auto probe = vek_platform::probe_painting();
  auto cpu = vek_platform::cpu_painting_reason(probe);
  std::string path = cpu               ? "pages painted on the CPU (" + *cpu + ")"
                     : probe.user_chose ? std::string("as WEBKIT_SKIA_ENABLE_CPU_RENDERING says")
                                        : std::string("GPU (WebKit's default)");
  std::fprintf(stderr, "painting path: %s; %u processors; load %s at the start\n", path.c_str(),
               std::thread::hardware_concurrency(), load_average().c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!app_ms.empty()) {
    double app = median_of(app_ms);
    double webkit = median_of(bare_webkit_ms);
    double gtk = median_of(bare_gtk_ms);
    std::fprintf(stderr,
                 "medians of %zu starts each: application %.0f ms, bare WebKitGTK window %.0f ms, bare GTK window %.0f ms\n"
                 "application / bare WebKitGTK window: %.2fx (budget 1.15x) %s; application / bare GTK window: %.2fx; "
                 "load %s at the end\n",
                 app_ms.size(), app, webkit, gtk, app / webkit, app <= 1.15 * webkit ? "met" : "MISSED", app / gtk,
                 load_average().c_str());
  }
  return 0;
}
