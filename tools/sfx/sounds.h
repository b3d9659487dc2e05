#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace sfx {

struct Sound {
  std::string name;  // the file is name + ".wav"
  Buffer samples;
};

// Every sound effect of the game, the same on every run.
std::vector<Sound> allSounds();

}  // namespace sfx
