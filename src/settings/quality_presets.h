#pragma once
// What the renderer spends on a frame, and the system that tells it as each
// scene loads (and when the battery saver changes). "画质" picks materials
// and extra objects only (quality_material.h, highest_quality_only.h): at
// any of its values, and when it was never chosen, the scene is drawn as
// authored. Only the battery saver, the player's own choice, draws less.

#include "platform/core/run.h"
#include "platform/core/system.h"
#include "platform/render/render_quality.h"

namespace settings {

// The values of the preference "画质" (prefs::kQuality).
inline constexpr int kLowQuality = 0;  // also when never chosen
inline constexpr int kHighQuality = 1;
inline constexpr int kHighestQuality = 2;

// The stored preset; 0 without a preferences store.
int storedQuality(qv::Run& run);

// Fewer lights, fewer pixels and a shorter view into the fog, skipping what
// the fog hides.
inline constexpr qv::RenderQuality kBatterySaverRendering{
    .maxLights = 4, .resolutionScale = 0.6f, .fogDistanceScale = 0.7f, .fogCulling = true};
// As authored, or the battery saver's.
qv::RenderQuality renderQualityFor(bool batterySaver);
// What the renderer gets in this run now.
qv::RenderQuality renderQuality(qv::Run& run);

class QualityPresets : public qv::System {
 public:
  void beginFrame(qv::Run& run) override;
  void sceneActivated(qv::Run& run, qv::Scene& scene) override;
  // The battery saver or the brightness changed: the renderer hears of it on
  // the next frame (a renderer installed after the settings were applied too).
  void refresh() { pending_ = true; }

 private:
  bool pending_ = true;
};

// Install before the renderer or after it: the preset reaches the renderer
// on the first frame it is there.
QualityPresets& installQualityPresets(qv::Run& run);

}  // namespace settings
