/*
 * Registers the mini-game's components with one call; a new component needs its own line here.
 */
#include "minigame/register_types.h"

#include "minigame/coin.h"
#include "minigame/end_game.h"
#include "minigame/minigame_movement.h"
#include "minigame/world_manager.h"

void registerMinigameTypes(qv::Registry& registry) {
  registry.add<小游戏世界管理>();
  registry.add<小游戏移动>();
  registry.add<获得金币>();
  registry.add<结束游戏>();
}
