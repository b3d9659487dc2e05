/*
 * Keeps two playing clips, the one being left and the one played last, and turns them into skin
 * matrices. bind comes first and stores a pointer and a span, so the skeleton and clips must
 * outlive their use here. After that play picks the clip, advance moves the clocks, and evaluate
 * samples, blends and skins.
 */
#include "platform/animation/clip_player.h"

#include <algorithm>
#include <cmath>

namespace qv {

void ClipPlayer::bind(const Skeleton& skeleton, std::span<const AnimationClip> clips) {
  skeleton_ = &skeleton;
  clips_ = clips;
  poseFrom_ = skeleton.rest;
  poseTo_ = skeleton.rest;
  world_.assign(skeleton.size(), {});
  from_ = to_ = {};
  fadeTime_ = fadeLength_ = 0;
}

void ClipPlayer::play(int clip, bool loop, float fade) {
  if (clip == to_.clip) {
    to_.loop = loop;
    return;
  }
  // Mid-fade, the side that shows more is the one faded from.
  if (!fading() || weights().to >= 0.5f)
    from_ = to_;
  to_ = {clip, loop, 0};
  fadeTime_ = 0;
  fadeLength_ = std::max(fade, 0.0f);
}

void ClipPlayer::advance(float seconds) {
  to_.time += seconds;
  if (fading()) {
    from_.time += seconds;
    fadeTime_ += seconds;
  }
}

ClipPlayer::Weights ClipPlayer::weights() const {
  // Also keeps a zero fade length out of the division below.
  if (!fading())
    return {0, 1};
  float to = std::clamp(fadeTime_ / fadeLength_, 0.0f, 1.0f);
  return {1 - to, to};
}

float ClipPlayer::localTime(const Track& t) const {
  float length = clips_[std::size_t(t.clip)].duration;
  if (t.loop && length > 0)
    return std::fmod(t.time, length);
  return std::min(t.time, length);
}

void ClipPlayer::sample(const Track& t, std::span<JointPose> pose) const {
  // Starts from the rest pose, which is also the whole result when the clip index is out of range.
  std::copy(skeleton_->rest.begin(), skeleton_->rest.end(), pose.begin());
  if (t.clip >= 0 && std::size_t(t.clip) < clips_.size())
    clips_[std::size_t(t.clip)].sample(localTime(t), pose);
}

void ClipPlayer::evaluate(std::span<Affine> out) {
  if (!skeleton_)
    return;
  sample(to_, poseTo_);
  if (fading()) {
    sample(from_, poseFrom_);
    float w = weights().to;
    for (std::size_t j = 0; j < poseTo_.size(); ++j)
      poseTo_[j] = blend(poseFrom_[j], poseTo_[j], w);
  }
  skeleton_->skin(poseTo_, world_, out);
}

void ClipPlayer::bounds(Vec3& low, Vec3& high, Vec3 restLow, Vec3 restHigh) const {
  auto boxOf = [&](int clip, Vec3& l, Vec3& h) {
    bool valid = clip >= 0 && std::size_t(clip) < clips_.size();
    l = valid ? clips_[std::size_t(clip)].low : restLow;
    h = valid ? clips_[std::size_t(clip)].high : restHigh;
  };
  // During a fade the box is the union of both clips' boxes.
  boxOf(to_.clip, low, high);
  if (!fading())
    return;
  Vec3 l, h;
  boxOf(from_.clip, l, h);
  low = {std::min(low.x, l.x), std::min(low.y, l.y), std::min(low.z, l.z)};
  high = {std::max(high.x, h.x), std::max(high.y, h.y), std::max(high.z, h.z)};
}

}  // namespace qv
