#pragma once

#include <expected>
#include <functional>
#include <string>

#include "vek_context/config.h"

namespace vek_desktop_lib {

// What builds the application context; an error (or a throw) is a faulty build.
using ContextBuilder = std::function<std::expected<vek_context::AppConfig, std::string>()>;

// Runs `build` on a thread of its own with an 8 MiB stack and waits for it.
// A thread that cannot start stops the program with "unable to create thread
// with 8MiB stack"; a failed build writes one line naming the application
// context to standard error and ends the process with status 101.
vek_context::AppConfig build_context_on_own_thread(const ContextBuilder& build);

// The builder the application uses: the configuration, checked against the
// permission tables and the embedded start page.
std::expected<vek_context::AppConfig, std::string> build_app_context();

}  // namespace vek_desktop_lib
