/*
 * These tests check the physics world's spatial queries: raycasts against boxes, spheres, capsules
 * and triangle meshes, sphere overlap checks, and how soon both see colliders that change. Each
 * test builds a small scene, usually steps a frame, then compares the query's answer with a
 * distance worked out by hand or, in one test, by brute force. Shapes are set on inactive objects
 * that are then switched on, because a collider's shape is read when it enters the world. Several
 * tests move objects with no step before the query, since a move must already show within the same
 * frame.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace qv::test {
namespace {

// Layer numbers, not masks: tests pass them as an object's layer and shift 1u by them to build a
// LayerMask.
constexpr int kMetal = 9;
constexpr int kProps = 8;

// Lanes along +z, one per x, each holding the case it is named for.
class RayTest : public PhysicsTest {
 protected:
  // Lanes are 10 m apart and the widest box is 4 m, so a ray down the middle of one lane cannot
  // touch its neighbour. No box stands at x = 50, which serves as the empty lane.
  void SetUp() override {
    box("wall", {0, 0, 5}, {4, 4, 0.5f});
    box("ignored", {10, 0, 3}, {1, 1, 1}, LayerMask::kIgnoreRaycast);
    box("wall10", {10, 0, 6}, {4, 4, 0.5f});
    box("trigger", {20, 0, 3}, {1, 1, 1}, 0, true);
    box("wall20", {20, 0, 6}, {4, 4, 0.5f});
    box("around", {30, 0, 0}, {2, 2, 2});
    box("wall30", {30, 0, 5}, {4, 4, 0.5f});
    box("obstacle", {40, 0, 2}, {1, 1, 0.5f});
    box("target", {40, 0, 5}, {4, 4, 0.5f});
    box("prop", {60, 0, 5}, {1, 1, 1}, kProps);
    // Built inactive so that the radius is in place before the collider joins the world.
    GameObject& ball = inactive("ball", {80, 0, 5});
    ball.addComponent<SphereCollider>().radius = 1;
    ball.setActive(true);
    GameObject& pillar = inactive("pillar", {90, 0, 5});
    pillar.addComponent<CapsuleCollider>().radius = 0.5f;
    pillar.setActive(true);
    GameObject& quad = inactive("quad", {70, 0, 5});
    auto& mesh = quad.addComponent<MeshCollider>();
    // A 2 m square in the plane z = 5, split along its diagonal into two triangles. With no
    // thickness, the hit distance is exactly 5.
    mesh.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    quad.setActive(true);
    // This box is already in the world when it is turned, so the turn reaches it as a move. At 45
    // degrees its half diagonal, 0.7071 m, points at the ray, which puts the near corner at z =
    // 4.2929.
    box("turned", {100, 0, 5}, {1, 1, 1}).transform().setEulerAngles({0, 45, 0});
    step();
  }
};

TEST_F(RayTest, ClosestHitsAndMisses) {
  struct Case {
    const char* what;
    float x;
    float maxDistance;
    LayerMask mask;
    const char* hit;  // null: no hit
    float distance;
  };
  // Every layer bit is set, including the IgnoreRaycast one. Triggers are still skipped under this
  // mask, because the physics settings decide that and not the layers.
  const LayerMask all{~0u};
  const LayerMask onlyProps{1u << kProps};
  // Distances are the lane's centre z less the half thickness: the wall at 5 and 0.5 thick gives
  // 4.75, so a limit of 4.7 misses it and 4.8 reaches it.
  const Case cases[] = {
      {"unbounded", 0, PhysicsWorld::kUnbounded, LayerMask::defaultRaycast(), "wall", 4.75f},
      {"bounded short of the wall", 0, 4.7f, LayerMask::defaultRaycast(), nullptr, 0},
      {"bounded past the wall", 0, 4.8f, LayerMask::defaultRaycast(), "wall", 4.75f},
      {"IgnoreRaycast skipped by default", 10, PhysicsWorld::kUnbounded,
       LayerMask::defaultRaycast(), "wall10", 5.75f},
      {"IgnoreRaycast hit when asked", 10, PhysicsWorld::kUnbounded, all, "ignored", 2.5f},
      {"triggers skipped", 20, PhysicsWorld::kUnbounded, all, "wall20", 5.75f},
      {"origin inside a collider", 30, PhysicsWorld::kUnbounded, all, "wall30", 4.75f},
      {"obstacle before the target", 40, PhysicsWorld::kUnbounded, all, "obstacle", 1.75f},
      {"nothing on the line", 50, PhysicsWorld::kUnbounded, all, nullptr, 0},
      {"layer outside the mask", 60, PhysicsWorld::kUnbounded, LayerMask{~onlyProps.bits}, nullptr,
       0},
      {"layer inside the mask", 60, PhysicsWorld::kUnbounded, onlyProps, "prop", 4.5f},
      {"triangle mesh", 70, PhysicsWorld::kUnbounded, all, "quad", 5.0f},
      {"sphere", 80, PhysicsWorld::kUnbounded, all, "ball", 4.0f},
      {"capsule", 90, PhysicsWorld::kUnbounded, all, "pillar", 4.5f},
      {"box turned on its corner", 100, PhysicsWorld::kUnbounded, all, "turned", 5 - 0.70711f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = world.raycast({c.x, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask);
    if (!c.hit) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    // The checks below dereference the hit, so a missing one has to end the test here.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->name(), c.hit);
    EXPECT_EQ(&hit->collider->gameObject(), hit->gameObject);
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
    // The ray starts at z = 0 and runs along +z with unit length, so the hit point's z equals the
    // distance.
    EXPECT_NEAR(hit->point.z, c.distance, 2e-3f);
    // At x = 100 the ray strikes the edge between two faces, where neither face's normal is the
    // single right answer.
    if (c.x != 100) {
      EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    }
  }
}

// Capsules 2 m tall and 0.5 m round (upright, lying along x, lying along z
// and turned), each 20 m along x from the last; rays on their side, on an
// end's sphere, down onto the top, grazing past, and from inside.
TEST_F(PhysicsTest, RaysMeetCapsulesOnTheirSidesAndEnds) {
  struct Pillar {
    const char* name;
    // The capsule's long axis: 0 is x, 1 is y and 2 is z.
    int direction;
    Vec3 turn;
  };
  const Pillar pillars[] = {
      {"upright", 1, {}}, {"along x", 0, {}}, {"along z", 2, {}}, {"tilted", 1, {0, 0, 90}}};
  for (int k = 0; k < 4; ++k) {
    GameObject& o = inactive(pillars[k].name, {20.0f * float(k), 0, 0});
    auto& c = o.addComponent<CapsuleCollider>();
    c.radius = 0.5f;
    c.height = 2;
    c.direction = pillars[k].direction;
    o.transform().setEulerAngles(pillars[k].turn);
    o.setActive(true);
  }
  step();
  // Height 2 and radius 0.5 put the upper sphere's centre at y = 0.5. A ray at y = 0.9 passes 0.4
  // above it and so meets the surface at x = -0.3, where the normal is (-0.6, 0.8, 0).
  const float end = std::sqrt(0.25f - 0.16f);  // where y = 0.4 meets an end's sphere
  struct Case {
    const char* what;
    Vec3 from, direction;
    const char* hit;  // null: no hit
    Vec3 point, normal;
  };
  const Case cases[] = {
      {"upright, side", {-5, 0, 0}, {1, 0, 0}, "upright", {-0.5f, 0, 0}, {-1, 0, 0}},
      {"upright, on the upper end",
       {-5, 0.9f, 0},
       {1, 0, 0},
       "upright",
       {-end, 0.9f, 0},
       {-end / 0.5f, 0.4f / 0.5f, 0}},
      {"upright, down onto the top", {0, 5, 0}, {0, -1, 0}, "upright", {0, 1, 0}, {0, 1, 0}},
      {"upright, up into the bottom", {0, -5, 0}, {0, 1, 0}, "upright", {0, -1, 0}, {0, -1, 0}},
      {"upright, past the top", {-5, 1.05f, 0}, {1, 0, 0}, nullptr, {}, {}},
      {"upright, beside it", {-5, 0, 0.55f}, {1, 0, 0}, nullptr, {}, {}},
      {"upright, from inside", {0, 0.2f, 0}, {1, 0, 0}, nullptr, {}, {}},
      {"along x, its end", {15, 0, 0}, {1, 0, 0}, "along x", {19, 0, 0}, {-1, 0, 0}},
      {"along x, from above",
       {20.9f, 5, 0},
       {0, -1, 0},
       "along x",
       {20.9f, end, 0},
       {0.4f / 0.5f, end / 0.5f, 0}},
      {"along z, its end", {40, 0, -5}, {0, 0, 1}, "along z", {40, 0, -1}, {0, 0, -1}},
      {"along z, its side", {35, 0, 0.3f}, {1, 0, 0}, "along z", {39.5f, 0, 0.3f}, {-1, 0, 0}},
      {"tilted, its end", {55, 0, 0}, {1, 0, 0}, "tilted", {59, 0, 0}, {-1, 0, 0}},
      {"tilted, from above", {60, 5, 0}, {0, -1, 0}, "tilted", {60, 0.5f, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The 10 m limit keeps a ray that misses its own capsule from going on to the next one, 20 m
    // away, which would turn an expected miss into a hit.
    auto hit = world.raycast(c.from, c.direction, 10);
    if (!c.hit) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->name(), c.hit);
    EXPECT_LT(distance(hit->point, c.point), 1e-4f);
    EXPECT_LT(distance(hit->normal, c.normal), 1e-4f);
    EXPECT_NEAR(hit->distance, distance(c.from, c.point), 1e-4f);
  }
}

// The walk stops early at a close hit; against many overlapping boxes, some
// skipped by layer, it must still find what a test of every box finds.
TEST_F(PhysicsTest, ClosestHitAmongManyBoxesMatchesTestingEveryBox) {
  // World bounds of a box as placed. No box is turned, so its two corners describe it fully for
  // the brute-force test.
  struct Placed {
    Vec3 lo, hi;
    bool ignored;
  };
  // A fixed seed repeats the same scene on each run, so a failing ray number can be looked at
  // again.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> place(-30, 30), extent(0.2f, 4), unit(-1, 1);
  std::vector<Placed> boxes;
  for (int i = 0; i < 600; ++i) {
    // Heights are squeezed to within 3 m of zero, which crowds the boxes into a flat layer and
    // makes overlaps common. Braces evaluate left to right, so the order of the random draws is
    // fixed.
    Vec3 c{place(rng), place(rng) * 0.1f, place(rng)}, size{extent(rng), extent(rng), extent(rng)};
    bool ignored = i % 7 == 0;
    box("b" + std::to_string(i), c, size, ignored ? LayerMask::kIgnoreRaycast : 0);
    boxes.push_back({c - size * 0.5f, c + size * 0.5f, ignored});
  }
  step();
  for (int r = 0; r < 300; ++r) {
    Vec3 from{place(rng), unit(rng), place(rng)};
    // Normalized so that the entry values computed below are in metres and can be compared with
    // the hit's distance.
    Vec3 dir = Vec3{unit(rng), unit(rng) * 0.2f, unit(rng)}.normalized();
    float expected = PhysicsWorld::kUnbounded;
    for (const Placed& b : boxes) {
      float enter = 0, leave = PhysicsWorld::kUnbounded;
      bool inside = true;
      // Slab test: the ray is inside the box from the latest entry over the three axes to the
      // earliest exit. Since enter starts at 0, a box behind the origin has a negative leave and
      // is rejected. The indexing relies on x, y and z lying next to each other in Vec3.
      for (int a = 0; a < 3; ++a) {
        float o = (&from.x)[a], d = (&dir.x)[a], lo = (&b.lo.x)[a], hi = (&b.hi.x)[a];
        inside = inside && o > lo && o < hi;
        float t0 = (lo - o) / d, t1 = (hi - o) / d;
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
      }
      // A box that holds the origin is left out because a raycast does not report a collider it
      // starts inside. Ignored boxes are left out to match the default mask used by the raycast
      // below.
      if (!b.ignored && !inside && enter <= leave)
        expected = std::min(expected, enter);
    }
    SCOPED_TRACE(r);
    auto hit = world.raycast(from, dir);
    // An expected value still at kUnbounded means that no box was met, so both sides must agree on
    // hit or miss before distances are compared.
    ASSERT_EQ(hit.has_value(), expected < PhysicsWorld::kUnbounded);
    if (hit) {
      EXPECT_NEAR(hit->distance, expected, 2e-3f);
    }
  }
}

TEST_F(RayTest, CollidersLeaveTheWorldAndFollowTheirObject) {
  GameObject& wall = *run.find("wall");
  wall.getComponent<BoxCollider>()->setEnabled(false);
  // There is no step between the change and the query: disabling a collider or deactivating its
  // object must take it out at once. Nothing stands behind this wall, so its absence shows as no
  // hit.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}).has_value());
  wall.getComponent<BoxCollider>()->setEnabled(true);
  wall.setActive(false);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}).has_value());
  wall.setActive(true);
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}).has_value());

  // Moves are seen by the next query, across frames and within one.
  wall.transform().setPosition({0, 0, 8});
  step();
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 7.75f, 2e-3f);
  // No step follows this move, so the query itself has to pick it up: 3 - 0.25 = 2.75.
  wall.transform().setPosition({0, 0, 3});
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 2.75f, 2e-3f);

  run.destroyImmediate(wall);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}).has_value());
}

// Runs a step of the test in its object's update, in scene order.
class UpdateHook : public Component {
  QV_TYPE(UpdateHook)
 public:
  std::function<void()> onUpdate;
  void update() override {
    if (onUpdate)
      onUpdate();
  }
};
QV_DEFINE_TYPE(UpdateHook, "UpdateHook", Component)
void UpdateHook::reflect(TypeBuilder<UpdateHook>&) {}

// Moves a wall in its beginFrame, after the physics world has read the moves.
class WallPusher : public System {
 public:
  Transform* wall = nullptr;
  Vec3 to{};
  // The pointer is cleared after use, so each assignment of wall causes one move, in the next
  // frame only.
  void beginFrame(Run&) override {
    if (wall)
      wall->setPosition(to);
    wall = nullptr;
  }
};

TEST_F(RayTest, ARestingWallsMovesAreSeenWithinTheFrame) {
  Transform& wall = run.find("wall")->transform();
  std::vector<float> seen;
  // The explicit reference return type matters: with a deduced type the lambda would return a
  // copy, and the assignments below would never reach the component.
  auto hook = [&](const char* name) -> std::function<void()>& {
    return run.createObject(name).addComponent<UpdateHook>().onUpdate;
  };
  auto cast = [&] { seen.push_back(world.raycast({0, 0, 0}, {0, 0, 1})->distance); };
  step(100);  // long at rest
  // Creation order sets the update order: move to 8, cast (7.75), move to 3, cast (2.75). A
  // position read once per frame would give the same distance twice.
  hook("mover") = [&] { wall.setPosition({0, 0, 8}); };
  hook("caster") = cast;
  hook("mover again") = [&] { wall.setPosition({0, 0, 3}); };
  hook("caster again") = cast;
  step();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0], 7.75f, 2e-3f);
  EXPECT_NEAR(seen[1], 2.75f, 2e-3f);
}

TEST_F(RayTest, AMoveMadeByALaterSystemsBeginFrameIsSeen) {
  auto& pusher = run.addSystem(std::make_unique<WallPusher>());
  Transform& wall = run.find("wall")->transform();
  wall.setPosition({0, 0, 8});  // listed, and read in the next beginFrame
  pusher.wall = &wall;
  pusher.to = {0, 0, 3};
  // Within this frame the physics world first reads z = 8, then the pusher sets z = 3. A query
  // that trusted the earlier reading would return 7.75.
  step();
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 2.75f, 2e-3f);
}

TEST_F(PhysicsTest, CollidersFollowWhatTheirAncestorsDo) {
  // Hinge is a child of an inactive door, so its collider gets its size before the door is
  // switched on and brings it into the world.
  GameObject& door = inactive("door", {});
  GameObject& hinge = run.createObject("hinge", &door.transform());
  hinge.transform().setLocalPosition({0, 0, 5});
  hinge.addComponent<BoxCollider>().size = {4, 4, 0.5f};
  door.setActive(true);
  GameObject& cart = run.createObject("cart");
  step(100);
  auto distance = [&] {
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1});
    return hit ? hit->distance : -1;
  };
  struct Case {
    const char* what;
    std::function<void()> move;
    float distance;  // -1: no hit
  };
  // The cases build on one another and must stay in order. Door at 2 plus hinge at 5 less 0.25
  // gives 6.75. Halving the door's z scale puts the hinge at 2 + 2.5 and its half thickness at
  // 0.125, so 4.375. Changing parent keeps the world pose, and the cart then adds 1.
  const Case cases[] = {
      {"parent moved",
       [&] {
         door.transform().setPosition({0, 0, 2});
       },
       6.75f},
      {"parent turned away",
       [&] {
         door.transform().setEulerAngles({0, 90, 0});
       },
       -1},
      {"parent turned back",
       [&] {
         door.transform().setEulerAngles({0, 0, 0});
       },
       6.75f},
      {"parent scaled",
       [&] {
         door.transform().setLocalScale({1, 1, 0.5f});
       },
       4.375f},
      {"put on a cart", [&] { hinge.transform().setParent(&cart.transform()); }, 4.375f},
      {"cart moved",
       [&] {
         cart.transform().setPosition({0, 0, 1});
       },
       5.375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.move();
    // Checked both before and after a step, so that the move is seen at once and the following
    // frame does not undo it.
    EXPECT_NEAR(distance(), c.distance, 2e-3f);
    step();
    EXPECT_NEAR(distance(), c.distance, 2e-3f);
  }
}

// A collider that joins under an object already listed as moved is checked
// again when that object moves once more in the same frame.
TEST_F(PhysicsTest, AColliderAddedUnderAMovedObjectFollowsItsNextMove) {
  GameObject& door = run.createObject("door");
  GameObject& panel = run.createObject("panel", &door.transform());
  panel.setActive(false);
  step();
  door.transform().setPosition({0, 0, 2});
  // The door has moved but has no active collider below it yet, so this query finds nothing. The
  // panel joins only afterwards, in the same frame.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}).has_value());
  panel.addComponent<BoxCollider>().size = {4, 4, 0.5f};
  panel.setActive(true);
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 1.75f, 2e-3f);
  door.transform().setPosition({0, 0, 6});
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 5.75f, 2e-3f);
}

class TriggerQueryTest : public PhysicsTest {
 protected:
  // The settings go through the base constructor because the physics world is installed there.
  TriggerQueryTest() : PhysicsTest(PhysicsSettings{.queriesHitTriggers = true}) {}
};

TEST_F(TriggerQueryTest, QueriesSeeTriggersWhenTheProjectSaysSo) {
  box("trigger", {0, 0, 3}, {1, 1, 1}, 0, true);
  step();
  auto hit = world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject->name(), "trigger");
  EXPECT_TRUE(world.checkSphere({0, 0, 3}, 0.1f));
}

TEST_F(PhysicsTest, SphereChecksAtTheFeetAgainstTwoMasks) {
  box("carpet", {0, -0.5f, 0}, {4, 1, 4});
  box("steel", {10, -0.5f, 0}, {4, 1, 4}, kMetal);
  box("both", {20, -0.5f, 0}, {4, 1, 4}, 0, true);
  step();
  const LayerMask ground{1u << 0};
  const LayerMask metal{1u << kMetal};
  struct Case {
    const char* what;
    Vec3 feet;
    bool onGround, onMetal;
  };
  // The sphere's radius is 0.2 and the tops are at y = 0, so feet at 0.1 overlap by 0.1 while feet
  // at 0.21 leave a gap of 0.01. At x = 2.25 the carpet's edge, at 2, is 0.25 away. Sunk to -0.3
  // the sphere lies wholly inside the box and still counts, unlike a ray that starts inside.
  const Case cases[] = {
      {"standing on carpet", {0, 0.1f, 0}, true, false},
      {"standing on steel", {10, 0.1f, 0}, false, true},
      {"sunk into carpet", {0, -0.3f, 0}, true, false},
      {"just above the ground", {0, 0.21f, 0}, false, false},
      {"over a trigger only", {20, 0.1f, 0}, false, false},
      {"over the edge", {2.25f, 0.1f, 0}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(world.checkSphere(c.feet, 0.2f, ground), c.onGround);
    EXPECT_EQ(world.checkSphere(c.feet, 0.2f, metal), c.onMetal);
  }
}

TEST_F(PhysicsTest, BadMeshIsReportedWithItsPathAndLeftOut) {
  GameObject& o = inactive("broken", {});
  auto& mesh = o.addComponent<MeshCollider>();
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}};
  // Two vertices allow only indices 0 and 1, so 5 is out of range. Switching the object on must
  // log this under the object's path and add no collider.
  mesh.triangles = {0, 1, 5};
  o.setActive(true);
  EXPECT_TRUE(run.log().contains("broken: MeshCollider: triangle index 5"));
  EXPECT_EQ(world.colliderCount(), 0u);
}

}  // namespace
}  // namespace qv::test
