/*
 * Builds the renderer's transforms and multiplies them. Vectors are columns, so in a * b the
 * right-hand matrix acts first.
 */
#include "platform/render/matrix.h"

#include <cmath>

namespace qv {

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::rotation(Quat q) {
  Mat4 r;
  Vec3 columns[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = columns[c].x;
    r.at(1, c) = columns[c].y;
    r.at(2, c) = columns[c].z;
  }
  return r;
}

Mat4 Mat4::scaling(Vec3 s) {
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

// Scaling the rotation's columns equals rotation times scaling, so a point is scaled, then turned,
// then moved.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = rotation(q);
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) *= s.x;
    r.at(row, 1) *= s.y;
    r.at(row, 2) *= s.z;
  }
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::perspective(float fovDegrees, float aspect, float n, float f) {
  Mat4 r;
  float focal = 1.0f / std::tan(fovDegrees * kDegToRad * 0.5f);
  r.at(0, 0) = focal / aspect;
  r.at(1, 1) = focal;
  // Row 3 copies view z into w. With n = 1 and f = 3 the depth row is 2z - 3, so z = 1 gives -1/1
  // = -1 and z = 3 gives 3/3 = 1.
  r.at(2, 2) = (f + n) / (f - n);
  r.at(2, 3) = -2.0f * f * n / (f - n);
  r.at(3, 2) = 1.0f;
  r.at(3, 3) = 0.0f;
  return r;
}

Mat4 Mat4::orthographic(float width, float height) {
  Mat4 r;
  // At width 800, x = 0 lands on -1 and x = 800 on 1.
  r.at(0, 0) = 2.0f / width;
  r.at(1, 1) = 2.0f / height;
  r.at(2, 2) = -1.0f;
  r.at(0, 3) = -1.0f;
  r.at(1, 3) = -1.0f;
  return r;
}

Mat4 Mat4::view(Vec3 position, Quat rotation) {
  Quat inv = rotation.normalized().inverse();
  Mat4 r = Mat4::rotation(inv);
  // Undoing turn-then-move means moving back first, so the negated position is turned as well.
  Vec3 t = inv * -position;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

// Drops w, so it suits matrices whose last row is 0 0 0 1, not a perspective one.
Vec3 Mat4::transformPoint(Vec3 p) const {
  Vec4 v = *this * Vec4{p.x, p.y, p.z, 1};
  return {v.x, v.y, v.z};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k)
        s += a.at(row, k) * b.at(k, c);
      r.at(row, c) = s;
    }
  }
  return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
  float in[4] = {v.x, v.y, v.z, v.w};
  float out[4];
  for (int row = 0; row < 4; ++row) {
    out[row] = 0;
    for (int k = 0; k < 4; ++k)
      out[row] += a.at(row, k) * in[k];
  }
  return {out[0], out[1], out[2], out[3]};
}

}  // namespace qv
