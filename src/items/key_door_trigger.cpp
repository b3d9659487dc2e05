/*
 * Runs a door's swing as a sequence that takes one step per frame on the leaf's transform. start()
 * sets the fixed amplitude and speed, and a swing that runs out restores the amplitude for the
 * next one. A missing leaf ends the sequence with a fault.
 */
#include "items/key_door_trigger.h"

#include "common/fault.h"
#include "items/door_swing.h"

QV_DEFINE_TYPE(门触发器需要的钥匙, "门触发器需要的钥匙", qv::Component)

void 门触发器需要的钥匙::reflect(qv::TypeBuilder<门触发器需要的钥匙>& type) {
  type.field("钥匙", &门触发器需要的钥匙::钥匙)
      .field("父物体", &门触发器需要的钥匙::父物体)
      .field("id", &门触发器需要的钥匙::id)
      .field("钥匙名字", &门触发器需要的钥匙::钥匙名字)
      .field("开门幅度", &门触发器需要的钥匙::开门幅度)
      .field("开门速度", &门触发器需要的钥匙::开门速度)
      .action("开门", &门触发器需要的钥匙::开门);
}

void 门触发器需要的钥匙::start() {
  开门幅度 = kAmplitude;
  开门速度 = kSpeed;
}

void 门触发器需要的钥匙::开门() {
  startSequence(开门1());
}

qv::Sequence 门触发器需要的钥匙::开门1() {
  for (;;) {
    if (!父物体) {
      common::reportFault(*this, "父物体", "父物体 (the door leaf) is not set: nothing swings");
      co_return;
    }
    // Passes -1 where the keypad door's swing passes +1.
    items::Swing step = items::swingStep(*父物体, 开门幅度, 开门速度, -1, run().time().deltaTime);
    if (step == items::Swing::Caught)
      co_return;
    if (step == items::Swing::RunOut)
      break;
    co_await qv::nextFrame();
  }
  // Back to the start value, so the door can swing again.
  开门幅度 = kAmplitude;
  stopAllSequences();
}
