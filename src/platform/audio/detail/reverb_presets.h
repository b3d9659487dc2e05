#pragma once
// The standard EFX room presets, by name.

#include <AL/efx-presets.h>

#include <string_view>

namespace qv {

// Any case; -1 for an unknown name.
int findReverbPreset(std::string_view name);
// Null for an index findReverbPreset never returns.
const EFXEAXREVERBPROPERTIES* reverbPreset(int index);

}  // namespace qv
