#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace qv {

class Run;

// A short cue laid over everything when the game says something happened:
// the chord that tells the player a hostile has seen them. It plays the
// AudioSource on its object, and only once within `cooldown` seconds, so a
// hostile met again and again does not turn it into noise.
class Stinger : public Component {
  QV_TYPE(Stinger)
 public:
  std::string cue;
  float cooldown = 20;

  // False while cooling down, or with no source to play.
  bool fire();

  void onEnable() override;
  void onDisable() override;

 private:
  double lastFired_ = 0;
  bool fired_ = false;
};

// Fires every live stinger whose cue is `cue`; false when none played.
bool playStinger(Run& run, std::string_view cue);

}  // namespace qv
