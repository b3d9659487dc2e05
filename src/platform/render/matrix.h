#pragma once
// 4x4 matrices for the renderer, column-major as GL reads them. Left-handed
// view space (x right, y up, z forward) maps straight onto GL's clip space,
// so no axis is flipped anywhere.

#include "platform/core/math.h"

namespace qv {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }

  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t);
  static Mat4 rotation(Quat q);
  static Mat4 scaling(Vec3 s);
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // Vertical field of view in degrees; depth in [near, far] maps to [-1, 1].
  static Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
  // Screen pixels, origin lower left.
  static Mat4 orthographic(float width, float height);
  // The inverse of a camera's rigid placement (scale is ignored).
  static Mat4 view(Vec3 position, Quat rotation);

  Vec3 transformPoint(Vec3 p) const;
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

// Homogeneous transform: x, y, z and the w it divides by.
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};
Vec4 operator*(const Mat4& a, Vec4 v);

}  // namespace qv
