#pragma once

namespace qv {

class Registry;

// AudioClip and AudioSource.
void registerAudioTypes(Registry& registry);

}  // namespace qv
