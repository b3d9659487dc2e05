/*
 * Exposes one button action that ends the game through the run.
 */
#include "settings/quit_game.h"

QV_DEFINE_TYPE(退出游戏, "退出游戏", qv::Component)

void 退出游戏::reflect(qv::TypeBuilder<退出游戏>& type) {
  type.action("退出游戏1", &退出游戏::退出游戏1);
}

void 退出游戏::退出游戏1() {
  run().quit();
}
