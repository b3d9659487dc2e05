#pragma once
// Skeletal clips: joints as translation, rotation and scale keys, sampled
// into a pose, and the joint matrices that skin a mesh from a pose.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace qv {

// A 3x4 affine matrix, row after row: what a skinning shader reads as three
// vec4s per joint.
struct Affine {
  float m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

  static Affine trs(Vec3 t, Quat r, Vec3 s);
  Vec3 transformPoint(Vec3 p) const;
  Vec3 transformDirection(Vec3 d) const;
  friend Affine operator*(const Affine& a, const Affine& b);
};

struct JointPose {
  Vec3 translation;
  Quat rotation;
  Vec3 scale{1, 1, 1};
};

struct Skeleton {
  static constexpr int kMaxJoints = 64;
  std::vector<std::string> names;
  std::vector<int> parents;  // -1 for a root
  std::vector<JointPose> rest;
  std::vector<Affine> inverseBind;
  // Parents before children, so one pass composes the world matrices.
  std::vector<int> order;
  // What lies above the roots (an armature object).
  Affine root;

  std::size_t size() const { return parents.size(); }
  // Skin matrices of a pose: the joint's world matrix times its inverse bind.
  // `world` is scratch of the skeleton's size.
  void skin(std::span<const JointPose> pose, std::span<Affine> world, std::span<Affine> out) const;
};

struct ClipChannel {
  enum class Path : std::uint8_t { Translation, Rotation, Scale };
  int joint = 0;
  Path path = Path::Translation;
  bool step = false;
  std::vector<float> times;   // ascending, at least one
  std::vector<float> values;  // 3 floats a key, 4 for a rotation (x, y, z, w)
};

struct AnimationClip {
  std::string name;
  float duration = 0;
  std::vector<ClipChannel> channels;
  // Model-space box that holds the skinned mesh at every pose of the clip.
  Vec3 low, high;

  // Writes the keyed joints of `pose` at `time` (clamped to the clip);
  // joints no channel keys keep what they hold.
  void sample(float time, std::span<JointPose> pose) const;
};

// a weighted toward b: translation and scale linearly, rotation by slerp.
JointPose blend(const JointPose& a, const JointPose& b, float weight);

}  // namespace qv
