#pragma once
// A one-shot volume that hands the screen to a cut-scene camera: the two
// canvases and the whole player object go off until its 结束剧情 ends.

#include "platform/core/run.h"

class 触发器脚本 : public qv::Component {
  QV_TYPE(触发器脚本)
 public:
  qv::Ref<qv::GameObject> 画布1;
  qv::Ref<qv::GameObject> 画布2;
  qv::Ref<qv::GameObject> 玩家;
  qv::Ref<qv::GameObject> 剧情相机;

  void onTriggerEnter(qv::Collider& other) override;
};
