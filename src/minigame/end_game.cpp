/*
 * Ends the mini-game when the player enters the trigger; other colliders are ignored. The win is
 * stored before the level is requested, so the loaded level can find it.
 */
#include "minigame/end_game.h"

#include "common/keys.h"
#include "common/names.h"
#include "common/scene_requests.h"
#include "common/stores.h"
#include "platform/physics/collider.h"

QV_DEFINE_TYPE(结束游戏, "结束游戏", qv::Component)

void 结束游戏::reflect(qv::TypeBuilder<结束游戏>&) {}

void 结束游戏::onTriggerEnter(qv::Collider& other) {
  if (!other.gameObject().compareTag(tags::kPlayer))
    return;
  common::setPreference(*this, prefs::kMiniGame, prefs::kMiniGameWon);
  common::loadScene(*this, kLevel);
}
