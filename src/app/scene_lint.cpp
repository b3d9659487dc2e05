/*
 * Walks the scene's object trees depth first and gathers what it finds in one Shape that the whole
 * walk shares. Item faults are reported on the way, at the object. A camera or a way out may sit
 * anywhere in the scene, so checkSceneShape judges those two flags only after the last root and
 * reports them against the file alone.
 */
#include "app/scene_lint.h"

#include <string_view>

#include "common/names.h"
#include "items/interactables.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace qv {

namespace {

// Components that change the scene by themselves: loaders, timed and
// skippable hand-overs, scene switches, the title's new game, elevators,
// the refuel point, the arcade cabinet, the mini-game's end. A new one
// belongs here.
constexpr std::string_view kWaysOut[] = {
    "场景加载",     "异步加载场景", "异步加载时间版", "时间一到自动跳过", "CG转场",     "场景转换",
    "电视临时CG转", "新游戏脚本",   "电梯代码",       "电梯加油",         "游戏机代码", "结束游戏",
};

struct Shape {
  bool anyComponent = false;
  bool camera = false;
  bool wayOut = false;
};

// Type names are compared exactly: a component type derived from a listed one does not count until
// it is listed itself. The camera test in survey goes through isA instead.
bool isWayOut(const Component& c) {
  for (std::string_view name : kWaysOut) {
    if (c.type().name == name)
      return true;
  }
  return false;
}

bool leadsOutWhenUsed(const GameObject& o) {
  // The finished ladder and the TV leave the level.
  const items::Interactable* use = items::interactableNamed(o.name());
  // The name alone is not enough: without the item tag, an object named like the ladder is no way
  // out.
  return o.tag() == tags::kItem && use &&
         (use->kind == items::Interaction::Ladder || use->kind == items::Interaction::Tv);
}

void checkInteractable(const GameObject& o, const std::string& file, ContentErrors& errors) {
  if (o.tag() != tags::kItem || items::interactableNamed(o.name()))
    return;
  std::string known;
  for (const items::Interactable& i : items::kInteractables)
    known += (known.empty() ? "" : ", ") + std::string(i.name);
  errors.push_back({file, o.path(), "", 0,
                    "tagged \"" + std::string(tags::kItem) +
                        "\" but no item use answers to the name \"" + o.name() +
                        "\": pressing it does nothing (the names: " + known + ")"});
}

void survey(const GameObject& o, const std::string& file, Shape& shape, ContentErrors& errors) {
  checkInteractable(o, file, errors);
  for (const auto& c : o.components()) {
    shape.anyComponent = true;
    shape.camera = shape.camera || c->type().isA(Camera::staticType());
    shape.wayOut = shape.wayOut || isWayOut(*c);
  }
  // The flags are only ever raised, so the order of the visit does not matter.
  shape.wayOut = shape.wayOut || leadsOutWhenUsed(o);
  const Transform& t = o.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    survey(t.child(i)->gameObject(), file, shape, errors);
}

}  // namespace

void checkSceneShape(const Scene& scene, const std::string& file, ContentErrors& errors) {
  Shape shape;
  for (const auto& root : scene.roots())
    survey(*root, file, shape, errors);
  // Only the two whole-scene checks are skipped here; item faults that survey has already pushed
  // stay in `errors`.
  if (!shape.anyComponent)
    return;
  if (!shape.camera)
    errors.push_back({file, "", "", 0, "the scene has no camera: nothing of it would be drawn"});
  if (!shape.wayOut)
    errors.push_back({file, "", "", 0,
                      "the scene has no way out: no loader, hand-over, scene switch, elevator, "
                      "refuel point, arcade cabinet, ladder or TV leads to another scene"});
}

}  // namespace qv
