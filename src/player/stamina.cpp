/*
 * Sets or clears the run flag from the run button, then raises or lowers the stamina meter by that
 * flag each frame. A preference decides which input path counts: pointer down and up, or the click
 * action. The screen effect and the exhaustion volume move against the meter, growing while it
 * drains and fading while it recovers.
 */
#include "player/stamina.h"

#include <algorithm>
#include "common/names.h"

#include "common/fault.h"
#include "common/keys.h"
#include "common/stores.h"
#include "platform/animation/screen_effect_volume.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "player/first_person_movement.h"

QV_DEFINE_TYPE(跑步脚本, "跑步脚本", qv::Component)

void 跑步脚本::reflect(qv::TypeBuilder<跑步脚本>& type) {
  type.field("跑步状态", &跑步脚本::跑步状态)
      .field("跑步值", &跑步脚本::跑步值)
      .field("扣除值", &跑步脚本::扣除值)
      .field("回升值", &跑步脚本::回升值)
      .field("后处理回升值", &跑步脚本::后处理回升值)
      .field("后处理消失值", &跑步脚本::后处理消失值)
      .field("图片1", &跑步脚本::图片1)
      .field("图片2", &跑步脚本::图片2)
      .field("UI", &跑步脚本::UI)
      .field("移动", &跑步脚本::移动)
      .field("处理", &跑步脚本::处理)
      .field("音频播放器", &跑步脚本::音频播放器)
      .action("判断跑步", &跑步脚本::判断跑步);
}

void 跑步脚本::start() {
  跑步状态 = false;
  qv::GameObject* player = run().find(names::kPlayer);
  移动 = player ? player->getComponent<::移动>() : nullptr;
  if (!移动)
    common::reportFault(*this, faults_, "移动", "no 移动 on 角色");
  音频播放器 = getComponent<qv::AudioSource>();
}

void 跑步脚本::setSprite(qv::Sprite* sprite) {
  if (auto* image = getComponent<qv::UiImage>())
    image->sprite = sprite;
  else
    common::reportFault(*this, faults_, "image", "no image on the run button");
}

// Held, the button's click (which follows its release) is not a toggle.
void 跑步脚本::判断跑步() {
  if (runsWhileHeld())
    return;
  if (跑步状态)
    stopRunning();
  else
    startRunning();
}

void 跑步脚本::onPointerDown(const qv::PointerEvent&) {
  if (runsWhileHeld() && !跑步状态)
    startRunning();
}

void 跑步脚本::onPointerUp(const qv::PointerEvent&) {
  if (runsWhileHeld() && 跑步状态)
    stopRunning();
}

bool 跑步脚本::runsWhileHeld() {
  return common::preference(run(), prefs::kRunHeld) != 0;
}

void 跑步脚本::stopRunning() {
  跑步状态 = false;
  setSprite(图片1.get());
}

void 跑步脚本::startRunning() {
  if (!跑步值) {
    common::reportMissing(*this, faults_, "跑步值");
    return;
  }
  // Starting needs 10 while running lasts down to 1; the gap keeps a nearly empty meter from
  // switching on and off in quick turns.
  if (跑步值->value() < 10)
    return;
  跑步状态 = true;
  setSprite(图片2.get());
  if (UI)
    UI->setActive(true);
}

void 跑步脚本::update() {
  if (!跑步值) {
    common::reportMissing(*this, faults_, "跑步值");
    return;
  }
  const float dt = run().time().deltaTime;
  // The two calls test the run flag in opposite ways, so at most one of them moves the meter in a
  // frame.
  recover(dt);
  drain(dt);
  if (跑步值->value() < 1) {
    // Exhaustion clears the flag even under a held button; running resumes only on a new press, as
    // nothing here starts it again.
    setSprite(图片1.get());
    跑步状态 = false;
  } else if (跑步状态) {
    // Leaves the meter UI up while running, even at 100; it is hidden only once the meter is full
    // at rest.
    return;
  }
  if (跑步值->value() >= 100 && UI)
    UI->setActive(false);
}

void 跑步脚本::recover(float dt) {
  // The 处理 test guards changeEffect, which uses it unchecked; without it the meter does not
  // recover.
  if (跑步值->value() < 100 && !跑步状态 && 处理) {
    跑步值->setValue(跑步值->value() + dt * 回升值);
    changeEffect(-dt * 后处理回升值);
  }
}

void 跑步脚本::drain(float dt) {
  const bool moving = 移动 && 移动->v3.x != 0;
  // With the flag on but v3.x at zero the meter holds its value, since recover is barred by the
  // flag too.
  if (跑步状态 && moving && 处理) {
    跑步值->setValue(跑步值->value() - dt * 扣除值);
    changeEffect(dt * 后处理消失值);
  }
}

void 跑步脚本::changeEffect(float delta) {
  // Held within [0, 1]: unbounded, a long rest would hide the effect for as
  // long again once running starts.
  处理->weight = std::clamp(处理->weight + delta, 0.0f, 1.0f);
  if (音频播放器)
    音频播放器->setVolume(音频播放器->volume() + delta);
}
