/*
 * Chooses one of three behaviours each frame from the distance to the player: stay disguised,
 * rush, or reveal the true form. The survivor component on the same object steers the same agent,
 * so it is enabled only in the far zone and disabled before this one takes over. 是否启动 is set by a
 * reveal and lasts through the rush zone until the player is far again. A trigger contact ends the
 * game through the scare.
 */
#include "hostiles/skin_stealer.h"

#include "common/names.h"
#include "common/screen.h"
#include "common/threat.h"
#include "hostiles/quit_scare.h"
#include "hostiles/survivor.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "player/camera_shake.h"

QV_DEFINE_TYPE(切皮者代码, "切皮者代码", qv::Component)

void 切皮者代码::reflect(qv::TypeBuilder<切皮者代码>& type) {
  type.field("求生者", &切皮者代码::求生者)
      .field("是否启动", &切皮者代码::是否启动)
      .field("导航", &切皮者代码::导航)
      .field("与玩家打招呼的距离", &切皮者代码::与玩家打招呼的距离)
      .field("追逐玩家的距离", &切皮者代码::追逐玩家的距离)
      .field("切皮", &切皮者代码::切皮)
      .field("伪装", &切皮者代码::伪装)
      .field("音频播放器", &切皮者代码::音频播放器)
      .field("渲染器显示", &切皮者代码::渲染器显示);
}

namespace {

// Switches only when the state differs, so nothing restarts by being set again.
void show(const qv::Ref<qv::GameObject>& object, bool active) {
  if (object && object->activeSelf() != active)
    object->setActive(active);
}

void enable(const qv::Ref<求生者代码>& c, bool enabled) {
  if (c && c->enabled() != enabled)
    c->setEnabled(enabled);
}

}  // namespace

void 切皮者代码::start() {
  是否启动 = false;
  求生者 = getComponent<求生者代码>();
  导航 = getComponent<qv::NavMeshAgent>();
  音频播放器 = getComponent<qv::AudioSource>();
  if (qv::GameObject* p = run().find(names::kPlayer))
    player_ = &p->transform();
  if (qv::GameObject* c = run().find(names::kPlayerCamera))
    shake_ = c->getComponent<Shake>();
  if (qv::GameObject* s = run().find(kScare))
    scare_ = s->getComponent<惊吓退出>();
}

void 切皮者代码::update() {
  if (common::holdsForDeath(*this, 导航.get(), stoppedForDeath_))
    return;
  if (!player_) {
    common::reportFault(*this, faults_, "角色", "no object 角色");
    return;
  }
  sighting_.watch(*this, kBy, transform().position() + qv::Vec3{0, kHeadHeight, 0},
                  player_->position(), kNoticeReach, kHearingReach);
  判断玩家是否接近切皮();
  // Still true in the rush zone after a reveal, so a player who backs off a little goes on being
  // hunted.
  if (是否启动 && 导航)
    导航->setDestination(player_->position());
}

void 切皮者代码::判断玩家是否接近切皮() {
  const float d = qv::distance(transform().position(), player_->position());
  // The inner radius is tested first and so must be the smaller one. With 3 and 10, a distance of
  // 2 reveals, 5 rushes, and 10 counts as far.
  if (d < 追逐玩家的距离)
    reveal();
  else if (d < 与玩家打招呼的距离)
    rush();
  else
    stayFar();
}

void 切皮者代码::reveal() {
  // The speed stays what it was: 5.0 after a rush, 3.5 straight from far.
  show(切皮, true);
  show(伪装, false);
  enable(求生者, false);
  是否启动 = true;
}

void 切皮者代码::rush() {
  // An enabled survivor sets its own destination in its update and would compete with the rush for
  // the agent.
  enable(求生者, false);
  if (!渲染器显示)
    common::reportMissing(*this, faults_, "渲染器显示");
  else if (!渲染器显示->activeSelf())
    startRush();
  if (导航)
    导航->speed = kRushSpeed;
  if (音频播放器 && !音频播放器->isPlaying())
    音频播放器->play();
  if (导航)
    导航->setDestination(player_->position());
}

void 切皮者代码::startRush() {
  common::noteThreat(*this, kBy, "chase");
  if (shake_)
    shake_->攻击 = true;
  else
    common::reportFault(*this, faults_, "Shake", "no Shake on 角色/空/摄像机");
  渲染器显示->setActive(true);
}

void 切皮者代码::stayFar() {
  // Undoes the rush speed before the survivor behaviour gets the agent back, as that behaviour
  // sets no speed itself.
  if (导航)
    导航->speed = kFarSpeed;
  show(切皮, false);
  show(伪装, true);
  enable(求生者, true);
  // Only a reveal that came before hides 渲染器显示 here, which lets the next approach start a fresh
  // rush.
  if (是否启动) {
    是否启动 = false;
    show(渲染器显示, false);
  }
}

void 切皮者代码::onTriggerEnter(qv::Collider&) {
  run().log().debug("退出游戏");
  if (caught_)
    return;
  // Set ahead of the quit, so further contacts while the scare plays are neither noted nor passed
  // on.
  caught_ = true;
  common::noteThreat(*this, kBy, "catch");
  // Through the run's quit, so a pending save commit is written first.
  quitThroughScare(*this, scare_.get());
}
