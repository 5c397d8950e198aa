/*
 * Turns a finished task's outcome into thread wake-ups and a "session" emit; a state that is gone
 * skips the wake-ups but not the emit.
 */
#include "after_effects.h"

#include "vek_desktop_lib/session_view.h"
#include "vek_desktop_lib/state.h"

namespace vek_desktop_lib {

void after_effects(AppHandle& app, const Effects& effects, bool succeeded) {
  AppStatePtr state = app.state();
  if (succeeded && state) {
    if (effects.wake_sync) state->kick_sync();
    if (effects.wake_backup) state->kick_backup();
  }
  if ((succeeded && effects.announce) || effects.announce_always) session_view::announce(app);
}

}  // namespace vek_desktop_lib
