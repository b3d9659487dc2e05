#pragma once

#include <string>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace qv {

// A picture for UI images: an image file under content/textures/ (or none
// for a plain block) tinted by a colour.
class Sprite : public Asset {
  QV_TYPE(Sprite)
 public:
  std::string image;
  Color color{1, 1, 1, 1};
};

}  // namespace qv
