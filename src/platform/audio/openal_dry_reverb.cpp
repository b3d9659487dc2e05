// The reverb where OpenAL has no EFX: nothing is made and every voice plays
// dry, as on a device whose EFX failed to load.
#ifdef QV_DRY_REVERB

#include "platform/audio/detail/openal_reverb.h"

namespace qv {

void OpenAlReverb::load(ALCdevice*) {}
void OpenAlReverb::release() {}
void OpenAlReverb::apply(int, float) {}
void OpenAlReverb::send(ALuint, bool) {}

}  // namespace qv

#endif
