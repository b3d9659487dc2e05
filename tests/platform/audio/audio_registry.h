#pragma once
// The registry of the audio module's own types, built once for every audio test.

#include "platform/audio/register_types.h"
#include "platform/core/registry.h"

namespace qv::test {

inline const Registry& audioRegistry() {
  static const Registry r = [] {
    Registry reg;
    registerAudioTypes(reg);
    return reg;
  }();
  return r;
}

}  // namespace qv::test
