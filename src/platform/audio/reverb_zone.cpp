/*
 * Works out how strongly a room's reverb applies at a point, and keeps the zone listed with the
 * AudioSystem while it is on. The preset's name is turned into an index before the zone is added,
 * so the system does not meet a stale one.
 */
#include "platform/audio/reverb_zone.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/detail/reverb_presets.h"
#include "platform/core/run.h"

namespace qv {

QV_DEFINE_TYPE(ReverbZone, "ReverbZone", Component)

void ReverbZone::reflect(TypeBuilder<ReverbZone>& type) {
  type.field("preset", &ReverbZone::preset)
      .field("blendDistance", &ReverbZone::blendDistance)
      .field("size", &ReverbZone::size);
}

// The box follows the object's position but not its rotation. With size.x 10 and blendDistance 2,
// a point 6 along x is 1 outside and weighs 0.5.
float ReverbZone::weightAt(Vec3 point) const {
  Vec3 centre = transform().position();
  auto outside = [](float p, float c, float extent) {
    return std::max(0.0f, std::abs(p - c) - std::abs(extent) * 0.5f);
  };
  float dx = outside(point.x, centre.x, size.x);
  float dy = outside(point.y, centre.y, size.y);
  float dz = outside(point.z, centre.z, size.z);
  float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (d <= 0)
    return 1;
  // Written as a negation so that NaN, like zero, gives a hard edge instead of reaching the
  // division.
  if (!(blendDistance > 0))
    return 0;
  return std::max(0.0f, 1 - d / blendDistance);
}

void ReverbZone::resolvePreset() {
  presetIndex_ = findReverbPreset(preset);
  if (presetIndex_ < 0) {
    std::string path = gameObject().path();
    run().log().errorOnce(
        "reverb:" + path + ":" + preset,
        "reverb zone on '" + path + "': unknown preset '" + preset + "'; the room stays dry");
  }
}

void ReverbZone::onEnable() {
  resolvePreset();
  system_ = run().system<AudioSystem>();
  if (system_)
    system_->add(*this);
}

void ReverbZone::onDisable() {
  if (system_)
    system_->remove(*this);
}

}  // namespace qv
