/*
 * Reads the prefabs and the active scene again while the game runs, carrying the player's
 * transforms and the look angles across. reload() takes the snapshot first, loads, and stores the
 * snapshot only when the load succeeded; the next render() writes it into the new scene once. The
 * snapshot holds scene paths and text, not pointers, so it does not depend on the old objects.
 */
#include "app/live_reload.h"

#include "common/names.h"
#include "platform/scene/field_values.h"
#include "platform/scene/scene_manager.h"

namespace qv {

namespace {

// The look component holds the angles it eases towards; left alone it would
// turn the view back to where the new scene started it.
const char* const kLookFields[] = {"玩家旋转", "旋转位置", "xo"};

// Goes depth first, adding each name to its parent's path: a child "A" of "P" is stored as "P/A".
void collect(const Transform& t, const std::string& path,
             std::vector<std::pair<std::string, TransformRecord>>& out) {
  out.push_back({path, {t.localPosition(), t.localRotation(), t.localScale()}});
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    const Transform* child = t.child(i);
    collect(*child, path + "/" + child->gameObject().name(), out);
  }
}

Component* lookComponent(Run& run) {
  const TypeInfo* type = run.registry().find("滑动");
  GameObject* camera = findIncludingInactive(run, names::kPlayerCamera);
  return type && camera ? findComponent(*camera, *type) : nullptr;
}

}  // namespace

bool LiveReload::reload(Run& run) {
  SceneManager* scenes = run.system<SceneManager>();
  if (!scenes)
    return false;
  if (scenes->loadingInBackground()) {
    run.log().error("F5: a scene is loading; try again when it is in");
    return false;
  }
  int index = scenes->activeSceneIndex();
  std::vector<std::pair<std::string, TransformRecord>> placed;
  if (GameObject* player = findIncludingInactive(run, names::kPlayer))
    collect(player->transform(), std::string(names::kPlayer), placed);
  std::vector<std::string> look;
  if (Component* c = lookComponent(run)) {
    for (const char* name : kLookFields) {
      const FieldInfo* f = c->type().field(name);
      // An unknown field still adds an empty entry, so entry i keeps matching kLookFields[i] when
      // render() reads the list.
      look.push_back(f ? fieldToJson(*c, *f, nullptr).json : "");
    }
  }

  if (!scenes->reloadPrefabs())
    run.log().warning("F5: some prefabs did not load; their last good form is kept");
  // Returning here leaves the stored placements and pending_ as they were, so a failed load moves
  // nothing.
  if (index < 0 || !scenes->loadSceneNow(index)) {
    run.log().error("F5: the scene was not reloaded; the running one is kept");
    return false;
  }
  run.log().info("F5: reloaded \"" + scenes->activeSceneName() + "\" from disk");
  placements_.clear();
  for (auto& [path, record] : placed)
    placements_.push_back({std::move(path), record});
  lookValues_ = std::move(look);
  pending_ = true;
  return true;
}

void LiveReload::render(Run& run) {
  if (!pending_)
    return;
  // Cleared before the work, so one reload restores once and later frames leave the player free to
  // move.
  pending_ = false;
  for (const Placement& p : placements_) {
    // A path the edited scene no longer has is skipped.
    if (GameObject* o = findIncludingInactive(run, p.path)) {
      o->transform().setLocalPosition(p.local.localPosition);
      o->transform().setLocalRotation(p.local.localRotation);
      o->transform().setLocalScale(p.local.localScale);
    }
  }
  Component* c = lookComponent(run);
  for (std::size_t i = 0; c && i < lookValues_.size(); ++i) {
    const FieldInfo* f = c->type().field(kLookFields[i]);
    std::string error;
    if (f && !lookValues_[i].empty())
      assignField(run, *c, *f, lookValues_[i], nullptr, error);
  }
}

}  // namespace qv
