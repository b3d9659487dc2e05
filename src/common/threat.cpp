/*
 * Reports what hostiles do as trace events and gives some kinds player feedback: a sound for seen,
 * a pulse for catch and chase. ThreatSighting::watch tests distance, then hearing, then the ray,
 * and seen_ blocks repeats until it is cleared.
 */
#include "common/threat.h"

#include "common/names.h"
#include "platform/audio/stinger.h"
#include "platform/core/run.h"
#include "platform/input/haptics.h"
#include "platform/physics/physics_world.h"

namespace common {

void noteThreat(const qv::Component& c, std::string_view by, std::string_view kind) {
  qv::Run* run = c.gameObject().run();
  if (!run)
    return;
  run->trace().emit("threat", {{"by", by}, {"kind", kind}, {"object", c.gameObject().path()}});
  // The player hears the moment a hostile first shows itself.
  if (kind == "seen")
    qv::playStinger(*run, "threat.seen");
  // Felt as well as seen: a hostile that closes in, and its catch.
  if (kind == "catch")
    qv::hapticPulse(*run, "catch", 1, 0.6f);
  else if (kind == "chase")
    qv::hapticPulse(*run, "close call", 0.6f, 0.3f);
}

void ThreatSighting::watch(const qv::Component& c, std::string_view by, qv::Vec3 head,
                           qv::Vec3 player, float reach, float hearing) {
  const float d = qv::distance(head, player);
  // Written negated so that a NaN distance also counts as out of reach.
  if (!(d < reach)) {
    seen_ = false;
    return;
  }
  if (seen_)
    return;
  // With reach 10 and hearing 3, a distance of 2 is noted without a ray while 8 needs one.
  if (d < hearing) {
    seen_ = true;
    noteThreat(c, by, "seen");
    return;
  }
  qv::Run* run = c.gameObject().run();
  qv::PhysicsWorld* physics = run ? run->system<qv::PhysicsWorld>() : nullptr;
  if (!physics)
    return;
  std::optional<qv::RaycastHit> hit = physics->raycast(head, player - head, reach);
  if (hit && hit->gameObject && hit->gameObject->compareTag(tags::kPlayer)) {
    seen_ = true;
    noteThreat(c, by, "seen");
  }
}

}  // namespace common
