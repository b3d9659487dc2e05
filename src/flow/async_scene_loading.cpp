/*
 * Starts a background load of "小游戏2" whenever the object is enabled; the load's progress callback
 * feeds the slider and decides when the scene may come in.
 */
#include "flow/async_scene_loading.h"

#include "common/fault.h"
#include "common/scene_requests.h"

QV_DEFINE_TYPE(异步加载场景, "异步加载场景", qv::Component)

void 异步加载场景::reflect(qv::TypeBuilder<异步加载场景>& type) {
  type.field("灵敏度", &异步加载场景::灵敏度);
}

void 异步加载场景::onEnable() {
  startSequence(加载小游戏());
}

qv::Sequence 异步加载场景::加载小游戏() {
  return common::heldLoad(*this, "小游戏2", [this](float progress) {
    if (灵敏度)
      灵敏度->setValue(progress);
    else
      common::reportMissing(*this, "灵敏度");
    // Reached without a slider too, so a missing one costs only the display.
    return progress >= kReadyProgress;
  });
}
