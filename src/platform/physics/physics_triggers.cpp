#include <algorithm>

#include "platform/core/run.h"
#include "platform/physics/detail/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace qv {

using namespace physics;

namespace {

// Every collider touching the probing collider, reported to the world.
class TouchCallback : public btCollisionWorld::ContactResultCallback {
 public:
  TouchCallback(PhysicsWorld::Impl& world, Collider& self, const PhysicsSettings& settings)
      : world_(world), self_(self), settings_(settings) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Collider* c = colliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!c || &c->gameObject() == &self_.gameObject() || !(c->isTrigger || self_.isTrigger))
      return false;
    return settings_.collides(self_.gameObject().layer(), c->gameObject().layer());
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0)
      return 0;
    const btCollisionObject* other = w0->getCollisionObject() == selfObject
                                         ? w1->getCollisionObject()
                                         : w0->getCollisionObject();
    world_.notePair(self_, *colliderOf(other));
    return 0;
  }
  const btCollisionObject* selfObject = nullptr;

 private:
  PhysicsWorld::Impl& world_;
  Collider& self_;
  const PhysicsSettings& settings_;
};

// Calls `enter`/`exit` on every live component of `o`, stopping as soon as
// a callback destroys either side of the pair.
void callAll(GameObject& o, Collider& other, const TriggerEvent& e) {
  const auto& components = o.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (!e.a || !e.b)
      return;
    Component& c = *components[i];
    if (!c.isActiveAndEnabled())
      continue;
    if (e.enter)
      c.onTriggerEnter(other);
    else
      c.onTriggerExit(other);
  }
}

}  // namespace

void PhysicsWorld::Impl::findTriggers(const PhysicsSettings& settings) {
  ++step;
  // Only what moves by physics carries triggers: controllers and bodies.
  for (int id : controllers)
    detectFrom(id, settings);
  for (int id : liveBodies) {
    const auto& components = bodies[id].rigidbody->gameObject().components();
    for (const auto& c : components) {
      auto* collider = dynamic_cast<Collider*>(c.get());
      if (collider && collider->handle.valid() && !slots[collider->handle.index].controller)
        detectFrom(collider->handle.index, settings);
    }
  }
  auto ended = [&](TriggerPair& p) {
    if (p.seenStep == step)
      return false;
    events.push_back({p.a, p.b, false});
    return true;
  };
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), ended), pairs.end());
}

void PhysicsWorld::Impl::detectFrom(int id, const PhysicsSettings& settings) {
  Slot& s = slots[id];
  TouchCallback cb(*this, *s.collider, settings);
  cb.selfObject = s.object.get();
  world.contactTest(s.object.get(), cb);
}

void PhysicsWorld::Impl::notePair(Collider& x, Collider& y) {
  Collider* a = &x < &y ? &x : &y;
  Collider* b = &x < &y ? &y : &x;
  for (TriggerPair& p : pairs) {
    if (p.rawA == a && p.rawB == b) {
      p.seenStep = step;
      return;
    }
  }
  pairs.push_back({Ref<Collider>(a), Ref<Collider>(b), a, b, step});
  events.push_back({Ref<Collider>(a), Ref<Collider>(b), true});
}

void PhysicsWorld::Impl::purgePairs(const Collider& c) {
  // A side that leaves the world ends its pairs without an exit call.
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                             [&](const TriggerPair& p) { return p.rawA == &c || p.rawB == &c; }),
              pairs.end());
}

void PhysicsWorld::Impl::deliverTriggers() {
  // Callbacks may destroy, disable or move colliders, which edits `pairs`;
  // the events of this step are delivered from their own list.
  delivering.swap(events);
  events.clear();
  for (const TriggerEvent& e : delivering) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b || !a->handle.valid() || !b->handle.valid())
      continue;
    callAll(a->gameObject(), *b, e);
    if (e.a && e.b)
      callAll(b->gameObject(), *a, e);
  }
  delivering.clear();
}

}  // namespace qv
