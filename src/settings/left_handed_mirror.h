#pragma once
// A HUD element that goes to the other side of the screen while the player
// has the left-handed layout (the look thumb's buttons, say), and back when
// it is switched off. It follows the layout in the frame after a change, or
// when its object next becomes active.

#include <cstdint>

#include "platform/core/run.h"

namespace qv {
class InputSystem;
}

class 左手镜像 : public qv::Component {
  QV_TYPE(左手镜像)
 public:
  void onEnable() override;
  void update() override;

 private:
  void follow();

  qv::InputSystem* input_ = nullptr;
  std::uint32_t seen_ = 0;
  bool applied_ = false;
  bool mirrored_ = false;
};
