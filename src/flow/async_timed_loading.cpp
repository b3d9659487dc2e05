#include "flow/async_timed_loading.h"

#include "common/scene_requests.h"

QV_DEFINE_TYPE(异步加载时间版, "异步加载时间版", qv::Component)

void 异步加载时间版::reflect(qv::TypeBuilder<异步加载时间版>& type) {
  type.field("时间", &异步加载时间版::时间)
      .field("加载时间", &异步加载时间版::加载时间)
      .field("场景", &异步加载时间版::场景);
}

void 异步加载时间版::start() {
  startSequence(加载场景());
}

// Counts physics steps, not frames: inside a fixed step deltaTime is the step.
void 异步加载时间版::fixedUpdate() {
  时间 += run().time().deltaTime;
}

qv::Sequence 异步加载时间版::加载场景() {
  return common::heldLoad(*this, 场景, [this](float) { return 时间 > 加载时间; });
}
