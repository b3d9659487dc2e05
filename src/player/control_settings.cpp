/*
 * Carries saved preferences to the controls: one function builds a touch layout for the input
 * system, the other has the camera's look component read its own settings.
 */
#include "player/control_settings.h"

#include "common/keys.h"
#include "common/names.h"
#include "common/stores.h"
#include "platform/input/input_system.h"
#include "player/touch_look.h"

namespace player {

void applyTouchLayout(qv::Run& run) {
  qv::InputSystem* input = run.system<qv::InputSystem>();
  if (!input)
    return;
  // Built from defaults, not from the layout in use, so a member not set here goes back to its
  // default.
  qv::TouchLayout layout;
  layout.leftHanded = common::preference(run, prefs::kLeftHanded) != 0;
  layout.stickDeadZone = common::preference(run, prefs::kStickDeadZone);
  layout.stickSize = common::preference(run, prefs::kStickSize);
  layout.stickOpacity = common::preference(run, prefs::kStickOpacity);
  layout.stickFixed = common::preference(run, prefs::kStickFixed) != 0;
  input->setLayout(layout);
}

void applyLookSettings(qv::Run& run) {
  qv::GameObject* camera = run.find(names::kPlayerCamera);
  if (滑动* look = camera ? camera->getComponent<滑动>() : nullptr)
    look->readSettings();
}

}  // namespace player
