/*
 * Checks that an arena can be cleared. checkArena reports each unset reference, then walks the
 * scene from its roots and reports the coins that do not lie below the counted parent.
 */
#include "minigame/minigame_lint.h"

#include "minigame/coin.h"
#include "minigame/world_manager.h"
#include "platform/core/scene.h"

namespace {

// Coins outside the counted parent never lower the counter, so the gate
// would never open.
void coinsUnder(const qv::GameObject& object, const qv::Transform& parent,
                qv::LintReporter& report) {
  const qv::Transform* above = object.transform().parent();
  // The test starts at the coin's parent, which is null for a scene root, so a coin placed there
  // is reported too.
  if (object.getComponent<获得金币>() && !(above && above->isChildOf(parent)))
    report.error("金币数量", "the coin " + object.path() + " is not below " +
                                 parent.gameObject().path() + ", so it is never counted");
  const qv::Transform& t = object.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    coinsUnder(t.child(i)->gameObject(), parent, report);
}

void checkArena(const 小游戏世界管理& m, qv::LintReporter& report) {
  for (auto [field, set] : {std::pair{"金币数量", bool(m.金币数量)},
                            {"显示金币", bool(m.显示金币)},
                            {"缠缘之门", bool(m.缠缘之门)},
                            {"门", bool(m.门)}}) {
    if (!set)
      report.error(field, "not set");
  }
  // Already reported above; without the parent there is nothing to measure the coins against.
  if (!m.金币数量)
    return;
  if (qv::Scene* scene = m.gameObject().scene()) {
    for (const auto& root : scene->roots())
      coinsUnder(*root, m.金币数量->transform(), report);
  }
}

}  // namespace

void addMinigameLintChecks(qv::LintChecks& checks) {
  checks.add<小游戏世界管理>(checkArena);
}
