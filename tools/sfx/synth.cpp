/*
 * Generates mono sounds as float buffers, then shapes, filters and levels them in place and adds
 * them into one another. Envelopes go through shape, which turns sample indexes into seconds.
 * Filters keep their memory in locals, so each call starts from rest. Noise carries its state
 * between calls, so the order of draws affects the sound.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sfx {
namespace {
constexpr double kTau = 6.283185307179586;
}

float Noise::next() {
  // Xorshift step: a zero state would stay zero forever, which is why the constructor replaces a
  // zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly; 0 gives -1 and the largest value lands just below 1.
  return float(state_ >> 8) / float(1u << 23) - 1.0f;
}

Buffer tone(Wave wave, double seconds, const Sweep& hz) {
  Buffer b(samplesFor(seconds));
  double phase = 0;  // in cycles, so a sweep stays continuous
  for (std::size_t i = 0; i < b.size(); ++i) {
    double p = phase - std::floor(phase);
    switch (wave) {
      case Wave::Sine:
        b[i] = float(std::sin(kTau * p));
        break;
      case Wave::Square:
        b[i] = p < 0.5 ? 1.0f : -1.0f;
        break;
      case Wave::Saw:
        b[i] = float(2 * p - 1);
        break;
      case Wave::Triangle:
        b[i] = float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        break;
    }
    // Adding up the frequency step by step, rather than computing hz * t, avoids phase jumps when
    // the pitch changes.
    phase += hz(double(i) / kRate) / kRate;
  }
  return b;
}

Buffer tone(Wave wave, double seconds, double hz) {
  return tone(wave, seconds, [hz](double) { return hz; });
}

Buffer noise(double seconds, Noise& rng) {
  Buffer b(samplesFor(seconds));
  for (float& s : b)
    s = rng.next();
  return b;
}

void shape(Buffer& b, const std::function<float(double)>& gainAt) {
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] *= gainAt(double(i) / kRate);
}

void attackDecay(Buffer& b, double attack, double decay) {
  shape(b, [=](double t) {
    double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    // Once the attack ends, the gain falls to about 0.37 after each further `decay` seconds.
    double fall = t > attack ? std::exp(-(t - attack) / decay) : 1.0;
    return float(rise * fall);
  });
}

void fadeInOut(Buffer& b, double in, double out) {
  double length = double(b.size()) / kRate;
  shape(b, [=](double t) {
    double g = 1;
    if (in > 0 && t < in)
      g = t / in;
    if (out > 0 && t > length - out)
      g = std::min(g, (length - t) / out);
    return float(std::max(0.0, g));
  });
}

void lowPass(Buffer& b, double hz) {
  double a = 1 - std::exp(-kTau * hz / kRate);
  double y = 0;
  for (float& s : b)
    s = float(y += a * (s - y));
}

void highPass(Buffer& b, double hz) {
  double a = 1 - std::exp(-kTau * hz / kRate);
  double low = 0;
  for (float& s : b) {
    low += a * (s - low);
    // What remains after removing the low-passed signal is the high part.
    s = float(s - low);
  }
}

void bandPass(Buffer& b, double hz, double q) {
  // Constant-peak biquad band-pass.
  double w = kTau * hz / kRate;
  double alpha = std::sin(w) / (2 * q);
  double a0 = 1 + alpha;
  double b0 = alpha / a0, b2 = -alpha / a0;
  double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& s : b) {
    double x = s;
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    s = float(y);
  }
}

void mixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain) {
  std::size_t at = samplesFor(atSeconds);
  if (dst.size() < at + src.size())
    dst.resize(at + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i)
    dst[at + i] += src[i] * gain;
}

void mixLooped(Buffer& dst, const Buffer& src, double atSeconds, float gain) {
  if (dst.empty())
    return;
  std::size_t at = samplesFor(atSeconds);
  // With 100 samples in dst and at = 90, src[10] lands on dst[0].
  for (std::size_t i = 0; i < src.size(); ++i)
    dst[(at + i) % dst.size()] += src[i] * gain;
}

Buffer silence(double seconds) {
  return Buffer(samplesFor(seconds), 0.0f);
}

void normalize(Buffer& b, float peak) {
  float top = 0;
  for (float s : b)
    top = std::max(top, std::abs(s));
  // Silence has no peak to scale by and stays as it is.
  if (top <= 0)
    return;
  for (float& s : b)
    s *= peak / top;
}

void saturate(Buffer& b, float drive) {
  // A peak of 1 going in comes out as 1, since scale cancels tanh(drive).
  normalize(b, 1);
  const float scale = 1 / std::tanh(drive);
  for (float& s : b)
    s = std::tanh(drive * s) * scale;
}

}  // namespace sfx
