/*
 * Registers load-time checks for two hostile components. Each lists the bool parameters it needs,
 * taken from the component's own name constants, and passes them with its animator to the shared
 * checker, which receives the reporter.
 */
#include "hostiles/hostiles_load_checks.h"

#include "common/animator_needs.h"
#include "hostiles/survivor.h"
#include "hostiles/tracking_follower.h"

using Need = common::AnimatorNeed;

void addHostilesLoadChecks(qv::LintChecks& checks) {
  checks.add<求生者代码>([](const 求生者代码& c, qv::LintReporter& report) {
    const Need modes[] = {{Need::Kind::Bool, 求生者代码::kWalking},
                          {Need::Kind::Bool, 求生者代码::kOtherPose}};
    common::checkAnimatorNeeds(c.动画, "动画", modes, report);
  });
  checks.add<追踪摄像机>([](const 追踪摄像机& c, qv::LintReporter& report) {
    const Need walking[] = {{Need::Kind::Bool, 追踪摄像机::kWalking}};
    common::checkAnimatorNeeds(c.动画, "动画", walking, report);
  });
}
