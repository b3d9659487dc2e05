/*
 * Drives one attacker through a repeating cycle: wait for a drawn delay, appear near the player,
 * count how long the player looks, then either vanish or lunge. 判断出现时间() runs the steps in a fixed
 * order each frame, and they share three timers: 时间 since the cycle began, 倒计时隐藏 while shown and
 * 仇恨值 for gaze. Vanishing and 复活() both clear the three and draw a new delay. 复活() also sets 机会,
 * after which a catch quits the game instead of opening the revive screen.
 */
#include "hostiles/random_attacker.h"

#include <cmath>

#include "common/names.h"
#include "common/screen.h"
#include "common/threat.h"
#include "hostiles/quit_scare.h"
#include "platform/physics/character_controller.h"
#include "player/global_references.h"

QV_DEFINE_TYPE(随机袭击模式, "随机袭击模式", qv::Component)

namespace {

// Turns `t` to look at `point`, then keeps only the yaw of that rotation.
void faceYawOnly(qv::Transform& t, qv::Vec3 point) {
  t.lookAt(point);
  // Dropping pitch and roll keeps the body upright when the two points differ in height.
  const float yaw = t.eulerAngles().y;
  t.setRotation(qv::Quat::euler(0, yaw, 0));
}

}  // namespace

void 随机袭击模式::reflect(qv::TypeBuilder<随机袭击模式>& type) {
  type.field("袭击者", &随机袭击模式::袭击者)
      .field("zi", &随机袭击模式::zi)
      .field("最小出现时间", &随机袭击模式::最小出现时间)
      .field("最大出现时间", &随机袭击模式::最大出现时间)
      .field("位置半径", &随机袭击模式::位置半径)
      .unit("m")
      .above(kMinOffset)
      .field("随机值", &随机袭击模式::随机值)
      .field("时间", &随机袭击模式::时间)
      .field("仇恨值", &随机袭击模式::仇恨值)
      .field("倒计时隐藏", &随机袭击模式::倒计时隐藏)
      .field("速度", &随机袭击模式::速度)
      .field("特效", &随机袭击模式::特效)
      .field("渲染2", &随机袭击模式::渲染2)
      .field("复活机制", &随机袭击模式::复活机制)
      .field("获得死亡位置", &随机袭击模式::获得死亡位置)
      .field("机会", &随机袭击模式::机会)
      .field("全局", &随机袭击模式::全局)
      .action("复活", &随机袭击模式::复活)
      .executionOrder(kExecutionOrder);
}

void 随机袭击模式::start() {
  // Objects not found here leave their references null; the steps that need them report it later,
  // and a missing scare makes the final catch quit at once.
  if (qv::GameObject* canvas = run().find("玩家画布"))
    全局 = canvas->getComponent<全局变量>();
  if (qv::GameObject* p = run().find(names::kPlayer))
    player_ = &p->transform();
  if (qv::GameObject* c = run().find(names::kPlayerCamera))
    camera_ = &c->transform();
  if (qv::GameObject* s = run().find(kScare))
    scare_ = s->getComponent<惊吓退出>();
  机会 = false;
  随机值 = 0;
  时间 = 0;
  drawDelay();
}

void 随机袭击模式::update() {
  // Under a death screen (the monster's, or its own revive screen) it waits,
  // silent: no second screen over the first.
  if (common::holdsForDeath(*this, 袭击者.get()))
    return;
  // Keeps growing while the attacker is shown, so the test against 随机值 stays passed until a reset
  // starts a new cycle.
  时间 += run().time().deltaTime;
  判断出现时间();
}

void 随机袭击模式::判断出现时间() {
  if (!袭击者) {
    common::reportMissing(*this, faults_, "袭击者");
    return;
  }
  if (!player_) {
    common::reportFault(*this, faults_, "角色", "no object 角色");
    return;
  }
  if (attacksOff()) {
    时间 = 0;
    if (zi)
      zi->setActive(false);
    袭击者->setActive(false);
  }
  // With 时间 held at 0 the rest does nothing unless the delay is 0 or less.
  if (时间 < 随机值)
    return;
  // The attacker's own active flag marks an appearance, so it is placed once and not again each
  // frame.
  if (!袭击者->activeSelf())
    appear();
  faceEachOther();
  gaze();
  vanishIfHeldOut();
  lunge();
}

bool 随机袭击模式::attacksOff() {
  if (!全局) {
    common::reportFault(*this, faults_, "全局", "no 全局变量 on 玩家画布; attacks stay off");
    return true;
  }
  return !全局->玩家是否可被袭击者攻击;
}

void 随机袭击模式::appear() {
  袭击者->setActive(true);
  common::noteThreat(*this, kBy, "seen");
  // Only the z offset has a minimum; x may come out as 0, and the attacker still stands at least
  // 1.5 m away.
  const float dz = drawOffsetZ();
  const float dx = run().random().range(-位置半径, 位置半径);
  const qv::Vec3 p = player_->position();
  袭击者->transform().setPosition({p.x + dx, 0, p.z + dz});
}

float 随机袭击模式::drawOffsetZ() {
  qv::Random& random = run().random();
  // No draw can reach 1.5 in magnitude: take 1.5 instead of looping for ever.
  if (!(位置半径 > kMinOffset)) {
    common::reportFault(*this, faults_, "位置半径", "must exceed 1.5; the offset is 1.5");
    return random.range(0, 2) == 0 ? -kMinOffset : kMinOffset;
  }
  float dz = random.range(-位置半径, 位置半径);
  // Ends only because the radius exceeds 1.5. With a radius of 2, draws from -2 to 2 count only in
  // the outer 0.5 on each side, about one in four.
  while (-kMinOffset < dz && dz < kMinOffset)
    dz = random.range(-位置半径, 位置半径);
  return dz;
}

qv::Vec3 随机袭击模式::headPoint() const {
  return 袭击者->transform().position() + qv::Vec3{0, kHeadHeight, 0};
}

void 随机袭击模式::faceEachOther() {
  faceYawOnly(袭击者->transform(), player_->position());
  // The player's root is turned in each frame of an appearance, so looking away is left to the
  // camera's own rotation.
  faceYawOnly(*player_, headPoint());
}

void 随机袭击模式::gaze() {
  if (!camera_) {
    common::reportFault(*this, faults_, "摄像机", "no object 角色/空/摄像机");
    return;
  }
  // Looking away adds nothing but takes nothing back: 仇恨值 is the total for this appearance, not
  // one unbroken look.
  const float angle = qv::angle(camera_->forward(), headPoint() - camera_->position());
  if (std::abs(angle) < kGazeAngle)
    仇恨值 += run().time().deltaTime;
}

void 随机袭击模式::vanishIfHeldOut() {
  倒计时隐藏 += run().time().deltaTime;
  // After 6 s shown, 2.9 s of gaze lets the attacker vanish, while 3 s keeps it. Gaze never falls
  // within an appearance, so a lunge once begun is not called off here.
  if (倒计时隐藏 >= kShownFor && 仇恨值 < kLungeAt) {
    倒计时隐藏 = 0;
    时间 = 0;
    仇恨值 = 0;
    袭击者->setActive(false);
    drawDelay();
  }
}

void 随机袭击模式::lunge() {
  if (!(仇恨值 >= kLungeAt))
    return;
  const qv::Vec3 p = player_->position();
  qv::Transform& body = 袭击者->transform();
  // Aims 1 m below the player's position and 1 m along world z, covering at most 速度 times the
  // frame time.
  body.setPosition(qv::moveTowards(body.position(), {p.x, p.y - 1.0f, p.z + 1.0f},
                                   速度 * run().time().deltaTime));
  if (!特效) {
    common::reportMissing(*this, faults_, "特效");
  } else if (!特效->activeSelf()) {
    // The first frame of this lunge: where a revive puts the player back.
    特效->setActive(true);
    common::noteThreat(*this, kBy, "chase");
    if (渲染2)
      渲染2->setActive(true);
    获得死亡位置 = p;
  }
  // A catch goes by total gaze, not by distance. The lunge starts at 3 s, so it takes 5 s more
  // before the first revive and only 2 s more after one.
  if (机会) {
    // Through the run's quit, so a pending save commit is written first.
    if (仇恨值 >= kSecondCatchAt && !caughtForGood_) {
      // Set before the quit is asked for, since the lunge goes on running while the scare plays.
      caughtForGood_ = true;
      common::noteThreat(*this, kBy, "catch");
      quitThroughScare(*this, scare_.get());
    }
  } else if (仇恨值 >= kFirstCatchAt) {
    if (复活机制 && !复活机制->activeSelf())
      common::noteThreat(*this, kBy, "catch");
    if (复活机制)
      common::openDeathScreen(*复活机制, kBy);
    else
      common::reportMissing(*this, faults_, "复活机制");
  }
}

void 随机袭击模式::drawDelay() {
  随机值 = run().random().range(最小出现时间, 最大出现时间);
}

void 随机袭击模式::复活() {
  倒计时隐藏 = 0;
  时间 = 0;
  仇恨值 = 0;
  if (袭击者)
    袭击者->setActive(false);
  drawDelay();
  // 特效 must end up inactive: lunge() takes that as the sign of a new lunge and then records the
  // place for the next revive.
  for (const qv::Ref<qv::GameObject>& shown : {渲染2, 特效, 复活机制}) {
    if (shown)
      shown->setActive(false);
  }
  机会 = true;
  if (!player_)
    return;
  // Off during the move, so the player lands exactly there.
  auto* controller = player_->gameObject().getComponent<qv::CharacterController>();
  if (controller)
    controller->setEnabled(false);
  player_->setPosition(获得死亡位置);
  if (controller)
    controller->setEnabled(true);
}
