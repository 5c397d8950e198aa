#include "vek_desktop_lib/lib.h"

#include <cstdio>

namespace vek_desktop_lib {

int run(int /*argc*/, char** /*argv*/) {
  // The window, the setup step and the background threads are not wired yet.
  std::fputs("vek_desktop: the application shell is not built yet\n", stderr);
  return 1;
}

}  // namespace vek_desktop_lib
