#pragma once
// The player's control settings reaching the controls: the touch layout
// (joystick and look halves) kept by the input system for the whole run,
// and the look's sensitivities and inversions on the level's touch look.

#include "platform/core/run.h"

namespace player {

// From the preferences into the input system; every joystick follows on
// its next frame. Without an input system nothing happens.
void applyTouchLayout(qv::Run& run);
// The touch look of "角色/空/摄像机" reads its settings again, if there is one.
void applyLookSettings(qv::Run& run);

}  // namespace player
