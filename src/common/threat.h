#pragma once
// What a hostile did to the player, for testers: `threat` trace events with
// the hostile (`by`) and the kind, `seen` (the player could see or hear it
// coming), `chase` and `catch`. A sweep over many seeds reads them to tell
// whether every route meets a hostile and warns before it catches.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace common {

void noteThreat(const qv::Component& c, std::string_view by, std::string_view kind);

// Notes `seen` once when the player comes within `reach` of the hostile with
// a clear line between its head and the player's body, or within `hearing`
// of it whatever stands between (a hostile that breathes), and again only
// after the player has been out of reach. Costs one ray a frame, only in
// reach.
class ThreatSighting {
 public:
  void watch(const qv::Component& c, std::string_view by, qv::Vec3 head, qv::Vec3 player,
             float reach, float hearing = 0);
  void rearm() { seen_ = false; }

 private:
  bool seen_ = false;
};

}  // namespace common
