#pragma once

#include <cstdint>

namespace qv {

// The run's seedable generator; same seed, same numbers, on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { setSeed(seed); }

  void setSeed(std::uint64_t seed);
  // Integer in [a, b); a when b <= a.
  int range(int a, int b);
  // Float in [a, b], both ends included.
  float range(float a, float b);
  // Uniform in [0, 1].
  float value();
  std::uint64_t next();

 private:
  std::uint64_t s_[4];
};

}  // namespace qv
