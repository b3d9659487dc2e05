/*
 * Builds Bullet shapes from ColliderShape descriptions, with the object's scale baked into their
 * dimensions, and answers pose, containment and pair filtering questions about the resulting
 * objects. buildShape picks a builder by kind; a mesh also fills a MeshData that must outlive the
 * shape, because Bullet reads its arrays in place. OverlapFilter goes from a Bullet object's user
 * index and pointer back to its GameObject to compare layers.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/detail/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace qv::physics {

namespace {

// Floor for half extents and radii, so a zero size or scale still gives a shape with some volume.
constexpr float kMinExtent = 1e-3f;

Vec3 absolute(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float component(Vec3 v, int axis) {
  return axis == 0 ? v.x : axis == 2 ? v.z : v.y;
}

std::unique_ptr<btCollisionShape> boxShape(Vec3 size, Vec3 scale) {
  Vec3 half = absolute(qv::scale(size, scale)) * 0.5f;
  half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
  auto box = std::make_unique<btBoxShape>(toBt(half));
  // Bullet's margin sits inside the box; a thin box needs a thinner one.
  float smallest = std::min({half.x, half.y, half.z});
  // A half extent of 0.01 gives a margin of 0.005; from 0.08 upward the margin is 0.04.
  box->setMargin(std::min(0.04f, smallest * 0.5f));
  return box;
}

std::unique_ptr<btCollisionShape> capsuleShape(const ColliderShape& s, Vec3 scale) {
  // An axis outside 0 to 2 is clamped, so 7 becomes z.
  int axis = std::clamp(s.axis, 0, 2);
  // The larger scale of the two axes across the capsule sets its radius, since its cross-section
  // must stay round.
  float across = 0;
  for (int i = 0; i < 3; ++i) {
    if (i != axis)
      across = std::max(across, component(scale, i));
  }
  float radius = std::max(s.radius * across, kMinExtent);
  // Bullet wants the length between the cap centres. Radius 0.5 and height 2 along y at scale (2,
  // 3, 1) give radius 1 and cylinder 6 - 2 = 4. A height below twice the radius gives 0, which is
  // a sphere.
  float cylinder = std::max(0.0f, s.height * component(scale, axis) - 2 * radius);
  if (axis == 0)
    return std::make_unique<btCapsuleShapeX>(radius, cylinder);
  if (axis == 2)
    return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
  return std::make_unique<btCapsuleShape>(radius, cylinder);
}

std::unique_ptr<btCollisionShape> meshShape(const ColliderShape& s, Vec3 scale,
                                            std::unique_ptr<MeshData>& mesh, Log& log,
                                            const std::string& where) {
  const auto& vertices = *s.vertices;
  const auto& triangles = *s.triangles;
  std::string fault;
  if (triangles.empty() || triangles.size() % 3 != 0)
    fault = "the triangle list must hold a positive multiple of 3 indices";
  // Only the first bad index is reported. The check matters because Bullet uses the indices to
  // read the vertex array directly.
  for (int index : triangles) {
    if (fault.empty() && (index < 0 || static_cast<std::size_t>(index) >= vertices.size())) {
      fault = "triangle index " + std::to_string(index) + " is outside the " +
              std::to_string(vertices.size()) + " vertices";
    }
  }
  if (!fault.empty()) {
    log.errorOnce("physics:mesh:" + where, where + ": MeshCollider: " + fault + "; left out");
    return nullptr;
  }
  mesh = std::make_unique<MeshData>();
  // Copied, so later edits to the collider's own lists cannot move the memory Bullet points into.
  mesh->indices = triangles;
  mesh->vertices.reserve(vertices.size() * 3);
  for (Vec3 v : vertices) {
    Vec3 p = qv::scale(v, scale);
    mesh->vertices.insert(mesh->vertices.end(), {p.x, p.y, p.z});
  }
  // Takes raw pointers into the vectors filled above, so neither may grow or shrink from here on.
  // The strides are in bytes: three ints per triangle, three btScalars per vertex.
  mesh->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(triangles.size() / 3), mesh->indices.data(), 3 * sizeof(int),
      static_cast<int>(vertices.size()), mesh->vertices.data(), 3 * sizeof(btScalar));
  return std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
}

}  // namespace

std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& s, Vec3 scale,
                                             std::unique_ptr<MeshData>& mesh, Log& log,
                                             const std::string& where) {
  Vec3 absScale = absolute(scale);
  switch (s.kind) {
    case ColliderShape::Box:
      return boxShape(s.size, absScale);
    case ColliderShape::Sphere: {
      // The largest axis scale keeps the sphere round: radius 0.5 at scale (1, 2, 1) becomes 1.
      float r = s.radius * std::max({absScale.x, absScale.y, absScale.z});
      return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
    }
    case ColliderShape::Capsule:
      return capsuleShape(s, absScale);
    case ColliderShape::Mesh:
      // Signed scale: a mirrored mesh stays mirrored.
      return meshShape(s, scale, mesh, log, where);
  }
  return nullptr;
}

// Carries no scale, since buildShape has already applied it to the shape.
btTransform colliderPose(const Collider& c, bool upright) {
  Quat r = upright ? Quat::identity() : c.transform().rotation();
  return btTransform(toBt(r), toBt(c.worldCenter()));
}

bool shapeContains(const btCollisionObject& o, const btVector3& point) {
  // Moves the point into the shape's own frame, so the tests below can ignore position and
  // rotation. Points exactly on the surface count as inside.
  btVector3 p = o.getWorldTransform().invXform(point);
  const btCollisionShape* s = o.getCollisionShape();
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      return std::fabs(p.x()) <= h.x() && std::fabs(p.y()) <= h.y() && std::fabs(p.z()) <= h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      btScalar r = static_cast<const btSphereShape*>(s)->getRadius();
      return p.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(s);
      int up = c->getUpAxis();
      btScalar h = c->getHalfHeight();
      // Subtracts the nearest point on the segment between the cap centres, leaving a plain sphere
      // test. With h = 1, a height of 1.3 leaves 0.3 and a height of 0.4 leaves 0.
      p[up] -= std::clamp(p[up], -h, h);
      return p.length2() <= c->getRadius() * c->getRadius();
    }
    default:
      return false;  // a triangle mesh has no inside
  }
}

namespace {

// The user index must be checked before the cast, because the pointer holds either a Collider or a
// Rigidbody. An object with neither tag yields null, and the filter then refuses the pair.
GameObject* ownerOf(const btCollisionObject* o) {
  if (Collider* c = colliderOf(o))
    return &c->gameObject();
  if (o->getUserIndex() == kBodyTag)
    return &static_cast<Rigidbody*>(o->getUserPointer())->gameObject();
  return nullptr;
}

}  // namespace

// An installed filter callback replaces Bullet's default group and mask test, so that test is
// repeated here first.
bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  GameObject* g0 = ownerOf(o0);
  GameObject* g1 = ownerOf(o1);
  // A body must not push against its own colliders.
  if (!g0 || !g1 || g0 == g1)
    return false;
  // A trigger on either side rules the pair out, so the solver never pushes a body off a trigger
  // volume.
  for (const btCollisionObject* o : {o0, o1}) {
    if (Collider* c = colliderOf(o); c && c->isTrigger)
      return false;
  }
  return settings_.collides(g0->layer(), g1->layer());
}

}  // namespace qv::physics
