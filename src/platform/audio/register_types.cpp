/*
 * Adds the platform's three audio types to the registry its caller passes, in one call.
 */
#include "platform/audio/register_types.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/reverb_zone.h"

namespace qv {

void registerAudioTypes(Registry& registry) {
  registry.add<AudioClip>();
  registry.add<AudioSource>();
  registry.add<ReverbZone>();
}

}  // namespace qv
