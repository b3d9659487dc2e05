#include "platform/render/render_quality.h"

#include <algorithm>

namespace qv {

RenderSettings RenderQuality::applied(const RenderSettings& scene) const {
  RenderSettings s = scene;
  float k = std::max(fogDistanceScale, 0.01f);
  s.fogStart *= k;
  s.fogEnd *= k;
  s.fogDensity /= k;
  return s;
}

float fogOpaqueDistance(const RenderSettings& s) {
  if (!s.fog)
    return 0;
  // exp(-(d * density)^2) falls under half of one 8-bit step at 2.6 / density.
  if (s.fogDensity > 0)
    return 2.6f / s.fogDensity;
  return s.fogEnd;
}

}  // namespace qv
