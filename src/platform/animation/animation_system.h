#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/core/live_list.h"
#include "platform/core/system.h"

namespace qv {

class ParticleEffect;
class ScreenEffectVolume;

// Knows where animator controller files live; controllers read theirs
// through it the first time an animator needs them. Keeps the live screen
// effects and particle effects, which the renderer reads every frame.
class AnimationSystem : public System {
 public:
  explicit AnimationSystem(std::filesystem::path contentRoot)
      : contentRoot_(std::move(contentRoot)) {}

  // The text of content/animators/<file>; false when it cannot be read or
  // the name leaves that folder.
  bool readDefinition(const std::string& file, std::string& text, std::string& why) const;

  // Components join while live (onEnable) and leave on onDisable.
  void add(ScreenEffectVolume& v);
  void remove(ScreenEffectVolume& v);
  void add(ParticleEffect& p);
  void remove(ParticleEffect& p);

  std::span<ScreenEffectVolume* const> screenEffects() const { return screenEffects_.items(); }
  std::span<ParticleEffect* const> particleEffects() const { return particleEffects_.items(); }

  // Picks up what went live before this system was installed.
  void enlistLiveComponents(Run& run);

  void sceneActivated(Run& run, Scene& scene) override;
  void shutdown(Run& run) override;

 private:
  std::filesystem::path contentRoot_;
  LiveList<ScreenEffectVolume> screenEffects_;
  LiveList<ParticleEffect> particleEffects_;
  std::uint32_t particleSeeds_ = 0;
};

AnimationSystem& installAnimation(Run& run, std::filesystem::path contentRoot);

}  // namespace qv
