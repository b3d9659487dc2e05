#pragma once
// With "减少闪烁" on, every flash the game draws becomes a soft change below
// three a second: a flickering or dying light drifts slowly instead, a glitch
// tears at most twice a second with less grain, and a death screen's red
// flash (闪光) stays hidden. Off, everything is as authored.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/run.h"
#include "platform/core/system.h"
#include "platform/render/light.h"

namespace settings {

// A calmed light's noise steps at most this often a second, and dims by at
// most this share of its intensity.
inline constexpr float kCalmFlickerSpeed = 1;
inline constexpr float kCalmFlickerAmount = 0.5f;

bool reducedFlashing(qv::Run& run);
// The setting changed: the renderer and the lights hear of it on the next frame.
void applyReducedFlashing(qv::Run& run);

class ReducedFlashing : public qv::System {
 public:
  void beginFrame(qv::Run& run) override;
  void sceneActivated(qv::Run& run, qv::Scene& scene) override;
  void refresh() { pending_ = true; }

 private:
  struct Authored {
    qv::Ref<qv::Light> light;
    float speed, amount;
  };
  void calm(std::span<qv::Light* const> lights);
  void restore();

  std::vector<Authored> calmed_;
  // Lights come with prefabs too: they are looked over when their number changes.
  std::size_t lightsSeen_ = 0;
  bool on_ = false;
  bool pending_ = true;
};

ReducedFlashing& installReducedFlashing(qv::Run& run);

}  // namespace settings
