/*
 * Adds the audio types to the registry it is handed, one call for each, so a new type needs its
 * own line.
 */
#include "platform/audio/register_types.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/reverb_zone.h"
#include "platform/audio/sound_bed.h"
#include "platform/audio/stinger.h"

namespace qv {

void registerAudioTypes(Registry& registry) {
  registry.add<AudioClip>();
  registry.add<AudioSource>();
  registry.add<ReverbZone>();
  registry.add<SoundBed>();
  registry.add<Stinger>();
}

}  // namespace qv
