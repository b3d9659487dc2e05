#include "settings/quality_presets.h"

#include "common/stores.h"
#include "platform/render/renderer.h"

namespace settings {

int storedQuality(qv::Run& run) {
  return common::preference(run, prefs::kQuality);
}

int effectiveQuality(qv::Run& run) {
  if (common::preference(run, prefs::kBatterySaver) != 0)
    return kLowQuality;
  return storedQuality(run);
}

// Low draws fewer lights, fewer pixels and a shorter view into the fog, and
// skips what the fog hides; high and highest keep the authored look.
qv::RenderQuality renderQualityFor(int quality) {
  if (quality == kLowQuality)
    return {.maxLights = 4, .resolutionScale = 0.6f, .fogDistanceScale = 0.7f, .fogCulling = true};
  if (quality == kHighestQuality)
    return {.maxLights = 16, .resolutionScale = 1, .fogDistanceScale = 1, .fogCulling = false};
  return {.maxLights = 8, .resolutionScale = 0.85f, .fogDistanceScale = 1, .fogCulling = true};
}

void QualityPresets::sceneActivated(qv::Run&, qv::Scene&) {
  pending_ = true;
}

void QualityPresets::beginFrame(qv::Run& run) {
  if (!pending_)
    return;
  auto* renderer = run.system<qv::Renderer>();
  if (!renderer)
    return;
  renderer->setQuality(renderQualityFor(effectiveQuality(run)));
  pending_ = false;
}

QualityPresets& installQualityPresets(qv::Run& run) {
  return run.addSystem(std::make_unique<QualityPresets>());
}

}  // namespace settings
