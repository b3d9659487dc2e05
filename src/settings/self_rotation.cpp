/*
 * Turns its object in proportion to each frame's time, so the speed does not depend on the frame
 * rate.
 */
#include "settings/self_rotation.h"

QV_DEFINE_TYPE(自传, "自传", qv::Component)

void 自传::reflect(qv::TypeBuilder<自传>& type) {
  type.field("速度", &自传::速度);
}

void 自传::update() {
  transform().rotate({0, 0, 速度 * run().time().deltaTime});
}
