#pragma once
// The first start's brightness screen: three symbols on black, each drawn
// through the picture's brightness as the world is, so the dimmest is just
// visible when the setting is right. It shows until `确定` is pressed once
// (the preference "亮度已校准"); the brightness row beside it is an ordinary
// settings row.

#include "common/fault.h"
#include "platform/core/run.h"
#include "platform/ui/ui_image.h"

class 亮度校准 : public qv::Component {
  QV_TYPE(亮度校准)
 public:
  // Dimmest first; each keeps the grey it is authored with at brightness 1.
  qv::Ref<qv::UiImage> 暗;
  qv::Ref<qv::UiImage> 中;
  qv::Ref<qv::UiImage> 亮;

  void start() override;
  void update() override;

  void 确定();

 private:
  void shade(qv::UiImage* symbol, float authored) const;

  float authored_[3] = {-1, -1, -1};
  float shownFor_ = -1;
};
