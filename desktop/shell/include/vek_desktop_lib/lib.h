#pragma once

namespace vek_desktop_lib {

// Starts the application: registers the services, builds the context, runs the
// window event loop until the last window closes, then ends the process with
// its status (background threads are not joined).
int run(int argc, char** argv);

}  // namespace vek_desktop_lib
