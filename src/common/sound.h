#pragma once
// Sounds played from configured sources and clip lists.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace qv {
class AudioClip;
class AudioSource;
}  // namespace qv

namespace common {

// The clip becomes the source's clip and plays from the start; `field` names
// the source for the report when it is unset.
void playClip(const qv::Component& c, const qv::Ref<qv::AudioSource>& source, qv::AudioClip* clip,
              std::string_view field);

// Element `i` of a configured list of clips, or null (reported) when the
// list is too short or the element unset.
qv::AudioClip* clipAt(const qv::Component& c, const std::vector<qv::Ref<qv::AudioClip>>& clips,
                      std::size_t i, std::string_view field);

}  // namespace common
