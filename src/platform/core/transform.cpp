/*
 * Keeps an object's placement relative to its parent and works out the world placement from it on
 * demand. A change to a local value ends in touch(), which marks the whole subtree stale, and the
 * next world() read recomputes through the parent and keeps the result. World setters convert
 * their argument into the parent's frame and then use the local setters. A parent's list owns its
 * children and the scene's list owns the roots, so changing parent also moves ownership.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"
#include "platform/core/run.h"
#include "platform/core/scene.h"

namespace qv {

namespace {
// A zero scale axis maps everything to 0 on it rather than to infinity.
Vec3 divideSafe(Vec3 v, Vec3 by) {
  auto one = [](float a, float d) { return d == 0.0f ? 0.0f : a / d; };
  return {one(v.x, by.x), one(v.y, by.y), one(v.z, by.z)};
}
}  // namespace

Transform::Transform(GameObject& owner) : owner_(&owner) {}
Transform::~Transform() = default;

void Transform::touch() {
  bumpStamps();
  // Already listed, so a second move is not recorded again; the stamps above have still risen for
  // it.
  if (listedAsMoved_)
    return;
  if (Run* run = owner_->run())
    run->movedTransforms().record(*this);
}

void Transform::bumpStamps() {
  ++changeStamp_;
  worldStale_ = true;
  // Does not stop at a child that is already stale, because its stamp must rise for this change as
  // well.
  for (auto& c : children_)
    c->transform_.bumpStamps();
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  touch();
}
void Transform::setLocalRotation(Quat q) {
  localRotation_ = q.normalized();
  touch();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  touch();
}

// Computed as the uncached walk up the hierarchy would, to the last bit.
Transform::World Transform::computeWorld() const {
  if (!parent_)
    return {localPosition_, localRotation_, localScale_};
  World up = parent_->world();
  // Scales, then rotates, then moves: under an unrotated parent at x = 10 with scale 2, a local x
  // of 1 lands at 10 + 2 * 1 = 12.
  return {up.position + up.rotation * scale(up.scale, localPosition_), up.rotation * localRotation_,
          scale(up.scale, localScale_)};
}

Transform::World Transform::world() const {
  // Templates are read by the loader thread too, and a destroyed object no
  // longer hears its old parent move: neither keeps a copy.
  if (!owner_->scene_ || owner_->isDestroyed())
    return computeWorld();
  if (worldStale_) {
    world_ = computeWorld();
    worldStale_ = false;
  }
  return world_;
}

Vec3 Transform::position() const {
  return world().position;
}

Quat Transform::rotation() const {
  return world().rotation;
}

Vec3 Transform::lossyScale() const {
  return world().scale;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  World w = world();
  return w.position + w.rotation * scale(w.scale, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  World w = this->world();
  // Undoes transformPoint in reverse order: with position 10 and scale 2, a world x of 12 gives
  // (12 - 10) / 2 = 1.
  return divideSafe(w.rotation.inverse() * (world - w.position), w.scale);
}

void Transform::setPosition(Vec3 p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
  setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::lookAt(Vec3 point, Vec3 worldUp) {
  Vec3 direction = point - position();
  // The limit is on the squared length, so a point closer than about 1e-6 gives no usable
  // direction and the rotation stays.
  if (direction.sqrMagnitude() < 1e-12f)
    return;
  setRotation(Quat::lookRotation(direction, worldUp));
}

Transform* Transform::child(std::size_t index) const {
  return index < children_.size() ? &children_[index]->transform_ : nullptr;
}

int Transform::siblingIndex() const {
  // A root without a scene has no sibling list; its own children never contain it, so the search
  // ends in 0.
  const auto& siblings = parent_          ? parent_->children_
                         : owner_->scene_ ? owner_->scene_->roots_
                                          : children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == owner_)
      return int(i);
  }
  return 0;
}

Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  // Takes one name per round: "a/b" looks for "a" here and then "b" below it. An empty path
  // returns this transform itself, and the first match among siblings with equal names wins.
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& c : at->children_) {
      if (!c->isDestroyed() && c->name() == name) {
        next = &c->transform_;
        break;
      }
    }
    if (!next)
      return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor)
      return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return *t;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_)
    return;
  // Never under oneself: the hierarchy would become a cycle.
  if (parent && parent->isChildOf(*this))
    return;
  Scene* scene = owner_->scene_;
  if (!parent && !scene)
    return;  // a template's root has no scene to own it

  // Read before relinking, since these results depend on the current parent.
  Vec3 worldPosition = position();
  Quat worldRotation = rotation();
  Vec3 worldScale = lossyScale();

  auto& from = parent_ ? parent_->children_ : scene->roots_;
  std::unique_ptr<GameObject> self;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == owner_) {
      self = std::move(*it);
      from.erase(it);
      break;
    }
  }
  if (!self)
    return;
  auto& to = parent ? parent->children_ : scene->roots_;
  to.push_back(std::move(self));
  parent_ = parent;

  if (keepWorld) {
    // Uses the new parent, already set above, and writes the fields directly so that the single
    // touch() below covers all three.
    localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
    localRotation_ =
        parent_ ? (parent_->rotation().inverse() * worldRotation).normalized() : worldRotation;
    localScale_ = divideSafe(worldScale, parent_ ? parent_->lossyScale() : Vec3::one());
  }
  touch();
  if (Run* run = owner_->run())
    run->activeChanged(*owner_);
}

}  // namespace qv
