/*
 * Compares the distance to the player with a radius in update and, once inside it, swaps the two
 * sets of controls. The swap must not run again, so it ends by destroying an object that holds
 * this component, or else by disabling the component.
 */
#include "hostiles/tv_level_switch.h"

QV_DEFINE_TYPE(电视关卡临时脚本, "电视关卡临时脚本", qv::Component)

void 电视关卡临时脚本::reflect(qv::TypeBuilder<电视关卡临时脚本>& type) {
  type.field("射线检测距离", &电视关卡临时脚本::射线检测距离)
      .field("玩家", &电视关卡临时脚本::玩家)
      .field("销毁物体", &电视关卡临时脚本::销毁物体)
      .field("画布1", &电视关卡临时脚本::画布1)
      .field("画布2", &电视关卡临时脚本::画布2)
      .field("遥感1", &电视关卡临时脚本::遥感1)
      .field("遥感2", &电视关卡临时脚本::遥感2)
      .field("花屏", &电视关卡临时脚本::花屏)
      .field("故障", &电视关卡临时脚本::故障);
}

// Walks from the component's own object up through its parents. A null doomed matches none of them
// and gives false.
bool destroys(const qv::GameObject* doomed, const qv::Component& c) {
  for (const qv::Transform* t = &c.transform(); t; t = t->parent()) {
    if (&t->gameObject() == doomed)
      return true;
  }
  return false;
}

void 电视关卡临时脚本::update() {
  if (!玩家) {
    common::reportMissing(*this, faults_, "玩家");
    return;
  }
  if (qv::distance(transform().position(), 玩家->position()) < 射线检测距离)
    switchControls();
}

void 电视关卡临时脚本::switchControls() {
  common::setActive(*this, 画布1, "画布1", false);
  common::setActive(*this, 遥感1, "遥感1", false);
  common::setActive(*this, 遥感2, "遥感2", true);
  common::setActive(*this, 画布2, "画布2", true);
  common::setActive(*this, 花屏, "花屏", true);
  // The run removes the glitch after two seconds, so its end does not depend on this component,
  // which may be gone by then.
  if (common::setActive(*this, 故障, "故障", true))
    run().destroy(*故障, kGlitchSeconds);
  // A 销毁物体 that does not hold this component would switch every frame.
  if (!destroys(销毁物体.get(), *this)) {
    common::reportFault(*this, faults_, "销毁物体",
                        "does not hold this component; the switch is turned off");
    setEnabled(false);
  }
  // Stays last, because this call can destroy the component whose method is running.
  if (销毁物体)
    run().destroyImmediate(*销毁物体);
}
