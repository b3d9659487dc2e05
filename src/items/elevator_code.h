#pragma once
// An elevator car: its sounds and animator follow the player stepping in and
// out; its start plays the ride and, 9 seconds later, loads the destination.

#include <string_view>

#include <string>
#include <vector>

#include "platform/core/run.h"

namespace qv {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace qv

class 电梯代码 : public qv::Component {
  QV_TYPE(电梯代码)
 public:
  // 音频: the sounds of stepping in, stepping out and the start, by element.
  static constexpr std::size_t kEnterClip = 0, kLeaveClip = 1, kStartClip = 2, kClips = 3;
  static constexpr std::string_view kInside = "kk";  // bool of 动画
  static constexpr std::string_view kStart = "qq";   // trigger of 动画

  qv::Ref<qv::Animator> 动画;
  qv::Ref<qv::AudioSource> 播放机;
  std::vector<qv::Ref<qv::AudioClip>> 音频;
  std::string 到达的场景;

  void 电梯启动();

  void start() override;
  void onTriggerEnter(qv::Collider& other) override;
  void onTriggerExit(qv::Collider& other) override;

 private:
  static constexpr double kRideSeconds = 9.0;

  void playClip(std::size_t i);
  void setInside(bool inside);
  qv::Sequence 切换场景();
};
