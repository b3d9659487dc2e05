#include "settings/settings_panel.h"

#include "platform/storage/preferences.h"
#include "player/touch_look.h"
#include "settings/settings_support.h"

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

// Touch look reads the same key on its own first frame, so both start alike.
void 设置脚本::start() {
  if (!灵敏度) {
    settings::reportOnce(*this, "slider", "灵敏度 is not set");
    return;
  }
  auto* prefs = run().system<qv::Preferences>();
  灵敏度->setValue(prefs ? prefs->getFloat("灵敏度", kDefaultSensitivity) : kDefaultSensitivity);
}

void 设置脚本::设置灵敏度() {
  if (!灵敏度) {
    settings::reportOnce(*this, "slider", "灵敏度 is not set");
    return;
  }
  float value = 灵敏度->value();
  if (auto* prefs = run().system<qv::Preferences>())
    prefs->setFloat("灵敏度", value);
  else
    settings::reportOnce(*this, "preferences", "no preferences store: the sensitivity is not kept");
  if (滑动* look = settings::touchLook(run()))
    look->_lingmd = value;
}

// The time scale goes back to 1 whatever it was when the panel opened.
void 设置脚本::关闭自己() {
  run().time().timeScale = 1;
  if (滑动* look = settings::touchLook(run()))
    look->是否滑动 = true;
  if (玩家画布)
    玩家画布->setActive(true);
  else
    settings::reportOnce(*this, "hud", "玩家画布 is not set");
  gameObject().setActive(false);
}

// Through the run, so the last frame's saves are committed before the end.
void 设置脚本::退出游戏() {
  run().quit();
}

void 设置脚本::帧数设置() {
  qv::GameObject* layers = run().find("其他图层");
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
