#include "flow/cutscene_transition.h"

#include "flow/flow_support.h"

QV_DEFINE_TYPE(CG转场, "CG转场", qv::Component)

void CG转场::reflect(qv::TypeBuilder<CG转场>& type) {
  type.field("CGtime", &CG转场::CGtime)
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
    loadSceneAt(*this, 场景序号);
}

void CG转场::跳过() {
  loadSceneAt(*this, 场景序号);
}
