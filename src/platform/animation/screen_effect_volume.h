#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/live_list.h"

namespace qv {

// A full-screen effect (the renderer knows them by name: "exhaustion",
// "vignette", ...) shown with a weight while the component is live. The game
// moves `weight` by its own rules, past 0 and 1 included; the picture only
// ever uses it clamped to [0, 1].
class ScreenEffectVolume : public Component {
  QV_TYPE(ScreenEffectVolume)
 public:
  std::string effect;
  float weight = 1;

  // What the renderer draws with: 0 unless live, else the weight within [0, 1].
  float shownWeight() const;

  void onEnable() override;
  void onDisable() override;

 private:
  template <class>
  friend class LiveList;

  LiveSlot liveSlot_;
};

}  // namespace qv
