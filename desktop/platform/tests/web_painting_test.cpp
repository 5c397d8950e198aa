/*
 * Tests when web pages are painted by the CPU: first the decision from given facts, then the probe
 * that collects those facts, then the choice that writes environment variables. Temporary folders
 * stand in for /dev/dri. The environment belongs to the whole process, so tests that change it
 * first save each variable and put it back at the end.
 */
#include "vek_platform/web_painting.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

using vek_platform::cpu_painting_reason;
using vek_platform::PaintingProbe;

TEST(WebPainting, CpuOnlyWithoutAGpuOrWithSoftwareGl) {
  struct Case {
    PaintingProbe probe;
    bool cpu;
  };
  const Case cases[] = {
      {{.gpu_render_node = true, .software_gl_forced = false, .user_chose = false}, false},
      {{.gpu_render_node = false, .software_gl_forced = false, .user_chose = false}, true},
      {{.gpu_render_node = true, .software_gl_forced = true, .user_chose = false}, true},
      // The user's own setting, either way, is left alone.
      {{.gpu_render_node = false, .software_gl_forced = true, .user_chose = true}, false},
      {{.gpu_render_node = true, .software_gl_forced = false, .user_chose = true}, false},
  };
  for (const Case& c : cases) {
    // Only the presence of a reason is compared here; its text is checked in the last test.
    EXPECT_EQ(cpu_painting_reason(c.probe).has_value(), c.cpu)
        << c.probe.gpu_render_node << c.probe.software_gl_forced << c.probe.user_chose;
  }
}

// Restores one environment variable when the test ends.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    const char* v = std::getenv(name);
    // Copies the text, because a later `setenv` may invalidate the pointer from `getenv`. An unset
    // variable stays without a value, which keeps it apart from one set to empty text.
    if (v != nullptr) value_ = v;
  }
  ~SavedVariable() {
    if (value_) ::setenv(name_, value_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

TEST(WebPainting, ReadsRenderNodesAndTheEnvironment) {
  // Saved before the first change; the destructors restore the values even if an assertion leaves
  // the test early.
  SavedVariable cpu("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
  SavedVariable gl("LIBGL_ALWAYS_SOFTWARE");
  ::unsetenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
  vek_test::TempDir dri;
  std::ofstream(dri / "card0").put('\n');

  ::setenv("LIBGL_ALWAYS_SOFTWARE", "0", 1);
  // A `card0` entry alone is not a render node; the answer turns true only once `renderD128`
  // exists.
  EXPECT_FALSE(vek_platform::probe_painting(dri.path()).gpu_render_node);
  // The value counts, not just its presence: "0" does not force software GL, while "TRUE" in
  // capitals below does.
  EXPECT_FALSE(vek_platform::probe_painting(dri.path()).software_gl_forced);
  // A folder that does not exist reads as no GPU and raises no error.
  EXPECT_FALSE(vek_platform::probe_painting(dri.path() / "missing").gpu_render_node);
  std::ofstream(dri / "renderD128").put('\n');
  EXPECT_TRUE(vek_platform::probe_painting(dri.path()).gpu_render_node);
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "TRUE", 1);
  EXPECT_TRUE(vek_platform::probe_painting(dri.path()).software_gl_forced);
}

TEST(WebPainting, ChoosingSetsTheVariableForWebKitOnlyWhenNeeded) {
  SavedVariable cpu("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
  SavedVariable gl("LIBGL_ALWAYS_SOFTWARE");
  SavedVariable malloc("Malloc");
  ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
  ::unsetenv("Malloc");
  vek_test::TempDir dri;
  std::ofstream(dri / "renderD128").put('\n');

  ::unsetenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
  // With a render node present there is no reason to give, and both variables stay unset.
  EXPECT_EQ(vek_platform::choose_web_painting(dri.path()), std::nullopt);
  EXPECT_EQ(std::getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING"), nullptr);
  EXPECT_EQ(std::getenv("Malloc"), nullptr);

  // The CPU painter, and with it the C library's allocator for WebKit's processes.
  EXPECT_EQ(vek_platform::choose_web_painting(dri.path() / "none"), "no GPU render node under /dev/dri");
  EXPECT_STREQ(std::getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING"), "1");
  EXPECT_STREQ(std::getenv("Malloc"), "1");

  // Set by the user (here to 0): kept as it is.
  ::setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "0", 1);
  // Any value counts as the user's choice, even 0, so no reason is given although the render node
  // is absent.
  EXPECT_EQ(vek_platform::choose_web_painting(dri.path() / "none"), std::nullopt);
  EXPECT_STREQ(std::getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING"), "0");

  // The user's own allocator setting stays with the CPU painter.
  ::unsetenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
  ::setenv("Malloc", "0", 1);
  // The painting variable was removed first, since the 0 from the step before would still count as
  // the user's choice and give no reason.
  EXPECT_EQ(vek_platform::choose_web_painting(dri.path() / "none"), "no GPU render node under /dev/dri");
  EXPECT_STREQ(std::getenv("Malloc"), "0");
}

}  // namespace
