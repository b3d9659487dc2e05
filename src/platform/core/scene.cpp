/*
 * Adds objects to a scene and takes roots back out; a scene with a run reports each new object to
 * it, and only one without a run gives roots away.
 */
#include "platform/core/scene.h"

#include "platform/core/run.h"

namespace qv {

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject& o = *object;
  o.scene_ = this;
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  // Comes last, so the run meets the object with its scene, parent and owning list already set.
  if (run_)
    run_->attach(o);
  return o;
}

std::unique_ptr<GameObject> Scene::releaseRoot(GameObject& root) {
  if (run_)
    return nullptr;
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() != &root)
      continue;
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    // Every descendant holds its own scene pointer, so the whole subtree is walked to clear them.
    std::vector<GameObject*> stack{out.get()};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->scene_ = nullptr;
      for (auto& child : o->transform_.children_)
        stack.push_back(child.get());
    }
    return out;
  }
  return nullptr;
}

}  // namespace qv
