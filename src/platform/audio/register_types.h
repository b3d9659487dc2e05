#pragma once

namespace qv {

class Registry;

// AudioClip, AudioSource and ReverbZone.
void registerAudioTypes(Registry& registry);

}  // namespace qv
