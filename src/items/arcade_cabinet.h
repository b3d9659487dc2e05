#pragma once
// The arcade cabinet: an option panel that closes or starts the coin
// mini-game, which can be entered only until it has been won once.

#include "platform/core/run.h"

namespace qv {
class AudioSource;
}

class 游戏机代码 : public qv::Component {
  QV_TYPE(游戏机代码)
 public:
  qv::Ref<qv::GameObject> 选项画布;
  qv::Ref<qv::GameObject> 异步加载;

  // Called by item use with the player frozen.
  void 打开选项画布();
  void 关闭选项画布();
  void 进入游戏();

  void start() override;

 private:
  void playPanelSound();

  qv::Ref<qv::AudioSource> audio_;
};
