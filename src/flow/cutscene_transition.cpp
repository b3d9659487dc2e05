/*
 * Adds up frame times and requests the next scene once CGtime seconds are reached, again on each
 * later frame until the scene goes; a skip requests it at once.
 */
#include "flow/cutscene_transition.h"

#include "common/scene_requests.h"

QV_DEFINE_TYPE(CG转场, "CG转场", qv::Component)

void CG转场::reflect(qv::TypeBuilder<CG转场>& type) {
  type.field("CGtime", &CG转场::CGtime)
      .unit("s")
      .atLeast(0)
      .field("场景序号", &CG转场::场景序号)
      .field("tim", &CG转场::tim)
      .action("跳过", &CG转场::跳过);
}

void CG转场::start() {
  tim = 0;
}

void CG转场::update() {
  tim += run().time().deltaTime;
  if (tim >= static_cast<float>(CGtime))
    common::loadScene(*this, 场景序号);
}

void CG转场::跳过() {
  common::loadScene(*this, 场景序号);
}
