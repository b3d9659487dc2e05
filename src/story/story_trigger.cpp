/*
 * Starts a story when the player's collider enters the volume. Entry first looks for the component
 * on the story camera that will end the story. Only with that in hand does it clear the attack
 * flag, stop movement, swap the cameras and destroy the volume's own object. A missing global
 * component or player camera is reported, and the story starts all the same.
 */
#include "story/story_trigger.h"

#include "common/fault.h"
#include "common/names.h"
#include "platform/physics/collider.h"
#include "player/first_person_movement.h"
#include "player/global_references.h"
#include "story/scene_story.h"

QV_DEFINE_TYPE(剧情检测, "剧情检测", qv::Component)

void 剧情检测::reflect(qv::TypeBuilder<剧情检测>& type) {
  type.field("剧情摄像机", &剧情检测::剧情摄像机).field("全局", &剧情检测::全局);
}

void 剧情检测::start() {
  // A canvas that is found replaces the reference set in the content, even with null when it lacks
  // the component; with no canvas the content's reference stays.
  if (qv::GameObject* canvas = run().find(names::kPlayerCanvas))
    全局 = canvas->getComponent<全局变量>();
}

void 剧情检测::onTriggerEnter(qv::Collider& other) {
  qv::GameObject& body = other.gameObject();
  if (!body.compareTag(tags::kPlayer))
    return;
  // Without a story to end it, a started story would hold the player for good.
  场景中的剧情* ending = story();
  if (!ending)
    return;
  if (全局)
    全局->玩家是否可被袭击者攻击 = false;
  else
    common::reportFault(*this, "全局", "no 全局变量 on 玩家画布; the attacker is not held back");
  全局变量::使玩家不可移动(run());
  qv::GameObject* camera = playerCamera(body);
  if (camera)
    camera->setActive(false);
  // Handed over before the story camera is activated, so the camera to return to is known from the
  // story's first moment. It is null when none was found.
  ending->摄像机 = camera;
  剧情摄像机->setActive(true);
  run().destroy(gameObject());
}

场景中的剧情* 剧情检测::story() {
  if (!剧情摄像机) {
    common::reportMissing(*this, "剧情摄像机");
    return nullptr;
  }
  auto* s = 剧情摄像机->getComponent<场景中的剧情>();
  if (!s)
    common::reportFault(*this, "剧情摄像机", "carries no 场景中的剧情; the story does not start");
  return s;
}

qv::GameObject* 剧情检测::playerCamera(qv::GameObject& body) {
  auto* mover = body.getComponent<移动>();
  if (mover && mover->摄像机)
    return &mover->摄像机->gameObject();
  common::reportFault(*this, "摄像机",
                      body.path() + " has no 移动 with its 摄像机; the player's camera stays on");
  return nullptr;
}
