/*
 * Registers checks that compare what three player components ask of their animators with what
 * those animators offer. The names come from the components' own constants, so changing a
 * constant's text changes the check with it.
 */
#include "player/player_load_checks.h"

#include "common/animator_needs.h"
#include "player/hiding_panel.h"
#include "player/run_and_sanity.h"
#include "player/third_person_movement.h"

using Need = common::AnimatorNeed;

void addPlayerLoadChecks(qv::LintChecks& checks) {
  checks.add<跑步和san值组件>([](const 跑步和san值组件& c, qv::LintReporter& report) {
    // The running animation is driven by a Bool parameter, the drink by a named state, hence the
    // two kinds.
    const Need running[] = {{Need::Kind::Bool, 跑步和san值组件::kRunning}};
    const Need drink[] = {{Need::Kind::State, 跑步和san值组件::kDrink}};
    common::checkAnimatorNeeds(c.动画, "动画", running, report);
    common::checkAnimatorNeeds(c.动画杏仁水, "动画杏仁水", drink, report);
  });
  checks.add<躲藏系统>([](const 躲藏系统& c, qv::LintReporter& report) {
    // A state newly played by the panel must be added here by hand.
    const Need states[] = {{Need::Kind::State, 躲藏系统::kLookBack},
                           {Need::Kind::State, 躲藏系统::kTurnBack},
                           {Need::Kind::State, 躲藏系统::kHide},
                           {Need::Kind::State, 躲藏系统::kUnhide}};
    common::checkAnimatorNeeds(c.动画, "动画", states, report);
  });
  checks.add<移动第二人称>([](const 移动第二人称& c, qv::LintReporter& report) {
    const Need walking[] = {{Need::Kind::Bool, 移动第二人称::kWalking}};
    common::checkAnimatorNeeds(c.动画, "动画", walking, report);
  });
}
