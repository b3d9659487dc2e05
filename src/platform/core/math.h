#pragma once
// Left-handed, y up, z forward, x right; degrees at every interface.

#include <cmath>

namespace qv {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29578f;

struct Vec2 {
  float x = 0, y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  Vec2& operator+=(Vec2 b) { return *this = *this + b; }
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  Vec3& operator-=(Vec3 b) { return *this = *this - b; }
  Vec3& operator*=(float s) { return *this = *this * s; }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec3 normalized() const;
};

inline float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

// The straight-line distance every range test of the game uses.
float distance(Vec3 a, Vec3 b);
// Angle between two vectors in degrees; 0 when either is (nearly) zero.
float angle(Vec3 from, Vec3 to);
// Steps `current` towards `target` by at most `maxDelta`, landing exactly on it when nearer.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
float moveTowards(float current, float target, float maxDelta);
// Squared distance under which two points (or vectors) count as the same
// throughout the game's content.
inline constexpr float kSameSquared = 9.9999994e-11f;
inline bool same(Vec3 a, Vec3 b) {
  return (a - b).sqrMagnitude() < kSameSquared;
}
// One frame of a glide: a step of the remaining distance divided by the frame
// time, times `rate`, so the glide slows as it nears. `current` when already
// the same as `target` or when the clock stands still (the step would be
// infinite or not a number).
Vec3 glideStep(Vec3 current, Vec3 target, float rate, float frameTime);
// Normalises an angle in degrees to [0, 360).
float normalizeDegrees(float degrees);

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  // Applied z first, then x, then y.
  static Quat euler(Vec3 degrees);
  static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
  static Quat angleAxis(float degrees, Vec3 axis);
  // Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  // The shortest rotation taking direction `from` onto direction `to`.
  static Quat fromTo(Vec3 from, Vec3 to);
  static Quat slerp(Quat a, Quat b, float t);

  // Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;

  friend Quat operator*(Quat a, Quat b);
  friend Vec3 operator*(Quat q, Vec3 v);
  friend bool operator==(Quat a, Quat b) = default;
};

// Angle in degrees between two rotations.
float angle(Quat a, Quat b);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

}  // namespace qv
