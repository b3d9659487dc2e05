#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/run.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/detail/physics_world_impl.h"

namespace qv {

using namespace physics;

namespace {

// Rays "of unlimited length" stop here: far past any level, near enough
// that Bullet's fractions keep millimetre precision.
constexpr float kLongestRay = 10000.0f;

bool hitsTriggers(const Collider& c, bool queriesHitTriggers) {
  return queriesHitTriggers || !c.isTrigger;
}

// Closest hit along a ray. Boxes and spheres, most of a level, are met
// exactly and cheaply here; other shapes go through Bullet's own test.
class RayCollector {
 public:
  RayCollector(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers)
      : from_(from), to_(to), mask_(mask), triggers_(triggers) {}

  const btCollisionObject* hit = nullptr;
  // Share of the full ray at the closest hit so far, 1 while there is none. It only shrinks, and
  // RayWalk reads it to cut the search short.
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};

  void process(const btBroadphaseProxy* proxy) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Collider* c = colliderOf(o);
    if (!c)
      return;
    // Boxes and spheres are tested before their collider is read: most
    // candidates miss, and the collider is a memory fetch away.
    bool cheap = isCheap(*o->getCollisionShape());
    if (!cheap && !accepts(*c))
      return;
    btScalar t = fraction;
    btVector3 n;
    if (!intersect(*o, t, n) || !(t < fraction) || (cheap && !accepts(*c)))
      return;
    fraction = t;
    normal = n;
    hit = o;
  }

 private:
  static bool isCheap(const btCollisionShape& shape) {
    int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
  }
  bool accepts(const Collider& c) const {
    return mask_.contains(c.gameObject().layer()) && hitsTriggers(c, triggers_);
  }

  bool intersect(const btCollisionObject& o, btScalar& t, btVector3& n) const {
    const btTransform& pose = o.getWorldTransform();
    const btCollisionShape* shape = o.getCollisionShape();
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        return box(pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
      case SPHERE_SHAPE_PROXYTYPE:
        return sphere(pose, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
      case CAPSULE_SHAPE_PROXYTYPE:
        return capsule(pose, *static_cast<const btCapsuleShape*>(shape), t, n);
      default:
        return general(o, t, n);
    }
  }

  // Slab test in the box's frame; a ray starting inside does not see it.
  bool box(const btTransform& pose, const btVector3& h, btScalar& t, btVector3& n) const {
    // Take half extent 1 at the origin and a ray from x = -5 to 5. The x slab gives t0 = 0.4 and
    // t1 = 0.6, so the hit is at x = -1 with normal (-1, 0, 0).
    btVector3 a = pose.invXform(from_);
    btVector3 d = pose.getBasis().transpose() * (to_ - from_);
    btScalar enter = 0, leave = t;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
      // For a ray parallel to this slab there is no crossing to compute; it misses unless its
      // origin lies between the two faces.
      if (std::fabs(d[i]) < 1e-12f) {
        if (a[i] < -h[i] || a[i] > h[i])
          return false;
        continue;
      }
      btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
      if (t0 > t1)
        std::swap(t0, t1);
      // Strictly above 0: slabs the origin is already within set no axis, which is how an inside
      // start is recognised below.
      if (t0 > enter) {
        enter = t0;
        axis = i;
      }
      leave = std::min(leave, t1);
      if (enter > leave)
        return false;
    }
    if (axis < 0)
      return false;  // the origin is inside
    btVector3 local(0, 0, 0);
    local[axis] = d[axis] > 0 ? -1 : 1;
    n = pose.getBasis() * local;
    t = enter;
    return true;
  }

  bool sphere(const btTransform& pose, btScalar r, btScalar& t, btVector3& n) const {
    btVector3 m = from_ - pose.getOrigin();
    btVector3 d = to_ - from_;
    btScalar c = m.length2() - r * r;
    if (c <= 0)
      return false;  // the origin is inside
    // Solves a*t*t + 2*b*t + c = 0 for the nearer root. For radius 1 at the origin and a ray from
    // x = -5 to 5: a = 100, b = -50, c = 24, disc = 100, so t = (50 - 10) / 100 = 0.4.
    btScalar a = d.length2(), b = m.dot(d);
    btScalar disc = b * b - a * c;
    if (b > 0 || disc < 0)
      return false;
    btScalar hitT = (-b - std::sqrt(disc)) / a;
    if (hitT > t)
      return false;
    t = hitT;
    n = (m + d * hitT).normalized();
    return true;
  }

  // The side of the capsule's cylinder, then its two end spheres, in its
  // frame: the capsule is their union, so its first hit is the nearest of
  // theirs (the cylinder's flat ends lie inside the spheres). A ray starting
  // inside does not see it.
  bool capsule(const btTransform& pose, const btCapsuleShape& c, btScalar& t, btVector3& n) const {
    int up = c.getUpAxis(), i = (up + 1) % 3, j = (up + 2) % 3;
    btScalar r = c.getRadius(), h = c.getHalfHeight();
    btVector3 a = pose.invXform(from_);
    btVector3 d = pose.getBasis().transpose() * (to_ - from_);
    btVector3 onAxis = a;
    onAxis[up] -= std::clamp(a[up], -h, h);
    if (onAxis.length2() <= r * r)
      return false;
    btScalar best = t;
    btVector3 normal;
    bool hit = false;
    btScalar side = d[i] * d[i] + d[j] * d[j];
    if (side > 0) {
      btScalar b = a[i] * d[i] + a[j] * d[j];
      btScalar disc = b * b - side * (a[i] * a[i] + a[j] * a[j] - r * r);
      if (b <= 0 && disc >= 0) {
        btScalar at = (-b - std::sqrt(disc)) / side;
        btScalar y = a[up] + d[up] * at;
        if (at <= best && y >= -h && y <= h) {
          best = at;
          normal = a + d * at;
          normal[up] = 0;
          hit = true;
        }
      }
    }
    btScalar length2 = d.length2();
    for (btScalar end : {-h, h}) {
      btVector3 m = a;
      m[up] -= end;
      btScalar b = m.dot(d);
      btScalar disc = b * b - length2 * (m.length2() - r * r);
      if (b > 0 || disc < 0)
        continue;
      btScalar at = (-b - std::sqrt(disc)) / length2;
      if (at > best)
        continue;
      best = at;
      normal = m + d * at;
      hit = true;
    }
    if (!hit)
      return false;
    t = best;
    n = (pose.getBasis() * normal).normalized();
    return true;
  }

  bool general(const btCollisionObject& o, btScalar& t, btVector3& n) const {
    // Gives capsules the same rule as boxes and spheres: a ray from inside does not see the shape.
    // shapeContains is false for a mesh, so a mesh goes on to the ray test.
    if (shapeContains(o, from_))
      return false;
    btCollisionWorld::ClosestRayResultCallback cb(from_, to_);
    cb.m_closestHitFraction = t;
    btTransform a(btQuaternion::getIdentity(), from_), b(btQuaternion::getIdentity(), to_);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&o), o.getCollisionShape(),
                                    o.getWorldTransform(), cb);
    if (!cb.hasHit())
      return false;
    t = cb.m_closestHitFraction;
    n = cb.m_hitNormalWorld.normalized();
    return true;
  }

  btVector3 from_, to_;
  LayerMask mask_;
  bool triggers_;
};

// Walks Bullet's bounding-volume tree front to back and shortens the ray at
// every closer hit, so a ray costs what lies before its hit, not the whole
// level behind it (Bullet's own walk keeps the full length to the end).
class RayWalk {
 public:
  using Stack = std::vector<std::pair<const btDbvtNode*, btScalar>>;
  RayWalk(const btVector3& origin, const btVector3& direction, btScalar reach, Stack& stack)
      : origin_(origin), reach_(reach), stack_(stack) {
    for (int i = 0; i < 3; ++i) {
      inverse_[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
      near_[i] = inverse_[i] < 0;
    }
  }

  void run(const btDbvt& tree, RayCollector& hits) {
    if (!tree.m_root)
      return;
    btScalar rootEntry = entry(*tree.m_root, hits);
    if (!(rootEntry <= reach_ * hits.fraction))
      return;
    stack_.clear();
    stack_.emplace_back(tree.m_root, rootEntry);
    while (!stack_.empty()) {
      auto [node, at] = stack_.back();
      stack_.pop_back();
      // Entered with a longer ray; a closer hit may have come since, and
      // nothing inside a box is entered before the box itself.
      btScalar limit = reach_ * hits.fraction;
      if (!(at <= limit))
        continue;
      if (node->isleaf()) {
        hits.process(static_cast<const btBroadphaseProxy*>(node->data));
        continue;
      }
      const btDbvtNode* a = node->childs[0];
      const btDbvtNode* b = node->childs[1];
      btScalar ta = entry(*a, hits), tb = entry(*b, hits);
      if (tb < ta) {
        std::swap(a, b);
        std::swap(ta, tb);
      }
      // The nearer child on top, walked first.
      if (tb <= limit)
        stack_.emplace_back(b, tb);
      if (ta <= limit)
        stack_.emplace_back(a, ta);
    }
  }

 private:
  // Distance along the ray at which it enters the node's box; infinity when
  // it misses or the box lies behind the origin or past the closest hit.
  btScalar entry(const btDbvtNode& node, const RayCollector& hits) const {
    const btVector3* sides[2] = {&node.volume.Mins(), &node.volume.Maxs()};
    btScalar enter = 0, leave = reach_ * hits.fraction;
    for (int i = 0; i < 3; ++i) {
      btScalar t0 = ((*sides[near_[i]])[i] - origin_[i]) * inverse_[i];
      btScalar t1 = ((*sides[!near_[i]])[i] - origin_[i]) * inverse_[i];
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
    }
    return enter <= leave ? enter : std::numeric_limits<btScalar>::infinity();
  }

  btVector3 origin_;
  btVector3 inverse_;
  bool near_[3];  // per axis, the side met first: the upper one on a ray running down it
  btScalar reach_;
  Stack& stack_;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(LayerMask mask, bool triggers) : mask_(mask), triggers_(triggers) {}
  bool hit = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // One touch settles the answer, so the remaining candidates are skipped.
    if (hit)
      return false;
    Collider* c = colliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return c && mask_.contains(c->gameObject().layer()) && hitsTriggers(*c, triggers_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0)
      hit = true;
    return 0;
  }

 private:
  LayerMask mask_;
  bool triggers_;
};

// What a controller's capsule runs into: solids of layers its layer collides
// with, not its own object's colliders, not surfaces it moves away from.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCallback(const btVector3& from, const btVector3& to, const GameObject& self,
                const PhysicsSettings& settings)
      : ClosestConvexResultCallback(from, to),
        self_(self),
        settings_(settings),
        direction_((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Collider* c = colliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!c || c->isTrigger || &c->gameObject() == &self_)
      return false;
    return settings_.collides(self_.layer(), c->gameObject().layer());
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Returning the old fraction leaves the sweep as it was. Walking along x over a floor with
    // normal (0, 1, 0) gives 0 and is ignored, while moving straight down gives -1 and counts.
    if (n.dot(direction_) > -1e-4f)
      return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }

 private:
  const GameObject& self_;
  const PhysicsSettings& settings_;
  btVector3 direction_;
};

// Deepest penetration of the probing object into a solid.
class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
 public:
  PenetrationCallback(const btCollisionObject& self, const PhysicsSettings& settings)
      : self_(self), owner_(colliderOf(&self)->gameObject()), settings_(settings) {}
  // The most negative distance so far; 0 means no penetration.
  btScalar depth = 0;
  btVector3 push{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Collider* c = colliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!c || c->isTrigger || &c->gameObject() == &owner_)
      return false;
    return settings_.collides(owner_.layer(), c->gameObject().layer());
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    btScalar d = cp.getDistance();
    if (d < depth) {
      depth = d;
      // The normal points from the second object to the first.
      btVector3 n = w0->getCollisionObject() == &self_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      // `d` is negative here, so a distance of -0.2 against a floor pushes 0.2 up.
      push = n * -d;
    }
    return 0;
  }

 private:
  const btCollisionObject& self_;
  const GameObject& owner_;
  const PhysicsSettings& settings_;
};

}  // namespace

// ---------------------------------------------------------------- impl

PhysicsWorld::Impl::Impl(const PhysicsSettings& s) : filter(s) {
  // The per-step bounds update then covers active objects only. Colliders are kept asleep, so
  // syncSlot has to refresh theirs.
  world.setForceUpdateAllAabbs(false);
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(toBt(s.gravity));
  probe.setCollisionShape(&probeShape);
}

// The world holds plain pointers to these objects, so they leave it before the slots free them.
PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) {
    if (b.body)
      world.removeRigidBody(b.body.get());
  }
  for (auto& s : slots) {
    if (s.object)
      world.removeCollisionObject(s.object.get());
  }
}

// Brings one slot up to its transform and reports whether it was out of date. An unchanged stamp
// ends it at once, so it is cheap to call often.
bool PhysicsWorld::Impl::syncSlot(Slot& s) {
  unsigned stamp = s.transform->changeStamp();
  if (stamp == s.stamp)
    return false;
  s.stamp = stamp;
  ColliderShape desc = s.collider->shape();
  Vec3 scale = s.transform->lossyScale();
  // Scale is baked into the shape, so only a new scale rebuilds it. If the build fails, the old
  // shape and the old scale stay, and the next move tries again.
  if (!(scale == s.scale)) {
    std::unique_ptr<MeshData> mesh;
    auto shape = buildShape(desc, scale, mesh, *log, s.collider->gameObject().path());
    if (shape) {
      // Contact caches hold the old shape's algorithms.
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(),
                                                                &dispatcher);
      // The object gets the new shape before the old one is freed, and the old mesh data goes
      // after the old shape that refers to it.
      s.object->setCollisionShape(shape.get());
      s.shape = std::move(shape);
      s.mesh = std::move(mesh);
      s.scale = scale;
    }
  }
  s.object->setWorldTransform(colliderPose(*s.collider, desc.upright));
  world.updateSingleAabb(s.object.get());
  return true;
}

// Adds a slot to the list at most once per mark; raising `noteMark` in followMoves makes the slots
// addable again without visiting them.
void PhysicsWorld::Impl::note(int id) {
  Slot& s = slots[id];
  if (s.noted != noteMark) {
    s.noted = noteMark;
    noted.push_back(id);
  }
}

// Syncs colliders whose transforms moved since the last call. A transform is listed once per
// generation, so its later moves show up only through `noted`, whose slots are checked by stamp on
// each call.
void PhysicsWorld::Impl::followMoves() {
  if (!run)
    return;
  // Also before a new generation drops the notes: a system's beginFrame may
  // have moved a noted collider after ours read the list.
  for (int id : noted) {
    // removeSlot leaves ids in `noted`, so a slot here may be empty or in use by another collider;
    // syncing that one does no harm.
    if (slots[id].collider)
      syncSlot(slots[id]);
  }
  const MovedTransforms& moved = run->movedTransforms();
  if (cursor.generation != moved.generation()) {
    noted.clear();
    ++noteMark;
  }
  moved.read(cursor, [this](const Transform& t) { followSubtree(t); });
  rebuildTreesIfStale();
}

void PhysicsWorld::Impl::rebuildTreesIfStale() {
  // Needs at least 64 additions and a quarter of the live colliders: 100 live wait for 64, 400
  // live for 100. Tying it to the total keeps the cost of rebuilding in proportion.
  if (addedSinceRebuild < 64 || addedSinceRebuild * 4 < live.size())
    return;
  broadphase.optimize();
  addedSinceRebuild = 0;
}

// Children move with their parent, so the colliders below the moved transform are noted and synced
// too; a destroyed child is skipped with all below it.
void PhysicsWorld::Impl::followSubtree(const Transform& t) {
  for (const auto& c : t.gameObject().components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (collider && collider->handle.valid()) {
      note(collider->handle.index);
      syncSlot(slots[collider->handle.index]);
    }
  }
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    const Transform& child = *t.child(i);
    if (!child.gameObject().isDestroyed())
      followSubtree(child);
  }
}

// The object leaves the world before `Slot{}` frees it, and `controller` is read before it is
// reset. The id can be handed out again afterwards, so the caller must clear the collider's
// handle.
void PhysicsWorld::Impl::removeSlot(int id) {
  Slot& s = slots[id];
  world.removeCollisionObject(s.object.get());
  unlist(slots, live, id);
  if (s.controller)
    controllers.erase(std::find(controllers.begin(), controllers.end(), id));
  s = Slot{};
  freeSlots.push_back(id);
}

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(settings), impl_(std::make_unique<Impl>(settings_)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& installPhysics(Run& run, PhysicsSettings settings) {
  return run.addSystem(std::make_unique<PhysicsWorld>(settings));
}

std::size_t PhysicsWorld::colliderCount() const {
  return impl_->live.size();
}

// Does nothing for a collider already registered. If no shape can be built the handle stays
// invalid, and methods that check it then ignore the collider.
void PhysicsWorld::addCollider(Collider& c) {
  if (c.handle.valid())
    return;
  Impl& m = *impl_;
  m.log = &c.run().log();
  m.run = &c.run();
  ColliderShape desc = c.shape();
  Vec3 scale = c.transform().lossyScale();
  std::unique_ptr<MeshData> mesh;
  auto shape = buildShape(desc, scale, mesh, *m.log, c.gameObject().path());
  if (!shape)
    return;
  int id = takeSlot(m.slots, m.freeSlots, m.live);
  Slot& s = m.slots[id];
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(shape.get());
  s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  // Resting colliders are skipped by Bullet's per-step bounds update; their
  // moves are reported through syncSlot.
  s.object->forceActivationState(ISLAND_SLEEPING);
  // Pointer, tag and pose are set before addCollisionObject, which computes the bounds and may ask
  // OverlapFilter about pairs at once.
  s.object->setUserPointer(&c);
  s.object->setUserIndex(kColliderTag);
  s.object->setWorldTransform(colliderPose(c, desc.upright));
  s.shape = std::move(shape);
  s.mesh = std::move(mesh);
  s.collider = &c;
  s.transform = &c.transform();
  s.stamp = s.transform->changeStamp();
  s.scale = scale;
  s.controller = dynamic_cast<CharacterController*>(&c) != nullptr;
  m.world.addCollisionObject(s.object.get(), kColliderGroup, kBodyGroup);
  ++m.addedSinceRebuild;
  c.handle.index = id;
  if (s.controller)
    m.controllers.push_back(id);
  // A transform above it may already be listed as moved, and would not be
  // listed again on its next move.
  m.note(id);
}

// The handle is cleared last because removeSlot needs its index; while it is invalid,
// deliverTriggers passes over events still waiting for this collider.
void PhysicsWorld::removeCollider(Collider& c) {
  if (!c.handle.valid())
    return;
  impl_->purgePairs(c);
  impl_->removeSlot(c.handle.index);
  c.handle.index = -1;
}

void PhysicsWorld::colliderMoved(Collider& c) {
  if (!c.handle.valid())
    return;
  impl_->syncSlot(impl_->slots[c.handle.index]);
}

void PhysicsWorld::beginFrame(Run& run) {
  impl_->log = &run.log();
  impl_->run = &run;
  impl_->followMoves();
}

// The trees of a scene's colliders are built as it loads: left to the first
// frame, they cost it tens of milliseconds with a few thousand colliders.
void PhysicsWorld::sceneActivated(Run& run, Scene&) {
  impl_->log = &run.log();
  impl_->run = &run;
  impl_->rebuildTreesIfStale();
}

void PhysicsWorld::shutdown(Run&) {
  impl_->pairs.clear();
  impl_->events.clear();
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask) {
  float length = direction.magnitude();
  // Written as negations so that NaN is turned away as well. An infinite maxDistance is fine,
  // since it is cut to kLongestRay.
  if (!(length > 1e-12f) || !(maxDistance > 0))
    return std::nullopt;
  impl_->followMoves();
  Vec3 dir = direction / length;
  float reach = std::min(maxDistance, kLongestRay);
  btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
  RayCollector cb(from, to, mask, settings_.queriesHitTriggers);
  RayWalk walk(from, toBt(dir), reach, impl_->rayStack);
  // Bullet keeps its proxies in two trees; the closest hit from the first shortens the walk of the
  // second.
  for (const btDbvt& tree : impl_->broadphase.m_sets)
    walk.run(tree, cb);
  if (!cb.hit)
    return std::nullopt;
  Collider* c = colliderOf(cb.hit);
  return RaycastHit{c, &c->gameObject(), origin + dir * (cb.fraction * reach), fromBt(cb.normal),
                    cb.fraction * reach};
}

bool PhysicsWorld::checkSphere(Vec3 center, float radius, LayerMask mask) {
  impl_->followMoves();
  Impl& m = *impl_;
  // The one probe is shared by all calls, so each call sets both its radius and its place.
  m.probeShape.setUnscaledRadius(std::max(radius, 1e-4f));
  m.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  OverlapCallback cb(mask, settings_.queriesHitTriggers);
  m.world.contactTest(&m.probe, cb);
  return cb.hit;
}

std::optional<SweepHit> PhysicsWorld::sweep(const CharacterController& c, Vec3 from, Vec3 to) {
  if (!c.handle.valid() || (to - from).sqrMagnitude() < 1e-14f)
    return std::nullopt;
  const Slot& s = impl_->slots[c.handle.index];
  btTransform a(btQuaternion::getIdentity(), toBt(from));
  btTransform b(btQuaternion::getIdentity(), toBt(to));
  SweepCallback cb(a.getOrigin(), b.getOrigin(), c.gameObject(), settings_);
  // The cast is unchecked, so a controller's shape must be convex. The identity rotations keep it
  // upright along the whole sweep.
  impl_->world.convexSweepTest(static_cast<const btConvexShape*>(s.shape.get()), a, b, cb, 0);
  if (!cb.hasHit())
    return std::nullopt;
  return SweepHit{cb.m_closestHitFraction, fromBt(cb.m_hitNormalWorld.normalized()),
                  fromBt(cb.m_hitPointWorld)};
}

Vec3 PhysicsWorld::depenetrate(const CharacterController& c, Vec3 center) {
  if (!c.handle.valid())
    return center;
  Slot& s = impl_->slots[c.handle.index];
  // Each round moves out of the deepest solid, which can push into another, hence up to 4 rounds;
  // less than 0.0001 of overlap is accepted.
  for (int i = 0; i < 4; ++i) {
    s.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    PenetrationCallback cb(*s.object, settings_);
    impl_->world.contactTest(s.object.get(), cb);
    if (cb.depth > -1e-4f)
      break;
    center += fromBt(cb.push);
  }
  return center;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::fixedStep(Run& run) {
  Impl& m = *impl_;
  m.log = &run.log();
  m.run = &run;
  // Colliders must be in place before the bodies are simulated against them.
  m.followMoves();
  if (!m.liveBodies.empty()) {
    for (int id : m.liveBodies)
      m.prepareBody(m.bodies[id], settings_);
    // Zero substeps makes Bullet take one step of exactly this length instead of dividing it by
    // its own clock.
    m.world.stepSimulation(run.time().fixedDeltaTime, 0);
    for (std::size_t i = 0; i < m.liveBodies.size(); ++i)
      m.writeBack(m.bodies[m.liveBodies[i]]);
  }
  m.findTriggers(settings_);
  // Last, since callbacks may destroy or disable what the steps above walk through.
  m.deliverTriggers();
}

}  // namespace qv
