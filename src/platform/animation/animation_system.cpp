#include "platform/animation/animation_system.h"

#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/animation/particle_effect.h"
#include "platform/animation/screen_effect_volume.h"
#include "platform/core/content_files.h"
#include "platform/core/run.h"

namespace qv {

bool AnimationSystem::readDefinition(const std::string& file, std::string& text,
                                     std::string& why) const {
  return readContentFile(contentRoot_ / "animators", file, text, &why);
}

void AnimationSystem::add(ScreenEffectVolume& v) {
  screenEffects_.add(v);
}
void AnimationSystem::remove(ScreenEffectVolume& v) {
  screenEffects_.remove(v);
}
void AnimationSystem::add(ParticleEffect& p) {
  // A new seed each time it goes live: it restarts then anyway, and no
  // effect's pattern depends on which others come and go.
  if (particleEffects_.add(p))
    p.seed_ = ++particleSeeds_;
}
void AnimationSystem::remove(ParticleEffect& p) {
  particleEffects_.remove(p);
}

namespace {

void enlistTree(AnimationSystem& system, GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled())
      continue;
    if (auto* v = dynamic_cast<ScreenEffectVolume*>(c.get()))
      system.add(*v);
    else if (auto* p = dynamic_cast<ParticleEffect*>(c.get()))
      system.add(*p);
  }
  for (std::size_t i = 0; i < o.transform().childCount(); ++i)
    enlistTree(system, o.transform().child(i)->gameObject());
}

}  // namespace

void AnimationSystem::enlistLiveComponents(Run& run) {
  for (const auto& root : run.activeScene().roots())
    enlistTree(*this, *root);
}

void AnimationSystem::shutdown(Run&) {
  screenEffects_.clear();
  particleEffects_.clear();
}

void AnimationSystem::sceneActivated(Run& run, Scene&) {
  // Controllers the scene's animators did not already read are read now,
  // not in the middle of a later frame.
  for (const auto& asset : run.assets().all()) {
    if (auto* controller = dynamic_cast<AnimatorController*>(asset.get()))
      controller->ensureLoaded(run);
  }
}

AnimationSystem& installAnimation(Run& run, std::filesystem::path contentRoot) {
  AnimationSystem& system =
      run.addSystem(std::make_unique<AnimationSystem>(std::move(contentRoot)));
  system.enlistLiveComponents(run);
  return system;
}

}  // namespace qv
