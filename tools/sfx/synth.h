#pragma once
// Small building blocks for making sound effects from nothing: noise,
// tones, envelopes and filters over mono float buffers.

#include <cstdint>
#include <functional>
#include <vector>

namespace sfx {

constexpr int kRate = 22050;

using Buffer = std::vector<float>;

inline std::size_t samplesFor(double seconds) {
  return std::size_t(seconds * kRate + 0.5);
}

// Deterministic on every machine, unlike the standard distributions.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  // Uniform in [-1, 1].
  float next();
  // Uniform in [lo, hi].
  float range(float lo, float hi) { return lo + (hi - lo) * (next() * 0.5f + 0.5f); }

 private:
  std::uint32_t state_;
};

enum class Wave { Sine, Square, Saw, Triangle };

// Frequency in Hz as a function of time in seconds.
using Sweep = std::function<double(double)>;

Buffer tone(Wave wave, double seconds, const Sweep& hz);
Buffer tone(Wave wave, double seconds, double hz);
Buffer noise(double seconds, Noise& rng);

// Amplitude envelopes, in place.
void attackDecay(Buffer& b, double attack, double decay);  // exponential decay time constant
void fadeInOut(Buffer& b, double in, double out);
void shape(Buffer& b, const std::function<float(double)>& gainAt);

// Filters, in place. Cut-offs in Hz.
void lowPass(Buffer& b, double hz);
void highPass(Buffer& b, double hz);
// A resonant band around `hz`; higher q rings longer.
void bandPass(Buffer& b, double hz, double q);

// Adds `src` times `gain` into `dst` from `atSeconds` on, growing `dst` as needed.
void mixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain = 1);
// Adds `src` into a loop of dst.size() samples, wrapping past the end.
void mixLooped(Buffer& dst, const Buffer& src, double atSeconds, float gain = 1);
Buffer silence(double seconds);
void normalize(Buffer& b, float peak);
// Soft saturation: louder for the same peak; `drive` 1 is gentle, 4 hard.
void saturate(Buffer& b, float drive);

}  // namespace sfx
