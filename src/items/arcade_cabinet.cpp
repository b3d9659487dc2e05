/*
 * Opens and closes the option panel with the same sound and, while the mini-game is unplayed,
 * switches on the object 异步加载. start has to fetch the audio source before a panel sound can play.
 */
#include "items/arcade_cabinet.h"

#include "common/fault.h"
#include "common/keys.h"
#include "common/stores.h"
#include "platform/audio/audio_source.h"
#include "player/global_references.h"

QV_DEFINE_TYPE(游戏机代码, "游戏机代码", qv::Component)

void 游戏机代码::reflect(qv::TypeBuilder<游戏机代码>& type) {
  type.field("选项画布", &游戏机代码::选项画布)
      .field("异步加载", &游戏机代码::异步加载)
      .action("关闭选项画布", &游戏机代码::关闭选项画布)
      .action("进入游戏", &游戏机代码::进入游戏);
}

void 游戏机代码::start() {
  audio_ = getComponent<qv::AudioSource>();
}

void 游戏机代码::打开选项画布() {
  common::setActive(*this, 选项画布, "选项画布", true);
  playPanelSound();
}

void 游戏机代码::关闭选项画布() {
  common::setActive(*this, 选项画布, "选项画布", false);
  playPanelSound();
  // Gives back the movement that item use took before opening the panel; without it the player
  // would stay frozen.
  全局变量::使玩家恢复移动(run());
}

// Only before the first win: afterwards the marker reads "赢了" or "没有".
void 游戏机代码::进入游戏() {
  if (common::preference(run(), prefs::kMiniGame) == "没玩")
    common::setActive(*this, 异步加载, "异步加载", true);
}

void 游戏机代码::playPanelSound() {
  if (audio_)
    audio_->play();
  else
    common::reportFault(*this, "audio", "no audio source on the cabinet");
}
