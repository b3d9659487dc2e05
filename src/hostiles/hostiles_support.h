#pragma once
// What the hostiles share until the common game layer offers it.

#include <initializer_list>
#include <optional>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"
#include "player/player_support.h"

namespace qv {
class Animator;
class Component;
class Transform;
}  // namespace qv

namespace hostiles {

inline constexpr const char* kPlayerRoot = "角色";
inline constexpr const char* kPlayerPivot = "角色/空";
inline constexpr const char* kPlayerCamera = "角色/空/摄像机";
inline constexpr const char* kPlayerTag = "玩家";

// Turns `eye` to look at `target` and casts an unbounded ray along its
// forward vector against the default layers.
std::optional<qv::RaycastHit> sightRay(qv::PhysicsWorld& physics, qv::Transform& eye,
                                       qv::Vec3 target);

// Turns `t` to look at `point`, then keeps only the yaw of that rotation.
void faceYawOnly(qv::Transform& t, qv::Vec3 point);

// Reports once each bool parameter that the animator's controller lacks, so a
// missing one shows when the scene starts, not when a mode first needs it.
void checkAnimatorBools(const qv::Component& c, player::FaultMemo& memo, qv::Animator& animator,
                        std::initializer_list<const char*> names);

}  // namespace hostiles
