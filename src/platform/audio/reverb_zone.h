#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/live_list.h"
#include "platform/core/math.h"

namespace qv {

class AudioSystem;

// A room's sound: while the listener is inside the box of `size` centred on
// the object, everything it hears carries the reverb `preset` ("hallway",
// "factory_hall", "livingroom", ...); over `blendDistance` outside the box
// the reverb fades out. Where zones overlap, the strongest one is heard.
// The preset's name is read each time the zone is switched on.
class ReverbZone : public Component {
  QV_TYPE(ReverbZone)
 public:
  std::string preset = "generic";
  float blendDistance = 2;
  Vec3 size{10, 4, 10};

  // 1 inside the box, falling to 0 at `blendDistance` outside it.
  float weightAt(Vec3 point) const;
  // The preset's index for the backend, -1 for a name no backend knows.
  int presetIndex() const { return presetIndex_; }

  void onEnable() override;
  void onDisable() override;

 private:
  template <class>
  friend class LiveList;
  void resolvePreset();

  int presetIndex_ = -1;
  LiveSlot liveSlot_;
  AudioSystem* system_ = nullptr;
};

}  // namespace qv
