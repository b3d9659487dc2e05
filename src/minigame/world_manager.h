#pragma once
// The mini-game's arena: the coin counter, and the gate and door that
// appear once the last coin is taken.

#include "common/fault.h"
#include "platform/core/run.h"
#include "platform/ui/text.h"

namespace qv {
class AudioSource;
}

class 小游戏世界管理 : public qv::Component {
  QV_TYPE(小游戏世界管理)
 public:
  static constexpr const char* kCounterPrefix = "剩余金币数量:";

  qv::Ref<qv::GameObject> 代理播放;
  qv::Ref<qv::GameObject> 金币数量;  // the parent of every coin
  qv::Ref<qv::Text> 显示金币;
  qv::Ref<qv::GameObject> 缠缘之门;
  qv::Ref<qv::GameObject> 门;

  void start() override;
  void update() override;

 private:
  void startProxyWhenQuiet();
  void showCount(std::size_t coins);
  void openGateWhenCleared(std::size_t coins);

  qv::Ref<qv::AudioSource> audio_;
  common::FaultMemo faults_;
};
