#pragma once

#include "vek_desktop_lib/app_handle.h"
#include "vek_desktop_lib/dispatcher.h"

namespace vek_desktop_lib {

// A task's after-effects once its work has returned: on success wake the sync
// thread, wake the backup thread and emit "session", in that order, as
// `effects` asks; on failure only an `announce_always` emit.
void after_effects(AppHandle& app, const Effects& effects, bool succeeded);

}  // namespace vek_desktop_lib
