#include "flow/async_timed_loading.h"

#include "flow/flow_support.h"
#include "platform/scene/scene_manager.h"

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
  qv::SceneManager* scenes = sceneManager(*this);
  std::shared_ptr<qv::AsyncLoad> load = scenes ? scenes->loadSceneAsync(场景) : nullptr;
  if (!load)
    co_return;
  load->allowSceneActivation = false;
  while (!load->isDone()) {
    if (时间 > 加载时间)
      load->allowSceneActivation = true;
    co_await qv::nextFrame();
  }
}
