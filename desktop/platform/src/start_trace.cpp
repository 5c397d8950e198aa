#include "vek_platform/start_trace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace vek_platform::start_trace {

namespace {

struct Note {
  const char* what;
  double ms;
};

std::vector<Note>& notes() {
  static std::vector<Note> all;
  return all;
}

double boot_ms() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// When the process began, on the boot clock: field 22 of /proc/self/stat, in
// clock ticks (10 ms steps), so the first figure carries that uncertainty.
double process_start_ms() {
  static const double start = [] {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: count fields after its closing parenthesis.
    size_t at = text.rfind(')');
    if (at == std::string::npos) return boot_ms();
    std::string_view rest = std::string_view(text).substr(at + 2);
    for (int field = 3; field < 22; ++field) {
      size_t space = rest.find(' ');
      if (space == std::string_view::npos) return boot_ms();
      rest.remove_prefix(space + 1);
    }
    double ticks = std::strtod(std::string(rest.substr(0, rest.find(' '))).c_str(), nullptr);
    return ticks * 1e3 / double(sysconf(_SC_CLK_TCK));
  }();
  return start;
}

}  // namespace

void mark(const char* what) {
  for (const Note& n : notes()) {
    if (std::strcmp(n.what, what) == 0) return;
  }
  notes().push_back(Note{what, boot_ms() - process_start_ms()});
}

std::string summary() {
  std::string out;
  for (const Note& n : notes()) {
    if (!out.empty()) out += ", ";
    out += fmt::format("{} {:.0f}", n.what, n.ms);
  }
  return out;
}

}  // namespace vek_platform::start_trace
