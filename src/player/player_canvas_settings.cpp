/*
 * Opens the settings panel from the main canvas: it stops the look, switches its own object off
 * and then switches the panel on.
 */
#include "player/player_canvas_settings.h"

#include "common/fault.h"
#include "player/global_references.h"

QV_DEFINE_TYPE(玩家画布设置, "玩家画布设置", qv::Component)

void 玩家画布设置::reflect(qv::TypeBuilder<玩家画布设置>& type) {
  type.field("设置画布", &玩家画布设置::设置画布)
      .field("跑步", &玩家画布设置::跑步)
      .action("开启ui画布", &玩家画布设置::开启ui画布);
}

void 玩家画布设置::开启ui画布() {
  全局变量::setLook(run(), false, gameObject().path() + ": 玩家画布设置.开启ui画布");
  gameObject().setActive(false);
  common::setActive(*this, 设置画布, "设置画布", true);
}
