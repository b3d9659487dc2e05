/*
 * Turns the sanity slider into feedback and death each frame, then sets the walk or run speed on
 * the movement component. The slider comes from the drain component on the canvas, and the run
 * flag from the stamina component reached through the canvas settings; this component only reads
 * that flag. Sanity is handled first, so a missing movement component stops the speed change but
 * not the death check. Drinking is a separate timed sequence that raises the same slider.
 */
#include "player/run_and_sanity.h"

#include "common/fault.h"
#include "common/names.h"
#include "common/screen.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_effect.h"
#include "platform/input/haptics.h"
#include "platform/ui/slider.h"
#include "player/first_person_movement.h"
#include "player/player_canvas_settings.h"
#include "player/sanity_drain.h"
#include "player/stamina.h"

QV_DEFINE_TYPE(跑步和san值组件, "跑步和san值组件", qv::Component)

void 跑步和san值组件::reflect(qv::TypeBuilder<跑步和san值组件>& type) {
  type.field("跑步速度", &跑步和san值组件::跑步速度)
      .field("走路速度", &跑步和san值组件::走路速度)
      .field("无限体力", &跑步和san值组件::无限体力)
      .field("移动", &跑步和san值组件::移动)
      .field("画布", &跑步和san值组件::画布)
      .field("动画", &跑步和san值组件::动画)
      .field("判断显示san", &跑步和san值组件::判断显示san)
      .field("喝掉杏仁水动画", &跑步和san值组件::喝掉杏仁水动画)
      .field("特效", &跑步和san值组件::特效)
      .field("低于san值", &跑步和san值组件::低于san值)
      .field("san值", &跑步和san值组件::san值)
      .field("加的值", &跑步和san值组件::加的值)
      .field("动画杏仁水", &跑步和san值组件::动画杏仁水)
      .field("死亡机制", &跑步和san值组件::死亡机制)
      .action("使用杏仁水", &跑步和san值组件::使用杏仁水);
}

void 跑步和san值组件::start() {
  qv::GameObject* canvas = run().find(names::kCanvas);
  画布 = canvas ? canvas->getComponent<玩家画布设置>() : nullptr;
  san值逻辑* drain = canvas ? canvas->getComponent<san值逻辑>() : nullptr;
  // Without a drain component the slider stays null, and san损伤 then skips the heartbeat and the
  // death check as well.
  san值 = drain ? drain->san滑动条 : nullptr;
  移动 = getComponent<::移动>();
  if (!画布 || !drain)
    common::reportFault(*this, faults_, "画布", "no 玩家画布设置 and san值逻辑 on 画布");
  if (!移动)
    common::reportFault(*this, faults_, "移动", "no 移动 on the player object");
}

void 跑步和san值组件::update() {
  san损伤();
  if (!移动)
    return;
  // Unlimited stamina gives the run speed whether or not the run button is on, and leaves the
  // animator's flag as it was.
  if (无限体力) {
    移动->一般速度 = 跑步速度;
    return;
  }
  setSpeedAndMotion();
}

void 跑步和san值组件::heartbeat(bool low) {
  if (!low) {
    // Resting at zero makes the first low frame beat at once.
    nextBeat_ = 0;
    return;
  }
  nextBeat_ -= run().time().deltaTime;
  if (nextBeat_ > 0)
    return;
  // Restarting from the full second drops the overshoot: with 0.3 s frames a beat comes every
  // fourth frame, 1.2 s apart.
  nextBeat_ = kBeatSeconds;
  qv::hapticPulse(run(), "heartbeat", 0.4f, 0.1f);
}

void 跑步和san值组件::san损伤() {
  if (!san值) {
    common::reportFault(*this, faults_, "san值", "no sanity slider (san值逻辑.san滑动条 on 画布)");
    return;
  }
  const float value = san值->value();
  if (判断显示san) {
    // Testing the active state starts or stops the effect only on a crossing; a value equal to the
    // threshold counts as low.
    if (value <= 低于san值 && !判断显示san->activeSelf()) {
      判断显示san->setActive(true);
      if (特效)
        特效->play();
    } else if (判断显示san->activeSelf() && value > 低于san值) {
      判断显示san->setActive(false);
      if (特效)
        特效->stop();
    }
  } else {
    common::reportMissing(*this, faults_, "判断显示san");
  }
  heartbeat(value <= 低于san值);
  // Death triggers at 0.5, not at zero, and the test repeats on later frames that are still this
  // low.
  if (value <= 0.5f) {
    if (死亡机制)
      common::openDeathScreen(*死亡机制, "sanity");
    else
      common::reportMissing(*this, faults_, "死亡机制");
  }
}

// On false `running` is untouched, and the caller leaves the last speed and animation in place.
bool 跑步和san值组件::runFlag(bool& running) {
  跑步脚本* stamina = 画布 && 画布->跑步 ? 画布->跑步->getComponent<跑步脚本>() : nullptr;
  if (!stamina) {
    common::reportFault(*this, faults_, "跑步", "no 跑步脚本 on 玩家画布设置.跑步");
    return false;
  }
  running = stamina->跑步状态;
  return true;
}

void 跑步和san值组件::setSpeedAndMotion() {
  bool running = false;
  if (!runFlag(running))
    return;
  const bool moving = 移动->v3.x != 0;
  float wanted = 走路速度;
  if (!running) {
    if (动画 && 动画->getBool("p"))
      动画->setBool(kRunning, false);
  } else {
    if (动画 && !动画->getBool("p") && moving)
      动画->setBool(kRunning, true);
    else if (动画 && 动画->getBool("p") && !moving)
      动画->setBool(kRunning, false);
    wanted = 跑步速度;
  }
  if (移动->一般速度 != wanted)
    移动->一般速度 = wanted;
}

void 跑步和san值组件::使用杏仁水() {
  if (动画杏仁水)
    动画杏仁水->play(kDrink);
  if (喝掉杏仁水动画)
    喝掉杏仁水动画->setActive(true);
  startSequence(wdwad());
}

qv::Sequence 跑步和san值组件::wdwad() {
  co_await qv::waitSeconds(kDrinkSeconds);
  if (喝掉杏仁水动画)
    喝掉杏仁水动画->setActive(false);
  // Read after the wait, so the drain during those seconds still counts: 40 at the drink, 4 lost
  // meanwhile and 30 gained asks for 66.
  if (san值)
    san值->setValue(san值->value() + 加的值);
}
