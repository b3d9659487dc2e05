#pragma once

#include <vector>

#include "sounds.h"

namespace sfx {

// The music and the ambience beds: long loops whose end joins their start,
// the same on every run. They are encoded to Ogg Vorbis at their loudness by
// scripts/make-sounds, not played as they come out of here.
std::vector<Sound> allLoops();

}  // namespace sfx
