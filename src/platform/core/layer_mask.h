#pragma once

#include <cstdint>

namespace qv {

// A set of the 32 layers, one bit each.
struct LayerMask {
  std::uint32_t bits = ~0u;

  static constexpr int kIgnoreRaycast = 2;
  // Every layer but "IgnoreRaycast": what queries use unless told otherwise.
  static constexpr LayerMask defaultRaycast() { return {~(1u << kIgnoreRaycast)}; }
  static constexpr LayerMask none() { return {0}; }

  constexpr bool contains(int layer) const {
    return layer >= 0 && layer < 32 && (bits >> layer) & 1u;
  }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace qv
