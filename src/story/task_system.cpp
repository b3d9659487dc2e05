/*
 * Polls each frame until the task is set. A frame counts when the player is within range and the
 * check ray from 自身 towards them hits something; the text is then written, the flag raised and the
 * sound played. The flag is a reflected field, so content can also start with it raised.
 */
#include "story/task_system.h"

#include "common/names.h"
#include "common/sight.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/text.h"

QV_DEFINE_TYPE(任务系统, "任务系统", qv::Component)

void 任务系统::reflect(qv::TypeBuilder<任务系统>& type) {
  type.field("任务总组件", &任务系统::任务总组件)
      .field("任务文本", &任务系统::任务文本)
      .field("任务是否触发", &任务系统::任务是否触发)
      .field("任务内容", &任务系统::任务内容)
      .field("自身", &任务系统::自身)
      .field("射线检测距离", &任务系统::射线检测距离)
      .field("玩家", &任务系统::玩家);
}

void 任务系统::start() {
  if (qv::GameObject* player = run().find(names::kPlayer))
    玩家 = &player->transform();
}

void 任务系统::update() {
  if (!玩家) {
    common::reportFault(*this, faults_, "玩家", "no object 角色");
    return;
  }
  if (!自身) {
    common::reportMissing(*this, faults_, "自身");
    return;
  }
  const float d = qv::distance(transform().position(), 玩家->position());
  // The limit itself is out of range, and a range left at 0 never fires, since no distance is
  // below 0.
  if (!(d < 射线检测距离))
    return;
  if (common::sightRayHits(*this, *自身, 玩家->position()) && !任务是否触发)
    setTask();
}

void 任务系统::setTask() {
  if (任务文本)
    任务文本->text = 任务内容;
  else
    common::reportMissing(*this, faults_, "任务文本");
  // Raised even when the text field is missing, so neither the text nor the sound is tried again
  // next frame.
  任务是否触发 = true;
  qv::AudioSource* sound = 任务总组件 ? 任务总组件->getComponent<qv::AudioSource>() : nullptr;
  if (sound)
    sound->play();
  else
    common::reportFault(*this, faults_, "任务总组件", "needs an object with an AudioSource");
}
