/*
 * Adds up frame time while a held load of "主线1" runs, whose callback reads that time and the skip
 * flag to decide on the hand-over.
 */
#include "flow/auto_skip_on_time.h"

#include "common/scene_requests.h"

QV_DEFINE_TYPE(时间一到自动跳过, "时间一到自动跳过", qv::Component)

void 时间一到自动跳过::reflect(qv::TypeBuilder<时间一到自动跳过>& type) {
  type.field("时间", &时间一到自动跳过::时间)
      .field("提前跳过", &时间一到自动跳过::提前跳过)
      .action("提前跳过1", &时间一到自动跳过::提前跳过1);
}

void 时间一到自动跳过::start() {
  // Both are reflected fields, so they are reset before the sequence's callback can read them.
  提前跳过 = false;
  时间 = 0;
  startSequence(加载主线());
}

void 时间一到自动跳过::update() {
  时间 += run().time().deltaTime;
}

qv::Sequence 时间一到自动跳过::加载主线() {
  return common::heldLoad(*this, "主线1",
                          [this](float) { return 时间 >= kCutsceneLength || 提前跳过; });
}
