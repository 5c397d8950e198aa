// How WebKit paints the pages. By default it paints through the GPU; on a
// machine with no GPU render node that path runs on a software GL driver,
// which paints and composites several times slower than WebKit's own CPU
// painter (a till frame: about 50 ms against 30 ms under a virtual display).
// There the CPU painter is chosen, before the first web view exists.
#ifndef VEK_PLATFORM_WEB_PAINTING_H_
#define VEK_PLATFORM_WEB_PAINTING_H_

#include <filesystem>
#include <optional>
#include <string>

namespace vek_platform {

// What the choice looks at.
struct PaintingProbe {
  bool gpu_render_node = false;     // a renderD* node under /dev/dri
  bool software_gl_forced = false;  // LIBGL_ALWAYS_SOFTWARE set to a true value
  bool user_chose = false;          // WEBKIT_SKIA_ENABLE_CPU_RENDERING already set
};

// Reads the machine: render nodes under `dri`, and the environment.
PaintingProbe probe_painting(const std::filesystem::path& dri = "/dev/dri");

// Why pages should be painted on the CPU, or nothing to leave WebKit's choice
// (a GPU is there, or the user has set the variable either way).
std::optional<std::string> cpu_painting_reason(const PaintingProbe& probe);

// Sets WEBKIT_SKIA_ENABLE_CPU_RENDERING=1 for WebKit's processes when
// `cpu_painting_reason` gives a reason, and with it Malloc=1 (WebKit's
// processes then allocate through the C library, which keeps the painter's
// freed buffers instead of handing them back to the system), unless the user
// has set it; returns that reason. Must run before the first web view and
// before any other thread starts (setenv).
std::optional<std::string> choose_web_painting(const std::filesystem::path& dri = "/dev/dri");

}  // namespace vek_platform

#endif  // VEK_PLATFORM_WEB_PAINTING_H_
