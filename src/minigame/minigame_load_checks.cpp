/*
 * Checks that the character's animator has the bool that its movement sets; both use the same
 * constant, so the name cannot drift apart.
 */
#include "minigame/minigame_load_checks.h"

#include "common/animator_needs.h"
#include "minigame/minigame_movement.h"

void addMinigameLoadChecks(qv::LintChecks& checks) {
  using Need = common::AnimatorNeed;
  checks.add<小游戏移动>([](const 小游戏移动& c, qv::LintReporter& report) {
    const Need walking[] = {{Need::Kind::Bool, 小游戏移动::kWalking}};
    common::checkAnimatorNeeds(c.动画, "动画", walking, report);
  });
}
