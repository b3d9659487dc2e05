/*
 * Tells whether an object carries an enabled touch-only control by testing its components' types
 * against TouchOnly and Joystick; the marker itself has no fields to reflect.
 */
#include "platform/ui/touch_only.h"

#include "platform/core/run.h"
#include "platform/ui/joystick.h"

QV_DEFINE_TYPE(qv::TouchOnly, "TouchOnly", qv::Component)

namespace qv {

void TouchOnly::reflect(TypeBuilder<TouchOnly>&) {}

bool isTouchOnly(const GameObject& object) {
  for (const auto& c : object.components()) {
    if ((c->type().isA(TouchOnly::staticType()) || c->type().isA(Joystick::staticType())) &&
        c->isActiveAndEnabled())
      return true;
  }
  return false;
}

}  // namespace qv
