/*
 * Runs a keypad from opening its view to swinging the door. 显示 swaps the given canvas for the
 * keypad UI and puts the camera at the player's eye, from where update() glides it to the pose
 * start() recorded. Each digit extends the typed code, which is compared once its length matches.
 * A match closes the view and starts the sequence that sets the presence flag, swings the leaf and
 * retires the device.
 */
#include "items/password_door_settings.h"

#include "common/fault.h"
#include "common/names.h"
#include "common/sound.h"
#include "items/door_swing.h"
#include "items/interaction_ray.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/text.h"
#include "player/global_references.h"

QV_DEFINE_TYPE(密码门设置, "密码门设置", qv::Component)

void 密码门设置::reflect(qv::TypeBuilder<密码门设置>& type) {
  type.field("摄像机", &密码门设置::摄像机)
      .field("文字输入", &密码门设置::文字输入)
      .field("密码", &密码门设置::密码)
      .field("正确密码", &密码门设置::正确密码)
      .field("画布1", &密码门设置::画布1)
      .field("音频播放器", &密码门设置::音频播放器)
      .field("音频", &密码门设置::音频)
      .field("门", &密码门设置::门)
      .field("物品编号", &密码门设置::物品编号)
      .field("背包", &密码门设置::背包)
      .field("开门幅度", &密码门设置::开门幅度)
      .field("开门速度", &密码门设置::开门速度)
      .field("速度", &密码门设置::速度)
      .field("旋转", &密码门设置::旋转)
      .field("位置", &密码门设置::位置)
      .field("ui", &密码门设置::ui)
      .action("输入0", &密码门设置::输入0)
      .action("输入1", &密码门设置::输入1)
      .action("输入2", &密码门设置::输入2)
      .action("输入3", &密码门设置::输入3)
      .action("输入4", &密码门设置::输入4)
      .action("输入5", &密码门设置::输入5)
      .action("输入6", &密码门设置::输入6)
      .action("输入7", &密码门设置::输入7)
      .action("输入8", &密码门设置::输入8)
      .action("输入9", &密码门设置::输入9)
      .action("删除", &密码门设置::删除)
      .action("退出", &密码门设置::退出);
}

void 密码门设置::start() {
  if (!摄像机) {
    common::reportFault(*this, "摄像机", "摄像机 (the keypad camera) is not set");
    return;
  }
  // The rest pose must be read before 显示 moves the camera, or the glide would have the wrong goal.
  旋转 = 摄像机->transform().right();
  位置 = 摄像机->transform().localPosition();
}

// The keypad camera glides back from the player's eye to its rest pose.
void 密码门设置::update() {
  float dt = run().time().deltaTime;
  // Paused (a document open): the glide's step would divide by zero.
  if (!摄像机 || dt <= 0)
    return;
  glidePosition(摄像机->transform(), dt);
  glideRight(摄像机->transform(), dt);
}

void 密码门设置::glidePosition(qv::Transform& camera, float dt) {
  qv::Vec3 p = camera.localPosition();
  if (!qv::same(p, 位置))
    camera.setLocalPosition(qv::glideStep(p, 位置, 速度, dt));
}

void 密码门设置::glideRight(qv::Transform& camera, float dt) {
  qv::Vec3 r = camera.right();
  if (!qv::same(r, 旋转))
    camera.setRight(qv::glideStep(r, 旋转, 速度, dt));
}

void 密码门设置::显示(qv::GameObject* canvas) {
  common::setActive(*this, ui, "ui", true);
  全局变量::setLook(run(), false, gameObject().path() + ": " + type().name);
  // Kept so that 退出 can show the same canvas again.
  画布1 = canvas;
  common::setActive(*this, 画布1, "画布1", false);
  if (!common::setActive(*this, 摄像机, "摄像机", true))
    return;
  qv::GameObject* eye = run().find(names::kPlayerCamera);
  qv::GameObject* pivot = run().find(names::kPlayerPivot);
  if (!eye || !pivot) {
    common::reportFault(*this, "player camera",
                        "no 角色/空/摄像机 or 角色/空 to start the glide from");
    return;
  }
  摄像机->transform().setPosition(eye->transform().position());
  摄像机->transform().setRight(pivot->transform().right());
}

// With 正确密码 "1234", the first three digits play the digit clip; the fourth makes the lengths
// equal, so the strings are compared instead. A code that does not match stays until 删除 clears it.
void 密码门设置::公共部分(int digit) {
  密码 += std::to_string(digit);
  showCode();
  if (密码.size() != 正确密码.size())
    play(kDigitClip);
  else if (密码 == 正确密码)
    accept();
}

// Rebuilds the whole text from 密码 with a space after each digit: 4 then 7 shows as "4 7 ".
void 密码门设置::showCode() {
  if (!文字输入) {
    common::reportFault(*this, "文字输入", "文字输入 is not set: the typed code is not shown");
    return;
  }
  文字输入->text = "";
  for (char c : 密码) {
    文字输入->text += c;
    文字输入->text += ' ';
  }
}

// The view is closed before the sequence starts, so the keypad no longer covers the screen while
// the door swings.
void 密码门设置::accept() {
  gameObject().setTag(std::string(tags::kUntagged));
  play(kAcceptClip);
  退出();
  startSequence(开门());
}

void 密码门设置::删除() {
  密码 = "";
  if (文字输入)
    文字输入->text = "";
  play(kClearClip);
}

// Undoes 显示; reached from the exit action and from accept().
void 密码门设置::退出() {
  common::setActive(*this, ui, "ui", false);
  common::setActive(*this, 摄像机, "摄像机", false);
  全局变量::setLook(run(), true, gameObject().path() + ": " + type().name);
  common::setActive(*this, 画布1, "画布1", true);
}

void 密码门设置::play(std::size_t clip) {
  if (qv::AudioClip* c = common::clipAt(*this, 音频, clip, "音频"))
    common::playClip(*this, 音频播放器, c, "音频");
}

// The flag is set before the first step, so the opening is on record even if the swing does not
// finish.
qv::Sequence 密码门设置::开门() {
  if (背包)
    背包->setPresenceFlag(物品编号, *this);
  else
    common::reportFault(*this, "背包", "背包 is not set: the accepted code is not remembered");
  for (;;) {
    if (!门) {
      common::reportFault(*this, "门", "门 (the door leaf) is not set: nothing swings");
      co_return;
    }
    items::Swing step = items::swingStep(*门, 开门幅度, 开门速度, +1, run().time().deltaTime);
    if (step == items::Swing::Caught)
      co_return;
    if (step == items::Swing::RunOut)
      break;
    co_await qv::nextFrame();
  }
  // Reached only when the swing has run out. This component runs the sequence, so it is disabled
  // only after the last step.
  if (摄像机)
    run().destroy(*摄像机);
  setEnabled(false);
  gameObject().setActive(false);
  stopAllSequences();
}
