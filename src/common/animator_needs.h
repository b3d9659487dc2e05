#pragma once
// The animator parameters and states components name, checked when a scene
// loads: a name the controller lacks would otherwise only show as a log
// line when the player gets there.

#include <span>
#include <string_view>

#include "platform/animation/animator.h"
#include "platform/scene/lint_checks.h"

namespace common {

struct AnimatorNeed {
  enum class Kind { Bool, Trigger, State };
  Kind kind;
  std::string_view name;
};

// Reports under `field` each need the controller of `animator` lacks. An
// unset animator or controller, or one not read from content, is left to the
// checks that report those.
void checkAnimatorNeeds(const qv::Ref<qv::Animator>& animator, std::string_view field,
                        std::span<const AnimatorNeed> needs, qv::LintReporter& report);

}  // namespace common
