/*
 * Does the vector, angle and quaternion arithmetic behind the degree-based interface. Quaternions
 * come from an axis and angle, from three Euler angles or from directions, and eulerAngles goes
 * back the other way. Lengths near zero are tested before they are used as divisors, and the
 * functions then fall back to a zero vector, a zero angle or the identity.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace qv {

Vec3 Vec3::normalized() const {
  float m = magnitude();
  return m > 1e-5f ? *this / m : Vec3{};
}

float distance(Vec3 a, Vec3 b) {
  return (a - b).magnitude();
}

float angle(Vec3 from, Vec3 to) {
  // Worked in double, because the product of two small squared lengths could underflow in float.
  double denominator = std::sqrt(double(from.sqrMagnitude()) * double(to.sqrMagnitude()));
  if (denominator < 1e-15)
    return 0.0f;
  // Rounding can push the ratio just past 1, where acos would give NaN.
  double cosine = std::clamp(double(dot(from, to)) / denominator, -1.0, 1.0);
  return float(std::acos(cosine)) * kRadToDeg;
}

// With maxDelta 3, a point 10 away moves 3 along the line. A negative maxDelta moves away from the
// target, and the zero-length test then keeps the division sound.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 delta = target - current;
  float length = delta.magnitude();
  if (length <= maxDelta || length == 0.0f)
    return target;
  return current + delta / length * maxDelta;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta)
    return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 glideStep(Vec3 current, Vec3 target, float rate, float frameTime) {
  if (same(current, target) || frameTime <= 0)
    return current;
  // At distance 10, frame time 0.02 and rate 0.01 the step is 10 / 0.02 * 0.01 = 5; a step longer
  // than the distance lands on the target.
  return moveTowards(current, target, distance(current, target) / frameTime * rate);
}

float normalizeDegrees(float degrees) {
  // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0)
    d += 360.0f;
  // fmod of a tiny negative number can round up to exactly 360.
  return d >= 360.0f ? 0.0f : d;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  // A unit quaternion holds half the angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
  return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) *
         angleAxis(d.z, Vec3::forward());
}

Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates without building a matrix; the result is a pure rotation only when q has unit length.
Vec3 operator*(Quat q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

Quat Quat::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f)
    return identity();
  return {x / m, y / m, z / m, w / m};
}

namespace {

// Rotation from an orthonormal basis given as columns.
Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch solves first for a component that is large in its case, so s stays well away from
  // zero. For the identity the trace is 3, s is 4 and w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Quat Quat::fromTo(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  if (a == Vec3{} || b == Vec3{})
    return identity();
  float d = dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: any axis at right angles serves.
    Vec3 axis = cross(Vec3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f)
      axis = cross(Vec3::up(), a);
    return angleAxis(180.0f, axis);
  }
  Vec3 c = cross(a, b);
  // The cross product has length sin and 1 + d is 1 + cos, which normalise to the half-angle form.
  // Both vanish for opposite directions, hence the branch above.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f == Vec3{})
    return identity();
  Vec3 r = cross(up, f);
  // `up` is parallel to the view direction and fixes no roll, so the shortest turn from z is used.
  if (r.sqrMagnitude() < 1e-10f)
    return fromTo(Vec3::forward(), f);
  r = r.normalized();
  Vec3 u = cross(f, r);
  return fromBasis(r, u, f);
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) approaches zero, so a straight blend, normalised again,
  // replaces the division.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(d);
  float sa = std::sin((1 - t) * theta) / std::sin(theta);
  float sb = std::sin(t * theta) / std::sin(theta);
  return Quat{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Vec3 Quat::eulerAngles() const {
  Quat q = normalized();
  // Rows of the rotation matrix that the z, x, y order needs.
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // -m12 is the sine of x. Away from the poles the cosine of x is positive and cancels out of both
  // atan2 calls. At x = 90 only y - z can be recovered: euler(90, 50, 20) comes back as about (90,
  // 30, 0).
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: yaw and roll share one axis, keep it in yaw.
    y = std::atan2(-m20, m00);
    z = 0;
  }
  return {normalizeDegrees(x * kRadToDeg), normalizeDegrees(y * kRadToDeg),
          normalizeDegrees(z * kRadToDeg)};
}

float angle(Quat a, Quat b) {
  // The absolute value makes q and -q count as equal. Angles below about 0.16 degrees read as 0.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

}  // namespace qv
