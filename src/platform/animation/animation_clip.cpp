/*
 * Turns clip keys into a pose and a pose into skin matrices. Sampling overwrites the keyed joints
 * of a pose, blending mixes two joint poses, and skinning chains the joints' matrices from the
 * roots down with Affine's product. Nothing is kept between calls: the caller owns the pose and
 * matrix buffers, which must cover every joint.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

namespace qv {

// Scales first, then rotates, then moves, since s multiplies the columns of the rotation matrix; r
// must be of unit length. For 90 degrees about z, z = w = 0.707 gives m[1] = -1 and m[4] = 1, so
// (1, 0, 0) turns to (0, 1, 0).
Affine Affine::trs(Vec3 t, Quat r, Vec3 s) {
  float x = r.x, y = r.y, z = r.z, w = r.w;
  Affine a;
  float* m = a.m;
  m[0] = (1 - 2 * (y * y + z * z)) * s.x;
  m[1] = (2 * (x * y - w * z)) * s.y;
  m[2] = (2 * (x * z + w * y)) * s.z;
  m[3] = t.x;
  m[4] = (2 * (x * y + w * z)) * s.x;
  m[5] = (1 - 2 * (x * x + z * z)) * s.y;
  m[6] = (2 * (y * z - w * x)) * s.z;
  m[7] = t.y;
  m[8] = (2 * (x * z - w * y)) * s.x;
  m[9] = (2 * (y * z + w * x)) * s.y;
  m[10] = (1 - 2 * (x * x + y * y)) * s.z;
  m[11] = t.z;
  return a;
}

Vec3 Affine::transformPoint(Vec3 p) const {
  return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
          m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

Vec3 Affine::transformDirection(Vec3 d) const {
  return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[4] * d.x + m[5] * d.y + m[6] * d.z,
          m[8] * d.x + m[9] * d.y + m[10] * d.z};
}

Affine operator*(const Affine& a, const Affine& b) {
  Affine r;
  for (int row = 0; row < 3; ++row) {
    const float* ar = &a.m[row * 4];
    for (int c = 0; c < 4; ++c)
      r.m[row * 4 + c] = ar[0] * b.m[c] + ar[1] * b.m[4 + c] + ar[2] * b.m[8 + c];
    // The fourth row, not stored, is 0 0 0 1, so a's translation enters the last column only.
    r.m[row * 4 + 3] += ar[3];
  }
  return r;
}

void Skeleton::skin(std::span<const JointPose> pose, std::span<Affine> world,
                    std::span<Affine> out) const {
  for (int j : order) {
    const JointPose& p = pose[std::size_t(j)];
    Affine local = Affine::trs(p.translation, p.rotation, p.scale);
    int parent = parents[std::size_t(j)];
    world[std::size_t(j)] = (parent < 0 ? root : world[std::size_t(parent)]) * local;
  }
  for (std::size_t j = 0; j < size(); ++j)
    out[j] = world[j] * inverseBind[j];
}

namespace {

Vec3 vec3At(const std::vector<float>& v, std::size_t key) {
  return {v[key * 3], v[key * 3 + 1], v[key * 3 + 2]};
}

Quat quatAt(const std::vector<float>& v, std::size_t key) {
  return {v[key * 4], v[key * 4 + 1], v[key * 4 + 2], v[key * 4 + 3]};
}

}  // namespace

void AnimationClip::sample(float time, std::span<JointPose> pose) const {
  for (const ClipChannel& c : channels) {
    const std::vector<float>& t = c.times;
    // The key at or before `time`, and how far toward the next one it is.
    auto next = std::upper_bound(t.begin(), t.end(), time);
    // With keys at 0, 1 and 2, time 1.25 gives b = 2, a = 1 and f = 0.25. Before the first key
    // both indices are 0, after the last both are 2, so the end key holds.
    std::size_t b = std::size_t(next - t.begin());
    std::size_t a = b == 0 ? 0 : b - 1;
    if (b >= t.size())
      b = t.size() - 1;
    float f = 0;
    if (!c.step && b != a && t[b] > t[a])
      f = std::clamp((time - t[a]) / (t[b] - t[a]), 0.0f, 1.0f);
    JointPose& p = pose[std::size_t(c.joint)];
    switch (c.path) {
      case ClipChannel::Path::Translation:
        p.translation = lerp(vec3At(c.values, a), vec3At(c.values, b), f);
        break;
      case ClipChannel::Path::Scale:
        p.scale = lerp(vec3At(c.values, a), vec3At(c.values, b), f);
        break;
      case ClipChannel::Path::Rotation:
        // At f = 0 the key is used as it is, which is also how a step channel holds its rotation.
        p.rotation = f > 0 ? Quat::slerp(quatAt(c.values, a), quatAt(c.values, b), f).normalized()
                           : quatAt(c.values, a);
        break;
    }
  }
}

JointPose blend(const JointPose& a, const JointPose& b, float weight) {
  return {lerp(a.translation, b.translation, weight),
          Quat::slerp(a.rotation, b.rotation, weight).normalized(), lerp(a.scale, b.scale, weight)};
}

}  // namespace qv
