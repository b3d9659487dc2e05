/*
 * Keeps one shared instance per run and switches the player's look, walking and canvas together.
 * Both lock calls go through setLock() with opposite flags, which sets the look through setLook(),
 * then the movement flag, then the canvas. The targets are found separately, so a missing one is
 * logged and the others still switch.
 */
#include "player/global_references.h"

#include <string>

#include "common/names.h"
#include "items/interaction_ray.h"  // the one allowed player -> items edge
#include "player/first_person_movement.h"
#include "player/touch_look.h"

QV_DEFINE_TYPE(全局变量, "全局变量", qv::Component)

void 全局变量::reflect(qv::TypeBuilder<全局变量>& type) {
  type.field("画布", &全局变量::画布)
      .field("背包", &全局变量::背包)
      .field("玩家是否可被袭击者攻击", &全局变量::玩家是否可被袭击者攻击);
}

namespace {
struct SharedGlobals {
  qv::Ref<全局变量> instance;
};
}  // namespace

qv::Ref<全局变量>& 全局变量::instance(qv::Run& run) {
  return run.state<SharedGlobals>().instance;
}

void 全局变量::awake() {
  // The first of a scene keeps the place; one of an unloaded scene already
  // reads as absent.
  qv::Ref<全局变量>& shared = instance(run());
  // The second test keeps the current holder from destroying itself if awake() runs on it again.
  if (shared && shared.get() != this) {
    run().destroy(*this);
    return;
  }
  shared = this;
}

void 全局变量::使玩家不可移动(qv::Run& run) {
  setLock(run, false, "使玩家不可移动");
}

void 全局变量::使玩家恢复移动(qv::Run& run) {
  setLock(run, true, "使玩家恢复移动");
}

void 全局变量::setLook(qv::Run& run, bool free, std::string_view by) {
  滑动* look = nullptr;
  if (qv::GameObject* camera = run.find(names::kPlayerCamera))
    look = camera->getComponent<滑动>();
  if (look) {
    look->是否滑动 = free;
    return;
  }
  const std::string text = std::string(by) + ": no 滑动 on " + std::string(names::kPlayerCamera);
  run.log().errorOnce(text, text);
}

void 全局变量::setLock(qv::Run& run, bool free, const char* what) {
  // Part of each errorOnce key, so a target missing on lock and on release is reported once for
  // each.
  const std::string where = std::string("全局变量.") + what;
  setLook(run, free, where);

  移动* movement = nullptr;
  if (qv::GameObject* player = run.find(names::kPlayer))
    movement = player->getComponent<移动>();
  if (movement)
    movement->是否移动 = free;
  else
    run.log().errorOnce(where + "/move", where + ": no 移动 on 角色");

  const qv::Ref<全局变量>& shared = instance(run);
  // The flag doubles as the canvas's active state: locking hides it, releasing shows it.
  if (shared && shared->画布)
    shared->画布->setActive(free);
  else
    run.log().errorOnce(where + "/canvas", where + ": no 全局变量 with its 画布 (玩家画布)");
}
