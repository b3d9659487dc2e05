#pragma once
// The game's picture-quality presets, stored under "画质": what they change
// in the renderer, and the system that applies them as each scene loads, so
// a choice takes effect from the next scene on, like the material swaps.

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
// What the renderer gets: the stored preset, or low while the battery saver is on.
int effectiveQuality(qv::Run& run);

// Any value but 0 and 2 is taken as high.
qv::RenderQuality renderQualityFor(int quality);

class QualityPresets : public qv::System {
 public:
  void beginFrame(qv::Run& run) override;
  void sceneActivated(qv::Run& run, qv::Scene& scene) override;
  // The battery saver changed: the renderer hears of it on the next frame.
  void refresh() { pending_ = true; }

 private:
  bool pending_ = true;
};

// Install before the renderer or after it: the preset reaches the renderer
// on the first frame it is there.
QualityPresets& installQualityPresets(qv::Run& run);

}  // namespace settings
