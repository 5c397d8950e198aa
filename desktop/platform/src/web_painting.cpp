#include "vek_platform/web_painting.h"

#include <strings.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace vek_platform {

namespace {

constexpr const char* kCpuVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
// WebKit's switch from its own allocator to the C library's.
constexpr const char* kSystemMallocVariable = "Malloc";

// Mesa's reading of a boolean variable.
bool true_value(const char* value) {
  if (value == nullptr) return false;
  for (const char* yes : {"1", "true", "y", "yes"}) {
    if (strcasecmp(value, yes) == 0) return true;
  }
  return false;
}

bool has_render_node(const std::filesystem::path& dri) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dri, ec);
  if (ec) return false;
  for (const auto& entry : it) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace

PaintingProbe probe_painting(const std::filesystem::path& dri) {
  PaintingProbe probe;
  probe.gpu_render_node = has_render_node(dri);
  probe.software_gl_forced = true_value(std::getenv("LIBGL_ALWAYS_SOFTWARE"));
  probe.user_chose = std::getenv(kCpuVariable) != nullptr;
  return probe;
}

std::optional<std::string> cpu_painting_reason(const PaintingProbe& probe) {
  if (probe.user_chose) return std::nullopt;
  if (probe.software_gl_forced) return "GL is forced to software (LIBGL_ALWAYS_SOFTWARE)";
  if (!probe.gpu_render_node) return "no GPU render node under /dev/dri";
  return std::nullopt;
}

std::optional<std::string> choose_web_painting(const std::filesystem::path& dri) {
  auto reason = cpu_painting_reason(probe_painting(dri));
  if (reason) {
    ::setenv(kCpuVariable, "1", 1);
    // The CPU painter takes a fresh zeroed buffer for every area it paints.
    // WebKit's allocator hands such large blocks back to the system soon
    // after they are freed, so a frame after a pause faults in every page of
    // them again (on a virtual machine, 40-100 ms for the frame after a
    // charge); the C library's keeps them. This process's allocator has
    // started already: only WebKit's own processes read it. A value the user
    // set is kept.
    ::setenv(kSystemMallocVariable, "1", 0);
  }
  return reason;
}

}  // namespace vek_platform
