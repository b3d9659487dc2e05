#include "flow/async_scene_loading.h"

#include "flow/flow_support.h"
#include "platform/scene/scene_manager.h"

QV_DEFINE_TYPE(异步加载场景, "异步加载场景", qv::Component)

void 异步加载场景::reflect(qv::TypeBuilder<异步加载场景>& type) {
  type.field("灵敏度", &异步加载场景::灵敏度);
}

void 异步加载场景::onEnable() {
  startSequence(加载小游戏());
}

qv::Sequence 异步加载场景::加载小游戏() {
  qv::SceneManager* scenes = sceneManager(*this);
  std::shared_ptr<qv::AsyncLoad> load = scenes ? scenes->loadSceneAsync("小游戏2") : nullptr;
  if (!load)
    co_return;
  load->allowSceneActivation = false;
  while (!load->isDone()) {
    if (灵敏度)
      灵敏度->setValue(load->progress());
    else
      reportMissing(*this, "灵敏度");
    if (load->progress() >= kReadyProgress)
      load->allowSceneActivation = true;
    co_await qv::nextFrame();
  }
}
