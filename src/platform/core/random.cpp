/*
 * Expands one 64-bit seed into four state words, which next() steps and both range() overloads and
 * value() draw on.
 */
#include "platform/core/random.h"

namespace qv {

namespace {

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::setSeed(std::uint64_t seed) {
  for (auto& s : s_)
    s = splitmix(seed);
}

std::uint64_t Random::next() {
  // xoshiro256**
  std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::range(int a, int b) {
  if (b <= a)
    return a;
  // Widened to 64 bits so the span can't overflow: the full int range gives 4294967295. An empty
  // range has already returned without advancing the state.
  std::uint64_t span = std::uint64_t(std::int64_t(b) - std::int64_t(a));
  return int(std::int64_t(a) + std::int64_t(next() % span));
}

float Random::value() {
  // The top 24 bits fit a float exactly; 16777215 / 16777215 gives 1.
  return float(next() >> 40) / float((1ull << 24) - 1);
}

float Random::range(float a, float b) {
  return a + (b - a) * value();
}

}  // namespace qv
