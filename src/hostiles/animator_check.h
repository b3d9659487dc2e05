#pragma once
// A hostile's animator checked when it starts, so a controller that lacks a
// parameter the hostile sets shows when the scene starts, not when a mode
// first needs it.

#include <initializer_list>

#include "common/fault.h"

namespace qv {
class Animator;
}

namespace hostiles {

// Reports once each name that is not a bool parameter of the animator's controller.
void checkAnimatorBools(const qv::Component& c, common::FaultMemo& memo, qv::Animator& animator,
                        std::initializer_list<const char*> names);

}  // namespace hostiles
