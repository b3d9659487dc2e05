#pragma once
// Conversions between the engine's math and Bullet's; only physics sources
// include this. Bullet does not care about handedness: points and
// quaternions carry over as they are.

#include <btBulletCollisionCommon.h>

#include "platform/core/math.h"

namespace qv {

inline btVector3 toBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace qv
