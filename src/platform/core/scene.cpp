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
  if (run_)
    run_->attach(o);
  return o;
}

}  // namespace qv
