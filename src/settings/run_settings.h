#pragma once
// The player's settings that belong to the run as a whole, applied as it
// starts and again the moment the settings page changes one: the language,
// the text size, the frame-rate cap and battery saver, the sound mixer and
// the touch layout. (The look's own settings are read by touch look.)

#include "platform/core/run.h"

namespace settings {

void applyLanguage(qv::Run& run);
void applyTextScale(qv::Run& run);
// The stored cap, or the battery saver's lower one while that is on.
void applyFramePace(qv::Run& run);
void applyVolumes(qv::Run& run);
void applyBrightness(qv::Run& run);
void applyHaptics(qv::Run& run);
void applyRunSettings(qv::Run& run);

bool batterySaver(qv::Run& run);

}  // namespace settings
