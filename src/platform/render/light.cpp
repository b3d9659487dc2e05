/*
 * Registers lights with the renderer while they are enabled and works out their flickering
 * brightness. The flicker comes from the light's fields, its position and the time passed in, so
 * no state is kept between calls.
 */
#include "platform/render/light.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/run.h"
#include "platform/render/renderer.h"

namespace qv {

QV_DEFINE_TYPE(Light, "Light", Component)

void Light::reflect(TypeBuilder<Light>& type) {
  type.field("lightType", &Light::kind)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("flickerAmount", &Light::flickerAmount)
      .field("flickerSpeed", &Light::flickerSpeed);
}

namespace {

// Hashes n to a repeatable value from 0 to 1; the unsigned arithmetic is meant to wrap.
float hashNoise(std::uint32_t n) {
  n = (n << 13) ^ n;
  n = n * (n * n * 15731u + 789221u) + 1376312589u;
  return float(n & 0x7fffffffu) / float(0x7fffffff);
}

}  // namespace

float Light::intensityAt(double seconds) const {
  if (flickerAmount <= 0)
    return intensity;
  // Seeded by position, so neighbouring lights are out of step, yet every
  // run looks the same.
  Vec3 p = transform().position();
  auto seed =
      std::uint32_t(std::lround(p.x * 7.0f) * 73856093 ^ std::lround(p.z * 7.0f) * 19349663);
  double x = seconds * std::max(0.01f, flickerSpeed);
  auto step = std::uint32_t(std::floor(x));
  float f = float(x - std::floor(x));
  float a = hashNoise(seed + step), b = hashNoise(seed + step + 1);
  // Smoothstep between two hashes. At f = 1 it reaches b, which is the next step's a, so
  // brightness does not jump.
  float noise = a + (b - a) * f * f * (3 - 2 * f);
  // Mostly on, with sharp drops: a dying tube, not a sine.
  float dip = noise > 0.6f ? (noise - 0.6f) / 0.4f : 0.0f;
  // With intensity 2, flickerAmount 0.5 and noise 0.8, dip is 0.5 and the result 1.5.
  return intensity * (1.0f - std::clamp(flickerAmount, 0.0f, 1.0f) * dip);
}

void Light::onEnable() {
  if (auto* r = run().system<Renderer>())
    r->add(*this);
}

void Light::onDisable() {
  if (auto* r = run().system<Renderer>())
    r->remove(*this);
}

}  // namespace qv
