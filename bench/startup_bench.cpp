// Cold start of the real executable to the first painted page, under the
// current display (run it inside scripts/isolated). Each run gets fresh data,
// config and cache folders. Budget: 400 ms. Limit: starting a bare GTK program
// to its first window frame on the same display (the floor any window start
// pays). Prints the painting path the pages ran with, the machine's load and
// each start's own trace (ms since the process began, from its log line).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

void run(benchmark::State& state, const std::vector<std::string>& argv, const std::string& marker) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  for (auto _ : state) {
    std::string trace;
    double s = time_to_marker(argv, marker, &trace);
    if (s < 0) {
      state.SkipWithError("the program did not show its first page");
      return;
    }
    state.SetIterationTime(s);
    std::fprintf(stderr, "  %s: %.0f ms, load %s%s%s\n", marker.c_str(), s * 1e3, load_average().c_str(),
                 trace.empty() ? "" : ";", trace.c_str());
  }
}

void BM_ColdStartToFirstPaint(benchmark::State& state) {
  run(state, {(build_dir() / "bin/vek_desktop").string()}, "window main: first page shown");
}
BENCHMARK(BM_ColdStartToFirstPaint)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor: a bare GTK window's first frame, started the same way (this
// program with --bare-gtk-window).
void BM_BareGtkWindow(benchmark::State& state) {
  run(state, {(build_dir() / "bench/startup_bench").string(), "--bare-gtk-window"}, "bare window painted");
}
BENCHMARK(BM_BareGtkWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

#include <gtk/gtk.h>

int main(int argc, char** argv) {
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
  return 0;
}
