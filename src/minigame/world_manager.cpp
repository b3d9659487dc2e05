/*
 * Keeps the counter and the exit in step with the coins left. The count is the number of direct
 * children of 金币数量, read each frame, so taking a coin needs no call here. At zero the gate and
 * door are shown and 代理播放 is destroyed.
 */
#include "minigame/world_manager.h"

#include <charconv>

#include "common/fault.h"
#include "platform/audio/audio_source.h"

QV_DEFINE_TYPE(小游戏世界管理, "小游戏世界管理", qv::Component)

void 小游戏世界管理::reflect(qv::TypeBuilder<小游戏世界管理>& type) {
  type.field("代理播放", &小游戏世界管理::代理播放)
      .field("金币数量", &小游戏世界管理::金币数量)
      .field("显示金币", &小游戏世界管理::显示金币)
      .field("缠缘之门", &小游戏世界管理::缠缘之门)
      .field("门", &小游戏世界管理::门);
}

void 小游戏世界管理::start() {
  audio_ = getComponent<qv::AudioSource>();
  if (!audio_)
    common::reportFault(*this, "(own audio source)", "no audio source on this object");
}

void 小游戏世界管理::update() {
  startProxyWhenQuiet();
  if (!金币数量) {
    common::reportMissing(*this, faults_, "金币数量");
    return;
  }
  std::size_t coins = 金币数量->transform().childCount();
  showCount(coins);
  openGateWhenCleared(coins);
}

// A missing audio source counts as quiet, so 代理播放 is then switched on at the first update.
void 小游戏世界管理::startProxyWhenQuiet() {
  bool playing = audio_ && audio_->isPlaying();
  if (!playing && 代理播放)
    代理播放->setActive(true);
}

void 小游戏世界管理::showCount(std::size_t coins) {
  if (!显示金币) {
    common::reportMissing(*this, faults_, "显示金币");
    return;
  }
  // Written in place: once the text has grown to fit, no frame allocates.
  char digits[24];
  // A 64-bit count has at most 20 digits, so 24 characters are enough. to_chars writes no
  // terminator, hence the end pointer.
  char* end = std::to_chars(digits, digits + sizeof digits, coins).ptr;
  std::string& text = 显示金币->text;
  text.assign(kCounterPrefix);
  text.append(digits, end);
}

// The gate is active afterwards, so this happens once.
void 小游戏世界管理::openGateWhenCleared(std::size_t coins) {
  if (coins > 0)
    return;
  // Both are checked before either is shown, so the exit never appears by halves.
  if (!缠缘之门 || !门) {
    common::reportMissing(*this, faults_, !缠缘之门 ? "缠缘之门" : "门");
    return;
  }
  if (缠缘之门->activeSelf())
    return;
  缠缘之门->setActive(true);
  门->setActive(true);
  if (代理播放)
    run().destroy(*代理播放);
}
