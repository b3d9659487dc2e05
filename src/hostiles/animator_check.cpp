/*
 * Looks up each required name in the animator's controller and reports those that are absent or of
 * another kind. An animator without a controller is passed over.
 */
#include "hostiles/animator_check.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/core/run.h"

namespace hostiles {

void checkAnimatorBools(const qv::Component& c, common::FaultMemo& memo, qv::Animator& animator,
                        std::initializer_list<const char*> names) {
  qv::AnimatorController* controller = animator.controller.get();
  if (!controller)
    return;  // the animator reports that itself
  // The controller must be loaded before its parameters are looked up.
  controller->ensureLoaded(c.run());
  for (const char* name : names) {
    // A negative index means not found, so it is tested before it is used to index the list.
    const int index = controller->parameterIndex(name);
    const bool isBool =
        index >= 0 && controller->parameters()[index].kind == qv::AnimatorParameter::Kind::Bool;
    if (!isBool)
      common::reportFault(c, memo, "动画",
                          "controller '" + controller->name + "' has no bool " + name);
  }
}

}  // namespace hostiles
