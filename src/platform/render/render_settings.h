#pragma once

#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace qv {

// The look of a scene as a whole, from its file's "settings":
// {"ambientColor": [r, g, b], "fog": true, "fogColor": [r, g, b],
//  "fogStart": 2, "fogEnd": 30} or {"fogDensity": 0.08} for exponential fog.
struct RenderSettings {
  Color ambient{0.2f, 0.2f, 0.2f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStart = 0;
  float fogEnd = 50;
  float fogDensity = 0;  // > 0: exponential-squared fog instead of linear

  // Missing keys keep their defaults; a malformed value is named in `error`
  // and skipped, never fatal.
  static RenderSettings parse(std::string_view json, std::string& error);
};

}  // namespace qv
