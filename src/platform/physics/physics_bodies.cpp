/*
 * Ties each Rigidbody to a Bullet body. Enabling the component only takes a slot; prepareBody
 * later builds the Bullet body and loads it with the component's pose, velocity, gravity and
 * pending force, and writeBack copies the simulated result to the transform and the component.
 * writeBack uses the Bullet body unchecked, so prepareBody must have run on that slot first. The
 * slot's stamp, shared by both, separates transform changes made elsewhere from those physics
 * wrote itself.
 */
#include "platform/core/run.h"
#include "platform/physics/detail/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace qv {

using namespace physics;

namespace {

// The first match in component order wins. A mesh collider counts here too, although buildBody
// cannot use its shape.
Collider* solidColliderOn(const GameObject& o) {
  for (const auto& c : o.components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (collider && collider->isActiveAndEnabled() && !collider->isTrigger)
      return collider;
  }
  return nullptr;
}

}  // namespace

QV_DEFINE_TYPE(Rigidbody, "Rigidbody", Component)

void Rigidbody::reflect(TypeBuilder<Rigidbody>& type) {
  type.field("mass", &Rigidbody::mass)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("freezeRotation", &Rigidbody::freezeRotation);
}

void Rigidbody::onEnable() {
  world_ = run().system<PhysicsWorld>();
  if (!world_) {
    run().log().errorOnce(
        "physics:none",
        gameObject().path() + ": Rigidbody needs the physics world; it is left out");
    return;
  }
  world_->addBody(*this);
}

void Rigidbody::onDisable() {
  if (world_)
    world_->removeBody(*this);
  world_ = nullptr;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
  if (rb.handle.valid())
    return;
  Impl& m = *impl_;
  // takeSlot may grow the vector and move the slots, so the component keeps an index and not a
  // pointer.
  int id = takeSlot(m.bodies, m.freeBodies, m.liveBodies);
  m.bodies[id].rigidbody = &rb;
  rb.handle.index = id;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  if (!rb.handle.valid())
    return;
  Impl& m = *impl_;
  BodySlot& b = m.bodies[rb.handle.index];
  if (b.body)
    m.world.removeRigidBody(b.body.get());
  // unlist reads the slot's livePos, so it must run before the slot is reset.
  unlist(m.bodies, m.liveBodies, rb.handle.index);
  b = BodySlot{};
  m.freeBodies.push_back(rb.handle.index);
  rb.handle.index = -1;
}

void PhysicsWorld::Impl::buildBody(BodySlot& b) {
  if (b.body)
    world.removeRigidBody(b.body.get());
  // The body points at the shape without owning it, so it goes before b.shape is replaced.
  b.body.reset();
  Rigidbody& rb = *b.rigidbody;
  Collider* source = solidColliderOn(rb.gameObject());
  std::unique_ptr<MeshData> mesh;
  if (source && source->shape().kind != ColliderShape::Mesh) {
    b.shape = buildShape(source->shape(), rb.transform().lossyScale(), mesh, *log,
                         rb.gameObject().path());
    b.offset = source->center;
  } else {
    // No solid convex collider: the body still moves, a point for contacts.
    b.shape = std::make_unique<btSphereShape>(0.01f);
    b.offset = {};
  }
  b.source = source;
  // Stays true for a mesh source as well; otherwise prepareBody would find that collider on each
  // call and rebuild the body every time.
  b.fromSource = source != nullptr;
  float mass = rb.mass > 0 ? rb.mass : 1.0f;
  // The negated test also catches NaN. Bullet treats a mass of 0 as static, hence the fallback to
  // 1.
  if (!(rb.mass > 0)) {
    log->errorOnce("physics:mass:" + rb.gameObject().path(),
                   rb.gameObject().path() + ": Rigidbody: mass must be positive; 1 is used");
  }
  btVector3 inertia(0, 0, 0);
  b.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&rb);
  b.body->setUserIndex(kBodyTag);
  b.body->setActivationState(DISABLE_DEACTIVATION);
  // Set before addRigidBody, which would otherwise give the body the world's gravity; prepareBody
  // sets it per body.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  world.addRigidBody(b.body.get(), kBodyGroup, kColliderGroup | kBodyGroup);
  b.stamp = rb.transform().changeStamp() - 1;  // place it from the transform
}

void PhysicsWorld::Impl::prepareBody(BodySlot& b, const PhysicsSettings& settings) {
  Rigidbody& rb = *b.rigidbody;
  Collider* source = b.source.get();
  // A body built from a collider is stale once that collider is gone or disabled; one built
  // without is stale once a solid collider appears.
  bool stale = b.fromSource ? !source || !source->isActiveAndEnabled()
                            : solidColliderOn(rb.gameObject()) != nullptr;
  if (!b.body || stale)
    buildBody(b);
  btRigidBody& body = *b.body;
  const Transform& t = rb.transform();
  if (t.changeStamp() != b.stamp) {
    Quat r = t.rotation();
    // Bullet's origin is the collider's centre. Unrotated at x = 5 with scale 2 and offset 1, the
    // body sits at x = 7.
    Vec3 origin = t.position() + r * scale(t.lossyScale(), b.offset);
    body.setWorldTransform(btTransform(toBt(r), toBt(origin)));
    b.stamp = t.changeStamp();
  }
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(rb.isKinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
  body.setLinearVelocity(rb.isKinematic ? btVector3(0, 0, 0) : toBt(rb.velocity));
  body.setGravity(rb.useGravity && !rb.isKinematic ? toBt(settings.gravity) : btVector3(0, 0, 0));
  body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
  if (rb.freezeRotation)
    body.setAngularVelocity(btVector3(0, 0, 0));
  if (!rb.isKinematic)
    body.applyCentralForce(toBt(rb.pendingForce_));
  // Cleared for kinematic bodies too, so forces don't pile up and fire when isKinematic is turned
  // off.
  rb.pendingForce_ = {};
}

void PhysicsWorld::Impl::writeBack(BodySlot& b) {
  Rigidbody& rb = *b.rigidbody;
  if (rb.isKinematic)
    return;
  Transform& t = rb.transform();
  const btTransform& pose = b.body->getWorldTransform();
  Quat r = fromBt(pose.getRotation());
  if (!rb.freezeRotation)
    t.setRotation(r);
  Vec3 origin = fromBt(pose.getOrigin());
  // Inverse of the placement in prepareBody: 7 - 2 * 1 gives x = 5 again. It uses the transform's
  // own rotation, which a frozen body keeps.
  t.setPosition(origin - t.rotation() * scale(t.lossyScale(), b.offset));
  // Taken after the writes, so the next prepareBody doesn't mistake them for an outside move.
  b.stamp = t.changeStamp();
  rb.velocity = fromBt(b.body->getLinearVelocity());
  for (const auto& c : rb.gameObject().components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (collider && collider->handle.valid())
      syncSlot(slots[collider->handle.index]);
  }
}

}  // namespace qv
