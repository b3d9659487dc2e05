#include "minigame/end_game.h"

#include "minigame/minigame_support.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/preferences.h"

QV_DEFINE_TYPE(结束游戏, "结束游戏", qv::Component)

void 结束游戏::reflect(qv::TypeBuilder<结束游戏>&) {}

void 结束游戏::onTriggerEnter(qv::Collider& other) {
  if (!other.gameObject().compareTag("玩家"))
    return;
  if (auto* prefs = run().system<qv::Preferences>())
    prefs->setString("小游戏", "赢了");
  else
    minigame::reportOnce(*this, "preferences", "no preferences store: the win is not kept");
  if (auto* scenes = run().system<qv::SceneManager>())
    scenes->loadScene(kLevel);
  else
    minigame::reportOnce(*this, "scenes", "no scene manager to leave by");
}
