#pragma once

#include "platform/core/math.h"

namespace qv {

// The look of a scene as a whole, from its file's "settings" (read when the
// scene is loaded, so a fault refuses the scene like any other):
// {"ambientColor": [r, g, b], "fog": true, "fogColor": [r, g, b],
//  "fogStart": 2, "fogEnd": 30} or {"fogDensity": 0.08} for exponential fog.
struct RenderSettings {
  Color ambient{0.2f, 0.2f, 0.2f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStart = 0;
  float fogEnd = 50;
  float fogDensity = 0;  // > 0: exponential-squared fog instead of linear
};

}  // namespace qv
