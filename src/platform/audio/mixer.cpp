/*
 * Adds one voice's samples to a buffer, resampled by linear interpolation, and clamps the finished
 * sum. Voices accumulate in `out`, so it has to be cleared before the first one and limited after
 * the last.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace qv {

void mixVoice(std::span<float> out, int outputRate, Voice& voice) {
  const AudioClip* clip = voice.clip.get();
  if (!clip || clip->samples().empty() || outputRate <= 0)
    return;
  const std::vector<float>& s = clip->samples();
  const double n = double(s.size());
  const double rate = clip->sampleRate();
  // A 22050 Hz clip at 44100 Hz output steps by 0.5, so every second value lies halfway between
  // two samples.
  const double step = rate / outputRate;
  double pos = voice.mixCursor * rate;
  for (float& o : out) {
    if (pos >= n) {
      if (!voice.loop)
        break;
      pos = std::fmod(pos, n);
    }
    std::size_t i = std::size_t(pos);
    double frac = pos - double(i);
    // Past the last sample a loop blends into its start, a one-shot into silence.
    float next = i + 1 < s.size() ? s[i + 1] : (voice.loop ? s[0] : 0.0f);
    o += float(s[i] + (next - s[i]) * frac) * voice.volume;
    pos += step;
  }
  // Stored in seconds with its fraction, so the next block continues between samples.
  voice.mixCursor = pos / rate;
}

void limit(std::span<float> out) {
  for (float& o : out)
    o = std::clamp(o, -1.0f, 1.0f);
}

}  // namespace qv
