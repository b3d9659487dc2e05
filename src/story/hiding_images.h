#pragma once
// Keeps two UI images shown exactly while another object is active. Only
// the first image's state is read, so a second image out of step is brought
// in step at the watched object's next change.

#include "common/fault.h"
#include "platform/core/run.h"

namespace qv {
class UiImage;
}

class 判断是否颖仓 : public qv::Component {
  QV_TYPE(判断是否颖仓)
 public:
  qv::Ref<qv::GameObject> 其他组件;  // the watched object
  qv::Ref<qv::UiImage> 图片;
  qv::Ref<qv::UiImage> 图片1;

  void update() override;

 private:
  void setImages(bool enabled);

  common::FaultMemo faults_;
};
