/*
 * Looks up each parameter or state a component names in the animator's controller and reports the
 * ones that are absent.
 */
#include "common/animator_needs.h"

#include <string>

namespace common {

namespace {

const char* kindName(AnimatorNeed::Kind kind) {
  switch (kind) {
    case AnimatorNeed::Kind::Bool:
      return "bool";
    case AnimatorNeed::Kind::Trigger:
      return "trigger";
    case AnimatorNeed::Kind::State:
      return "state";
  }
  return "";
}

// A parameter must match in kind as well as name: a Bool need whose name belongs to a trigger
// parameter counts as lacking.
bool has(const qv::AnimatorController& c, const AnimatorNeed& need) {
  if (need.kind == AnimatorNeed::Kind::State)
    return c.stateIndex(need.name) >= 0;
  const int p = c.parameterIndex(need.name);
  if (p < 0)
    return false;
  // State needs have already returned, so whatever is not a Trigger here is a Bool.
  const auto want = need.kind == AnimatorNeed::Kind::Trigger ? qv::AnimatorParameter::Kind::Trigger
                                                             : qv::AnimatorParameter::Kind::Bool;
  return c.parameters()[std::size_t(p)].kind == want;
}

}  // namespace

void checkAnimatorNeeds(const qv::Ref<qv::Animator>& animator, std::string_view field,
                        std::span<const AnimatorNeed> needs, qv::LintReporter& report) {
  const qv::AnimatorController* c = animator ? animator->controller.get() : nullptr;
  // Without a ready controller every need would be reported as lacking, so nothing is checked.
  if (!c || !c->ready())
    return;
  for (const AnimatorNeed& need : needs) {
    if (!has(*c, need))
      report.error(field, "controller '" + c->name + "' has no " + kindName(need.kind) + " '" +
                              std::string(need.name) + "'");
  }
}

}  // namespace common
