#pragma once
// Swaps in the better material on load at high and highest quality.

#include "platform/core/run.h"
#include "platform/render/material.h"

class 初始化材质 : public qv::Component {
  QV_TYPE(初始化材质)
 public:
  qv::Ref<qv::Material> 材质;

  void awake() override;
};
