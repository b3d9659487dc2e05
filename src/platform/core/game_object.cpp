/*
 * Holds the parts of a game object that reach beyond it: a tag change, an active change or a new
 * component is stored first and then reported to the run, if there is one, so the run's handler
 * sees the object already updated.
 */
#include "platform/core/game_object.h"

#include "platform/core/component.h"
#include "platform/core/run.h"
#include "platform/core/scene.h"

namespace qv {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children first, then components: a component's destructor may still
  // look at its object.
  transform_.children_.clear();
  components_.clear();
}

Run* GameObject::run() const {
  return scene_ ? scene_->run() : nullptr;
}

void GameObject::setTag(std::string tag) {
  if (tag == tag_)
    return;
  // The run is given both tags, so the old one is kept before tag_ is overwritten.
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  if (Run* r = run())
    r->tagChanged(*this, old);
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_)
    return;
  activeSelf_ = active;
  if (Run* r = run())
    r->activeChanged(*this);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (Transform* t = transform_.parent(); t; t = t->parent())
    p = t->gameObject().name() + "/" + p;
  return p;
}

// owner_ is set before the run hears of the component, since Component::getComponent goes through
// it.
Component& GameObject::addComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  if (Run* r = run())
    r->componentAdded(c);
  return c;
}

}  // namespace qv
