#pragma once

namespace qv {

class Registry;

// AnimatorController, Animator, ParticleEffect and ScreenEffectVolume.
void registerAnimationTypes(Registry& registry);

}  // namespace qv
