/*
 * Measures each frame how far the player is from this object and, within range, casts a sight ray
 * that loads the configured scene when it hits.
 */
#include "flow/tv_cutscene_transition.h"

#include "common/fault.h"
#include "common/scene_requests.h"
#include "common/sight.h"

QV_DEFINE_TYPE(电视临时CG转, "电视临时CG转", qv::Component)

void 电视临时CG转::reflect(qv::TypeBuilder<电视临时CG转>& type) {
  type.field("自身", &电视临时CG转::自身)
      .field("射线检测距离", &电视临时CG转::射线检测距离)
      .unit("m")
      .above(0)
      .field("玩家", &电视临时CG转::玩家)
      .field("场景序号", &电视临时CG转::场景序号);
}

void 电视临时CG转::update() {
  if (!玩家 || !自身) {
    common::reportMissing(*this, !玩家 ? "玩家" : "自身");
    return;
  }
  // Range is taken from this object; 自身 is only where the ray starts.
  float d = qv::distance(transform().position(), 玩家->position());
  if (d < 射线检测距离) {
    if (common::sightRayHits(*this, *自身, 玩家->position()))
      common::loadScene(*this, 场景序号);
  }
}
