/*
 * Advances a door's swing by one frame and tells the caller through the result whether to step
 * again.
 */
#include "items/door_swing.h"

#include "platform/core/math.h"

namespace items {

Swing swingStep(qv::Transform& leaf, float& amplitude, int speed, float sign, float deltaTime) {
  qv::Vec3 e = leaf.localEulerAngles();
  float dz = e.z - amplitude;
  if (dz * dz < qv::kSameSquared)
    return Swing::Caught;
  if (amplitude > 0)
    amplitude -= 90 * deltaTime;
  else
    amplitude = 0;
  e = leaf.localEulerAngles();
  qv::Vec3 target{e.x, e.y, sign * amplitude};
  leaf.setLocalEulerAngles(qv::moveTowards(e, target, float(speed) * deltaTime));
  return amplitude > 0 ? Swing::Going : Swing::RunOut;
}

}  // namespace items
