/*
 * Caps the flicker of the renderer's lights while the preference is on and gives them their own
 * values back when it goes off. A scene activation or refresh() only sets a flag; beginFrame then
 * reads the preference and calms or restores.
 */
#include "settings/reduced_flashing.h"

#include <algorithm>

#include "common/keys.h"
#include "common/stores.h"
#include "platform/render/renderer.h"

namespace settings {

bool reducedFlashing(qv::Run& run) {
  return common::preference(run, prefs::kReducedFlashing) != 0;
}

void applyReducedFlashing(qv::Run& run) {
  if (ReducedFlashing* r = run.system<ReducedFlashing>())
    r->refresh();
}

void ReducedFlashing::sceneActivated(qv::Run&, qv::Scene&) {
  pending_ = true;
}

void ReducedFlashing::beginFrame(qv::Run& run) {
  qv::Renderer* renderer = run.system<qv::Renderer>();
  if (!renderer)
    return;
  if (pending_) {
    pending_ = false;
    on_ = reducedFlashing(run);
    renderer->setReducedFlashing(on_);
    if (!on_)
      restore();
    // Zero makes the check below scan again in this same frame if the setting is on and there are
    // lights.
    lightsSeen_ = 0;
  }
  if (on_ && renderer->lights().size() != lightsSeen_) {
    calm(renderer->lights());
    lightsSeen_ = renderer->lights().size();
  }
}

void ReducedFlashing::calm(std::span<qv::Light* const> lights) {
  std::erase_if(calmed_, [](const Authored& a) { return !a.light; });
  for (qv::Light* l : lights) {
    if (l->flickerAmount <= 0)
      continue;
    // A light already calmed must be skipped: saving it twice would record the capped values as
    // its authored ones.
    const bool known = std::any_of(calmed_.begin(), calmed_.end(),
                                   [&](const Authored& a) { return a.light.get() == l; });
    if (known)
      continue;
    calmed_.push_back({l, l->flickerSpeed, l->flickerAmount});
    // Caps only lower: speed 8 with amount 0.3 becomes 1 and 0.3.
    l->flickerSpeed = std::min(l->flickerSpeed, kCalmFlickerSpeed);
    l->flickerAmount = std::min(l->flickerAmount, kCalmFlickerAmount);
  }
}

void ReducedFlashing::restore() {
  for (const Authored& a : calmed_) {
    if (qv::Light* l = a.light.get()) {
      l->flickerSpeed = a.speed;
      l->flickerAmount = a.amount;
    }
  }
  calmed_.clear();
}

ReducedFlashing& installReducedFlashing(qv::Run& run) {
  return run.addSystem(std::make_unique<ReducedFlashing>());
}

}  // namespace settings
