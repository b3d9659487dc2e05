/*
 * Hands the battery-saver and brightness preferences to the renderer on the first frame after a
 * scene activates or refresh() is called, rather than on every frame.
 */
#include "settings/quality_presets.h"

#include "common/stores.h"
#include "platform/render/renderer.h"

namespace settings {

int storedQuality(qv::Run& run) {
  return common::preference(run, prefs::kQuality);
}

qv::RenderQuality renderQualityFor(bool batterySaver) {
  return batterySaver ? kBatterySaverRendering : qv::RenderQuality{};
}

qv::RenderQuality renderQuality(qv::Run& run) {
  return renderQualityFor(common::preference(run, prefs::kBatterySaver) != 0);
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
  renderer->setQuality(renderQuality(run));
  renderer->setBrightness(common::preference(run, prefs::kBrightness));
  // Cleared only after the renderer has taken both values: without a renderer the return above
  // keeps the request for a later frame.
  pending_ = false;
}

QualityPresets& installQualityPresets(qv::Run& run) {
  return run.addSystem(std::make_unique<QualityPresets>());
}

}  // namespace settings
