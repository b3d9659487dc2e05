/*
 * Supplies free functions for aiming and for checking animators. The two aiming helpers turn the
 * transform they are given, so a caller's object keeps the new rotation afterwards.
 */
#include "hostiles/hostiles_support.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/core/run.h"

namespace hostiles {

std::optional<qv::RaycastHit> sightRay(qv::PhysicsWorld& physics, qv::Transform& eye,
                                       qv::Vec3 target) {
  // The turn comes first because the ray follows the forward vector it produces.
  eye.lookAt(target);
  return physics.raycast(eye.position(), eye.forward());
}

void faceYawOnly(qv::Transform& t, qv::Vec3 point) {
  t.lookAt(point);
  const float yaw = t.eulerAngles().y;
  // Rebuilt from yaw alone: a look with pitch 20 and yaw 90 ends as pitch 0 and yaw 90.
  t.setRotation(qv::Quat::euler(0, yaw, 0));
}

void checkAnimatorBools(const qv::Component& c, player::FaultMemo& memo, qv::Animator& animator,
                        std::initializer_list<const char*> names) {
  qv::AnimatorController* controller = animator.controller.get();
  if (!controller)
    return;  // the animator reports that itself
  // Parameters are looked up only after the controller is loaded.
  controller->ensureLoaded(c.run());
  for (const char* name : names) {
    const int index = controller->parameterIndex(name);
    const bool isBool =
        index >= 0 && controller->parameters()[index].kind == qv::AnimatorParameter::Kind::Bool;
    if (!isBool)
      player::reportOnce(c, memo, name,
                         "animator controller '" + controller->name + "' has no bool " + name);
  }
}

}  // namespace hostiles
