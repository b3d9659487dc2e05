#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/live_list.h"
#include "platform/core/math.h"

namespace qv {

// A point or spot light. Flicker dims it by up to `flickerAmount` of its
// intensity, `flickerSpeed` times a second on average: buzzing ceiling lights.
class Light : public Component {
  QV_TYPE(Light)
 public:
  // "point" or "spot"; read as "lightType" since scene files use "type" for the component.
  std::string kind = "point";
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;         // metres
  float spotAngle = 30;     // full cone, degrees
  float flickerAmount = 0;  // 0..1
  float flickerSpeed = 8;

  bool isSpot() const { return kind == "spot"; }
  // The intensity at a time (seconds), flicker applied; the same time gives the same value.
  float intensityAt(double seconds) const;

  void onEnable() override;
  void onDisable() override;

 private:
  template <class>
  friend class LiveList;
  LiveSlot liveSlot_;
};

}  // namespace qv
