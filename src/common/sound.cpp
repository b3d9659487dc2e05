/*
 * Plays clips on configured sources and picks them from configured lists, reporting what is unset.
 */
#include "common/sound.h"

#include <string>

#include "common/fault.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"

namespace common {

void playClip(const qv::Component& c, const qv::Ref<qv::AudioSource>& source, qv::AudioClip* clip,
              std::string_view field) {
  if (!source) {
    reportMissing(c, field);
    return;
  }
  source->setClip(clip);
  source->play();
}

qv::AudioClip* clipAt(const qv::Component& c, const std::vector<qv::Ref<qv::AudioClip>>& clips,
                      std::size_t i, std::string_view field) {
  // The size test must come first, since it guards the indexing: with three clips, i = 3 is
  // reported as element 3 and never read.
  if (i >= clips.size() || !clips[i]) {
    reportFault(c, field, "has no clip at element " + std::to_string(i));
    return nullptr;
  }
  return clips[i].get();
}

}  // namespace common
