#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace qv {

class GameObject;

// Placement of an object and the owner of its children, in order.
class Transform : public Object {
 public:
  explicit Transform(GameObject& owner);
  ~Transform() override;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }

  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  // The shortest rotation from the axis onto the direction.
  void setRight(Vec3 direction) { setRotation(Quat::fromTo(Vec3::right(), direction)); }
  void setForward(Vec3 direction) { setRotation(Quat::lookRotation(direction)); }
  void lookAt(Vec3 point, Vec3 worldUp = Vec3::up());
  void lookAt(const Transform& target, Vec3 worldUp = Vec3::up()) {
    lookAt(target.position(), worldUp);
  }
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  void rotate(Vec3 localEulerDegrees) {
    setLocalRotation(localRotation_ * Quat::euler(localEulerDegrees));
  }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

  Transform* parent() const { return parent_; }
  // Moves this object under `parent` (null: to the scene's roots), keeping its
  // world placement or, with keepWorld false, its local one.
  void setParent(Transform* parent, bool keepWorld = true);
  std::size_t childCount() const { return children_.size(); }
  // Null past the end: callers report the content fault.
  Transform* child(std::size_t index) const;
  int siblingIndex() const;
  // Path below this transform ("空/摄像机"); finds inactive children too.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;
  Transform& root();

  // Rises on every change of this transform or of one above it, so
  // physics, audio and the renderer can tell what moved without a scan.
  unsigned changeStamp() const { return changeStamp_; }

 private:
  friend class GameObject;
  friend class MovedTransforms;
  friend class Run;
  friend class Scene;
  // Bumps the subtree's stamps and lists this transform as moved.
  void touch();
  void bumpStamps();
  struct World {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // World placement, kept until this transform or one above it changes.
  World world() const;
  World computeWorld() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::one();
  unsigned changeStamp_ = 0;
  mutable World world_{};
  mutable bool worldStale_ = true;
  bool listedAsMoved_ = false;  // owned by the run's MovedTransforms
};

}  // namespace qv
