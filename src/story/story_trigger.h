#pragma once
// A one-shot volume: the player walking in freezes the player, holds the
// random attacker back and hands the view from the player's camera to the
// story camera, whose 场景中的剧情 gives it all back at the end.

#include "platform/core/run.h"

class 全局变量;
class 场景中的剧情;

class 剧情检测 : public qv::Component {
  QV_TYPE(剧情检测)
 public:
  qv::Ref<qv::GameObject> 剧情摄像机;  // inactive until the trigger fires
  qv::Ref<全局变量> 全局;

  void start() override;
  void onTriggerEnter(qv::Collider& other) override;

 private:
  场景中的剧情* story();
  qv::GameObject* playerCamera(qv::GameObject& body);
};
