#pragma once
// A key door's trigger: the item number that opens it, and the leaf's swing.
// The TV reuses it only to name the item it needs.

#include <string>

#include "platform/core/run.h"

class 门触发器需要的钥匙 : public qv::Component {
  QV_TYPE(门触发器需要的钥匙)
 public:
  qv::Ref<qv::GameObject> 钥匙;
  qv::Ref<qv::Transform> 父物体;
  int id = 0;
  std::string 钥匙名字;
  float 开门幅度 = 0;
  int 开门速度 = 0;

  void 开门();
  // The swing; item use starts it on this component after taking the key.
  qv::Sequence 开门1();

  void start() override;

 private:
  static constexpr float kAmplitude = 90;
  static constexpr int kSpeed = 120;  // degrees per second
};
