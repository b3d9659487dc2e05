#pragma once
// The run button and the stamina meter behind it. It only keeps the run
// flag; the speed and the running footsteps are applied by others.

#include "common/fault.h"
#include "platform/core/run.h"

namespace qv {
class Slider;
class Sprite;
class ScreenEffectVolume;
class AudioSource;
}  // namespace qv
class 移动;

class 跑步脚本 : public qv::Component {
  QV_TYPE(跑步脚本)
 public:
  bool 跑步状态 = false;
  qv::Ref<qv::Slider> 跑步值;  // 0 to 100, 100 full
  float 扣除值 = 0;            // per second, while running and moving
  float 回升值 = 0;            // per second, while not running
  float 后处理回升值 = 0;      // per second, effect fading while recovering
  float 后处理消失值 = 0;      // per second, effect growing while draining
  qv::Ref<qv::Sprite> 图片1;
  qv::Ref<qv::Sprite> 图片2;
  qv::Ref<qv::GameObject> UI;
  qv::Ref<::移动> 移动;
  qv::Ref<qv::ScreenEffectVolume> 处理;
  qv::Ref<qv::AudioSource> 音频播放器;

  void 判断跑步();

  void start() override;
  void update() override;
  // While the player runs only as long as the button is held ("跑步方式"):
  // a finger, or a bound key or controller button, going down and up.
  void onPointerDown(const qv::PointerEvent&) override;
  void onPointerUp(const qv::PointerEvent&) override;

 private:
  bool runsWhileHeld();
  void startRunning();
  void stopRunning();
  void setSprite(qv::Sprite* sprite);
  void recover(float dt);
  void drain(float dt);
  // Moves the effect and the exhaustion sound together.
  void changeEffect(float delta);
  common::FaultMemo faults_;
};
