#include "player/control_settings.h"

#include <cmath>

#include "common/keys.h"
#include "common/names.h"
#include "common/stores.h"
#include "platform/input/input_system.h"
#include "platform/storage/preferences.h"
#include "player/touch_look.h"

namespace player {

namespace {

// Until the player stores a dead zone of their own, each stick keeps the one
// its content authored (0 walks at any deflection).
float ownDeadZone(qv::Run& run) {
  const qv::Preferences* p = run.system<qv::Preferences>();
  const float stored = p ? p->getFloat(prefs::kStickDeadZone.name, NAN) : NAN;
  return std::isnan(stored) ? -1 : common::preference(run, prefs::kStickDeadZone);
}

}  // namespace

void applyTouchLayout(qv::Run& run) {
  qv::InputSystem* input = run.system<qv::InputSystem>();
  if (!input)
    return;
  qv::TouchLayout layout;
  layout.leftHanded = common::preference(run, prefs::kLeftHanded) != 0;
  layout.stickDeadZone = ownDeadZone(run);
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
