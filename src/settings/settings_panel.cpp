#include "settings/settings_panel.h"

#include "common/fault.h"
#include "common/names.h"
#include "common/stores.h"
#include "player/global_references.h"
#include "player/touch_look.h"

QV_DEFINE_TYPE(设置脚本, "设置脚本", qv::Component)

void 设置脚本::reflect(qv::TypeBuilder<设置脚本>& type) {
  type.field("灵敏度", &设置脚本::灵敏度)
      .field("玩家画布", &设置脚本::玩家画布)
      .action("设置灵敏度", &设置脚本::设置灵敏度)
      .action("关闭自己", &设置脚本::关闭自己)
      .action("退出游戏", &设置脚本::退出游戏)
      .action("帧数设置", &设置脚本::帧数设置)
      .action("设置低帧率", &设置脚本::设置低帧率)
      .action("设置中帧率", &设置脚本::设置中帧率)
      .action("设置高帧率", &设置脚本::设置高帧率)
      .action("设置极限帧率", &设置脚本::设置极限帧率);
}

// Touch look reads the same key, in the same range, on its own first frame,
// so both start alike. Showing the stored value is no change of the
// player's: the slider's change action must not store it back.
void 设置脚本::start() {
  if (!灵敏度) {
    common::reportMissing(*this, "灵敏度");
    return;
  }
  showing_ = true;
  灵敏度->minValue = prefs::kTouchSensitivity.min;
  灵敏度->maxValue = prefs::kTouchSensitivity.max;
  灵敏度->setValue(common::preference(run(), prefs::kTouchSensitivity));
  showing_ = false;
}

void 设置脚本::设置灵敏度() {
  if (showing_)
    return;
  if (!灵敏度) {
    common::reportMissing(*this, "灵敏度");
    return;
  }
  float value = 灵敏度->value();
  common::setPreference(*this, prefs::kTouchSensitivity, value);
  qv::GameObject* camera = run().find(names::kPlayerCamera);
  if (滑动* look = camera ? camera->getComponent<滑动>() : nullptr)
    look->_lingmd = value;
}

// The time scale goes back to 1 whatever it was when the panel opened. A
// menu without a player has no look to switch back on.
void 设置脚本::关闭自己() {
  run().time().timeScale = 1;
  if (run().find(names::kPlayerCamera))
    全局变量::setLook(run(), true, "设置脚本.关闭自己");
  common::setActive(*this, 玩家画布, "玩家画布", true);
  gameObject().setActive(false);
}

// Through the run, so the last frame's saves are committed before the end.
void 设置脚本::退出游戏() {
  run().quit();
}

void 设置脚本::帧数设置() {
  qv::GameObject* layers = run().find(names::kOtherLayers);
  qv::Transform* readout = layers ? layers->transform().child(0) : nullptr;
  if (readout)
    readout->gameObject().setActive(!readout->gameObject().activeSelf());
}

void 设置脚本::设置低帧率() {
  capFrameRate(25);
}
void 设置脚本::设置中帧率() {
  capFrameRate(60);
}
void 设置脚本::设置高帧率() {
  capFrameRate(90);
}
void 设置脚本::设置极限帧率() {
  capFrameRate(120);
}

void 设置脚本::capFrameRate(int framesPerSecond) {
  run().time().targetFrameRate = framesPerSecond;
}
