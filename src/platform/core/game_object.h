/*
 * Defines the node of the scene tree: it owns its components, embeds its transform and reaches its
 * children through that transform. Components are found by their dynamic type, in the order they
 * were added. The scene may be null, and so may the run reached through it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace qv {

class Component;
class Scene;
class Run;

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  // The scene the object belongs to, or null for a template (prefab).
  Scene* scene() const { return scene_; }
  Run* run() const;
  // "角色/空/摄像机"
  std::string path() const;

  template <class T>
  T& addComponent() {
    // T is default-constructed, so any setup happens through the returned reference, after the run
    // has been told of the component.
    auto c = std::make_unique<T>();
    T& ref = *c;
    addComponent(std::move(c));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> component);
  // The first match in the order added wins, and a T that is a base class matches its derived
  // components. Destroyed components can still be in the list, so they are skipped.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (!c->isDestroyed()) {
        if (auto* t = dynamic_cast<T*>(c.get()))
          return t;
      }
    }
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Run;
  friend class Scene;
  friend class Transform;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Starts false even though activeSelf_ starts true, and setActive writes only activeSelf_; this
  // flag is left to the friend classes.
  bool activeInHierarchy_ = false;
  bool awoken_ = false;
  Scene* scene_ = nullptr;
  std::uint64_t order_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Searches depth first: this object, then each child's whole subtree in child order. An inactive
// object's own components are passed over, but its children are still visited and judged by their
// own flag.
template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_) {
    if (T* t = getComponent<T>())
      return t;
  }
  for (std::size_t i = 0; i < transform_.childCount(); ++i) {
    if (T* t = transform_.child(i)->gameObject().getComponentInChildren<T>(includeInactive)) {
      return t;
    }
  }
  return nullptr;
}

// Needs the complete GameObject, so it is defined here. addComponent sets owner_ after
// construction, so a component's constructor cannot use this yet.
template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace qv
