/*
 * Moves an upright capsule by sweeping it through the physics world. move() first pushes the
 * capsule out of overlaps, then applies the horizontal part through walk() and the vertical part
 * through slide() or sweepDown(), and last writes the transform and informs the world. The helpers
 * work on capsule centres rather than object positions, and share grounded_, which move() clears
 * and they set on meeting upward-facing surfaces.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/run.h"
#include "platform/physics/physics_world.h"

namespace qv {

QV_DEFINE_TYPE(CharacterController, "CharacterController", Collider)

void CharacterController::reflect(TypeBuilder<CharacterController>& type) {
  type.field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("skinWidth", &CharacterController::skinWidth);
}

namespace {

constexpr int kSlideIterations = 4;

bool walkableNormal(Vec3 n, float slopeLimit) {
  // At a limit of 45 degrees the normal's y must reach about 0.707; the small tolerance admits
  // slopes exactly at the limit.
  return n.y >= std::cos(slopeLimit * kDegToRad) - 1e-4f;
}

}  // namespace

Vec3 CharacterController::slide(Vec3 pos, Vec3 delta, bool& metSteep) {
  for (int i = 0; i < kSlideIterations && delta.sqrMagnitude() > 1e-12f; ++i) {
    float length = delta.magnitude();
    Vec3 dir = delta / length;
    auto hit = world_->sweep(*this, pos, pos + delta);
    if (!hit) {
      pos += delta;
      break;
    }
    // Stops a skin short of the contact: length 1, fraction 0.5 and skin 0.08 give 0.42. The clamp
    // keeps a contact nearer than the skin from moving the capsule backwards.
    float travel = std::max(0.0f, hit->fraction * length - skinWidth);
    pos += dir * travel;
    Vec3 n = hit->normal;
    if (n.y > 0.1f)
      grounded_ = true;
    if (!walkableNormal(n, slopeLimit) && n.y > 0) {
      // A steep face is a wall: slide along it, never up it.
      metSteep = true;
      n.y = 0;
      n = n.sqrMagnitude() > 1e-8f ? n.normalized() : Vec3{};
    }
    Vec3 rest = dir * (length - travel);
    // Drops the part of the leftover motion that lies along n; the next pass sweeps what remains.
    delta = rest - n * dot(rest, n);
  }
  return pos;
}

std::optional<SweepHit> CharacterController::sweepDown(Vec3& pos, float distance) {
  // Looks a skin further than it goes, so ground within the skin counts.
  float reach = distance + 2 * skinWidth;
  auto hit = world_->sweep(*this, pos, pos + Vec3{0, -reach, 0});
  if (!hit) {
    pos.y -= distance;
    return std::nullopt;
  }
  // With distance 0.3 and skin 0.08 the reach is 0.46, so a hit at fraction 0.5 lowers the capsule
  // by 0.15.
  pos.y -= std::clamp(hit->fraction * reach - skinWidth, 0.0f, distance);
  if (hit->normal.y > 0.1f)
    grounded_ = true;
  return hit;
}

bool CharacterController::standsOn(const SweepHit& hit, Vec3 pos) {
  if (walkableNormal(hit.normal, slopeLimit))
    return true;
  // A ledge's corner meets the round bottom at a slant; what counts is the
  // top face just past the corner.
  Vec3 away{hit.point.x - pos.x, 0, hit.point.z - pos.z};
  // A contact straight below the centre gives no outward direction to probe.
  if (away.sqrMagnitude() < 1e-10f)
    return false;
  Vec3 probe = hit.point + away.normalized() * 0.02f + Vec3{0, 0.05f, 0};
  auto top = world_->raycast(probe, {0, -1, 0}, 0.1f,
                             world_->settings().collisionsOf(gameObject().layer()));
  return top && walkableNormal(top->normal, slopeLimit);
}

Vec3 CharacterController::walk(Vec3 pos, Vec3 horizontal, bool wasGrounded) {
  bool steep = false;
  if (wasGrounded && stepOffset > 0) {
    // Room to climb a ledge: lift by the step offset (short of a ceiling),
    // walk, then come down again.
    Vec3 raised = slide(pos, {0, stepOffset, 0}, steep);
    Vec3 stepped = slide(raised, horizontal, steep);
    bool groundedBefore = grounded_;
    grounded_ = false;
    // Comes down by the lift actually gained, which a ceiling may have cut below stepOffset.
    auto landing = sweepDown(stepped, raised.y - pos.y);
    float feet = pos.y - height * 0.5f * std::fabs(transform().lossyScale().y);
    bool withinStep = !landing || landing->point.y <= feet + stepOffset + skinWidth;
    if (withinStep && (!landing || standsOn(*landing, stepped))) {
      grounded_ = grounded_ || groundedBefore;
      return stepped;
    }
    grounded_ = false;  // the step ended on a steep face: walk without it
  }
  return slide(pos, horizontal, steep);
}

void CharacterController::move(Vec3 delta) {
  if (!isActiveAndEnabled() || !world_ || !handle.valid())
    return;
  Transform& t = transform();
  Vec3 offset = scale(t.lossyScale(), center);
  Vec3 start = t.position() + offset;
  Vec3 pos = world_->depenetrate(*this, start);
  bool wasGrounded = grounded_;
  grounded_ = false;

  Vec3 horizontal{delta.x, 0, delta.z};
  if (horizontal.sqrMagnitude() > 1e-12f)
    pos = walk(pos, horizontal, wasGrounded);
  // With delta.y zero neither branch runs, and grounded_ keeps what walk() left.
  if (delta.y > 0) {
    bool steep = false;
    pos = slide(pos, {0, delta.y, 0}, steep);
  } else if (delta.y < 0) {
    sweepDown(pos, -delta.y);
  }

  t.setPosition(pos - offset);
  float dt = run().time().deltaTime;
  // Measured from before depenetrate(), so the push out of overlaps counts too; a zero time step
  // gives zero velocity.
  velocity_ = dt > 0 ? (pos - start) / dt : Vec3{};
  world_->colliderMoved(*this);
}

}  // namespace qv
