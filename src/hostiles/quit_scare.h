#pragma once
// The last thing a player sees when a hostile ends the game: its face over
// the whole screen with a sting and a shake, and only then the quit, so the
// end reads as meant and not as a crash. What took the player is kept for
// the title's next start.

#include <string>
#include <string_view>

#include "common/fault.h"
#include "platform/core/run.h"

class 惊吓退出 : public qv::Component {
  QV_TYPE(惊吓退出)
 public:
  qv::Ref<qv::GameObject> 画面;  // the full-screen scare, inactive until it plays
  float 时长 = 1.5f;             // seconds before the quit; never under kShortest
  std::string 带走者;            // the preference value: what took the player
  float 时间 = 0;                // seconds since the scare began
  bool 正在播放 = false;

  // Shows the scare and quits once it is over; a second call changes nothing.
  void 播放();

  void update() override;

  static constexpr float kShortest = 1.0f;

 private:
  common::FaultMemo faults_;
};

// The quit of a hostile's final catch: through `scare` when the level has
// one, at once (reported) when it has none.
void quitThroughScare(qv::Component& by, 惊吓退出* scare);
