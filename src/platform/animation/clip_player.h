#pragma once
// Plays a skeleton's clips one after another, crossfading from the clip
// playing to the next: during a fade both are sampled and blended with
// weights that sum to 1. Scratch is sized once when bound, so advancing and
// posing allocate nothing.

#include <span>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace qv {

class ClipPlayer {
 public:
  void bind(const Skeleton& skeleton, std::span<const AnimationClip> clips);
  bool bound() const { return skeleton_ != nullptr; }

  // Starts `clip` (-1: the rest pose), fading in over `fade` seconds from
  // whatever shows now; 0 cuts. The clip already playing carries on.
  void play(int clip, bool loop, float fade);
  void advance(float seconds);

  struct Weights {
    float from = 0;  // the clip being left
    float to = 1;    // the clip played last
  };
  Weights weights() const;
  int clip() const { return to_.clip; }
  int fadingFrom() const { return fading() ? from_.clip : -2; }
  float time() const { return to_.time; }
  bool fading() const { return fadeLength_ > 0 && fadeTime_ < fadeLength_; }

  // The blended pose's skin matrices, one per joint.
  void evaluate(std::span<Affine> out);
  // Model-space box of the mesh over the clips that show now.
  void bounds(Vec3& low, Vec3& high, Vec3 restLow, Vec3 restHigh) const;

 private:
  struct Track {
    int clip = -1;
    bool loop = false;
    float time = 0;
  };
  float localTime(const Track& t) const;
  void sample(const Track& t, std::span<JointPose> pose) const;

  const Skeleton* skeleton_ = nullptr;
  std::span<const AnimationClip> clips_;
  Track from_, to_;
  float fadeTime_ = 0, fadeLength_ = 0;
  std::vector<JointPose> poseFrom_, poseTo_;
  std::vector<Affine> world_;
};

}  // namespace qv
