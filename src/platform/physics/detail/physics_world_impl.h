#pragma once
// The Bullet side of PhysicsWorld, shared by its source files.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/moved_transforms.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace qv {

class Rigidbody;
class Run;
class Transform;

namespace physics {

// Tells what a Bullet object's user pointer holds.
enum Tag : int { kColliderTag = 1, kBodyTag = 2 };
// Bullet filter groups: colliders never pair with each other in the
// broadphase, so a level of static boxes costs nothing per step.
enum Group : int { kColliderGroup = 1, kBodyGroup = 2 };

inline Collider* colliderOf(const btCollisionObject* o) {
  return o->getUserIndex() == kColliderTag ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

struct MeshData {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct Slot {
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<MeshData> mesh;
  Collider* collider = nullptr;  // null: a free slot
  const Transform* transform = nullptr;
  unsigned stamp = 0;
  Vec3 scale{};
  unsigned noted = 0;  // equals Impl::noteMark while listed in `noted`
  int livePos = -1;
  bool controller = false;
};

struct BodySlot {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> shape;
  Rigidbody* rigidbody = nullptr;  // null: a free slot
  Ref<Collider> source;
  // The shape came from `source`: once that reads absent, the body rebuilds.
  bool fromSource = false;
  Vec3 offset{};  // the source collider's centre, object space
  unsigned stamp = 0;
  int livePos = -1;
};

struct TriggerPair {
  Ref<Collider> a, b;
  const Collider* rawA = nullptr;
  const Collider* rawB = nullptr;
  unsigned seenStep = 0;
};

struct TriggerEvent {
  Ref<Collider> a, b;
  bool enter = true;
};

class OverlapFilter : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(const PhysicsSettings& s) : settings_(s) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const PhysicsSettings& settings_;
};

// A free slot of `slots` (reused first), listed at the end of `live`.
template <class S>
int takeSlot(std::vector<S>& slots, std::vector<int>& free, std::vector<int>& live) {
  int id;
  if (free.empty()) {
    id = static_cast<int>(slots.size());
    slots.emplace_back();
  } else {
    id = free.back();
    free.pop_back();
  }
  slots[id].livePos = static_cast<int>(live.size());
  live.push_back(id);
  return id;
}

// Drops slot `id` from the packed `live` list in constant time.
template <class S>
void unlist(std::vector<S>& slots, std::vector<int>& live, int id) {
  int pos = slots[id].livePos;
  int last = live.back();
  live[pos] = last;
  slots[last].livePos = pos;
  live.pop_back();
}

// A shape for `s` at the object's absolute scale; null (and a logged fault)
// when the content cannot make one.
std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& s, Vec3 absScale,
                                             std::unique_ptr<MeshData>& mesh, Log& log,
                                             const std::string& where);
btTransform colliderPose(const Collider& c, bool upright);
// True when `point` lies inside the object's (convex) shape.
bool shapeContains(const btCollisionObject& o, const btVector3& point);

}  // namespace physics

struct PhysicsWorld::Impl {
  explicit Impl(const PhysicsSettings& s);
  ~Impl();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics::OverlapFilter filter;

  std::vector<physics::Slot> slots;
  std::vector<int> freeSlots;
  std::vector<int> live;         // every used slot, packed
  std::vector<int> controllers;  // slots of character controllers
  // Slots under the transforms moved this generation of the run's list (and
  // those added since), checked again before each query: a listed transform
  // is not listed again when it moves once more. Ids of freed slots may linger.
  std::vector<int> noted;
  unsigned noteMark = 1;
  MovedTransforms::Cursor cursor;
  Run* run = nullptr;
  std::vector<physics::BodySlot> bodies;
  std::vector<int> freeBodies;
  std::vector<int> liveBodies;

  std::vector<physics::TriggerPair> pairs;
  std::vector<physics::TriggerEvent> events;
  std::vector<physics::TriggerEvent> delivering;
  unsigned step = 0;

  // Colliders added since the broadphase trees were last rebuilt.
  std::size_t addedSinceRebuild = 0;
  // The ray walk's node stack, each node with where the ray enters its box;
  // kept so a query allocates nothing.
  std::vector<std::pair<const btDbvtNode*, btScalar>> rayStack;

  btSphereShape probeShape{1};
  btCollisionObject probe;
  Log* log = nullptr;

  bool syncSlot(physics::Slot& s);
  void note(int id);
  // Brings every collider moved since the last call up to date.
  void followMoves();
  void followSubtree(const Transform& t);
  // Colliders added one by one make a tree rays walk slowly; rebuilt once a
  // good share of it is new, so a level load pays once and a stream of
  // copies little.
  void rebuildTreesIfStale();
  void removeSlot(int id);
  void purgePairs(const Collider& c);

  void prepareBody(physics::BodySlot& b, const PhysicsSettings& settings);
  void buildBody(physics::BodySlot& b);
  void writeBack(physics::BodySlot& b);

  void findTriggers(const PhysicsSettings& settings);
  void detectFrom(int slotId, const PhysicsSettings& settings);
  void notePair(Collider& a, Collider& b);
  void deliverTriggers();
};

}  // namespace qv
