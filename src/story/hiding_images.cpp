/*
 * Polls the watched object each frame and copies its active state to both images when the first
 * one disagrees.
 */
#include "story/hiding_images.h"

#include "platform/ui/ui_image.h"

QV_DEFINE_TYPE(判断是否颖仓, "判断是否颖仓", qv::Component)

void 判断是否颖仓::reflect(qv::TypeBuilder<判断是否颖仓>& type) {
  type.field("其他组件", &判断是否颖仓::其他组件)
      .field("图片", &判断是否颖仓::图片)
      .field("图片1", &判断是否颖仓::图片1);
}

void 判断是否颖仓::update() {
  if (!其他组件) {
    common::reportMissing(*this, faults_, "其他组件");
    return;
  }
  if (!图片) {
    common::reportMissing(*this, faults_, "图片");
    return;
  }
  // The state in the hierarchy counts, so switching off a parent of the watched object hides the
  // images too.
  const bool watched = 其他组件->activeInHierarchy();
  if (watched != 图片->enabled())
    setImages(watched);
}

void 判断是否颖仓::setImages(bool enabled) {
  图片->setEnabled(enabled);
  if (图片1)
    图片1->setEnabled(enabled);
  else
    common::reportMissing(*this, faults_, "图片1");
}
