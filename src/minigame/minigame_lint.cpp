#include "minigame/minigame_lint.h"

#include <vector>

#include "minigame/coin.h"
#include "minigame/world_manager.h"
#include "platform/core/scene.h"

namespace {

void managersIn(const qv::GameObject& object, std::vector<const 小游戏世界管理*>& out) {
  if (const 小游戏世界管理* m = object.getComponent<小游戏世界管理>())
    out.push_back(m);
  const qv::Transform& t = object.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    managersIn(t.child(i)->gameObject(), out);
}

// The counter counts the direct children of 金币数量 and a coin removes its
// own object: a coin anywhere else (deeper included) is never counted off,
// so the gate would never open. Reported on the coin, at its own line.
void checkCoin(const 获得金币& coin, qv::LintReporter& report) {
  const qv::Scene* scene = coin.gameObject().scene();
  if (!scene)
    return;
  std::vector<const 小游戏世界管理*> managers;
  for (const auto& root : scene->roots())
    managersIn(*root, managers);
  const qv::Transform* above = coin.transform().parent();
  const qv::Transform* counted = nullptr;
  for (const 小游戏世界管理* m : managers) {
    if (!m->金币数量)
      continue;
    counted = &m->金币数量->transform();
    if (above == counted)
      return;
  }
  if (counted)
    report.error("(parent)", "the coin is not a direct child of " + counted->gameObject().path() +
                                 ", whose children the counter counts, so taking it leaves "
                                 "the count as it was");
}

void checkArena(const 小游戏世界管理& m, qv::LintReporter& report) {
  for (auto [field, set] : {std::pair{"金币数量", bool(m.金币数量)},
                            {"显示金币", bool(m.显示金币)},
                            {"缠缘之门", bool(m.缠缘之门)},
                            {"门", bool(m.门)}}) {
    if (!set)
      report.error(field, "not set");
  }
}

}  // namespace

void addMinigameLintChecks(qv::LintChecks& checks) {
  checks.add<小游戏世界管理>(checkArena);
  checks.add<获得金币>(checkCoin);
}
