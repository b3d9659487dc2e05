/*
 * Turns the page by the first finger's travel, adding to two kept angles and rebuilding the
 * rotation from them.
 */
#include "items/paper_drag.h"

#include "platform/input/input_system.h"

QV_DEFINE_TYPE(纸质拖动, "纸质拖动", qv::Component)

void 纸质拖动::reflect(qv::TypeBuilder<纸质拖动>& type) {
  type.field("yi", &纸质拖动::yi)
      .field("_lingmd", &纸质拖动::_lingmd)
      .field("xo1", &纸质拖动::xo1)
      .field("xo2", &纸质拖动::xo2)
      .field("_M_Screenpos", &纸质拖动::M_Screenpos)
      .field("ab", &纸质拖动::ab);
}

void 纸质拖动::start() {
  input_ = run().system<qv::InputSystem>();
}

// Any finger counts, also one pressing a button of the paper view.
void 纸质拖动::update() {
  if (!input_ || input_->touchCount() < 1)
    return;
  qv::Vec2 d = input_->touch(0).deltaPosition;
  float dt = run().time().deltaTime;
  // 10 pixels in a 0.02 s frame at _lingmd 4 add 0.8 degrees.
  xo1 += d.y * _lingmd * dt;
  xo2 -= d.x * _lingmd * dt;
  transform().setLocalRotation(qv::Quat::euler(xo1, xo2, 0));
}

// Clears the angles only; the transform follows at the next update with a finger down.
void 纸质拖动::归零() {
  xo1 = 0;
  xo2 = 0;
}
