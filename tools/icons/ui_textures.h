#pragma once

#include <string>
#include <vector>

#include "platform/render/image.h"

namespace icons {

struct UiTexture {
  std::string file;  // under textures/ui/
  qv::Image image;
};

// The flat pictures of the HUD and the death screens, white with alpha so
// an Image's colour tints them: the joystick's ring and knob, a vignette and
// a fading curtain. The same pixels on every run.
std::vector<UiTexture> uiTextures();

}  // namespace icons
