#pragma once

#include <span>

#include "platform/audio/voice.h"

namespace qv {

// Adds the next out.size() samples of `voice` at `outputRate` Hz into `out`,
// resampling linearly, and moves its mix cursor on. A voice that does not
// loop contributes nothing past its clip's end.
void mixVoice(std::span<float> out, int outputRate, Voice& voice);

// Keeps every sample within [-1, 1], so several loud voices clip rather than wrap.
void limit(std::span<float> out);

}  // namespace qv
