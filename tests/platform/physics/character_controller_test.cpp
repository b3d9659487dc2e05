#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/mesh_collider.h"

namespace qv::test {
namespace {

// A 6 m ramp rising along +x from x = `start` at `degrees`, as a triangle mesh.
void makeRamp(Run& run, float degrees, float start) {
  GameObject& o = run.createObject("ramp");
  o.setActive(false);
  auto& m = o.addComponent<MeshCollider>();
  float top = std::tan(degrees * kDegToRad) * 6;
  float end = start + 6;
  m.vertices = {{start, 0, -3}, {end, top, -3}, {end, top, 3}, {start, 0, 3}};
  m.triangles = {0, 1, 2, 0, 2, 3};
  o.setActive(true);
}

class ControllerTest : public PhysicsTest {
 protected:
  // Walks like the player's movement: a horizontal move, then the constant
  // downward push of 2 m/s.
  void walk(CharacterController& c, Vec3 velocity, int frames) {
    const float dt = 1.0f / 60;
    for (int i = 0; i < frames; ++i) {
      c.move(velocity * dt);
      c.move(Vec3{0, -2, 0} * dt);
      step();
    }
  }
  void ramp(float degrees) { makeRamp(run, degrees, 0); }
};

TEST_F(ControllerTest, StopsAtAWallAtAnySpeed) {
  floor();
  box("wall", {3, 1, 0}, {0.5f, 4, 4});  // near face at x = 2.75
  auto& c = controller({0, 0.05f, 0});
  walk(c, {3, 0, 0}, 90);
  EXPECT_NEAR(c.transform().position().x, 2.75f - 0.5f, 0.1f);
  EXPECT_LT(c.transform().position().x, 2.25f);
  // One huge step: a sweep, not a teleport through the wall.
  c.move({40, 0, 0});
  EXPECT_LT(c.transform().position().x, 2.25f);
}

TEST_F(ControllerTest, SlidesAlongAWallHitAtAnAngle) {
  floor();
  box("wall", {3, 1, 0}, {0.5f, 4, 20});
  auto& c = controller({0, 0.05f, 0});
  walk(c, Vec3{3, 0, 3} * (1 / std::sqrt(2.0f)), 120);
  EXPECT_LT(c.transform().position().x, 2.25f);
  EXPECT_GT(c.transform().position().z, 3.0f);
}

TEST_F(ControllerTest, ClimbsLowStepsOnly) {
  struct Case {
    float height;
    bool climbs;
  };
  const Case cases[] = {{0.2f, true}, {0.5f, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.height);
    qv::Run fresh{physicsRegistry(), RunOptions{.echoLog = false}};
    installPhysics(fresh);
    makeBox(fresh, "floor", {0, -0.5f, 0}, {40, 1, 40});
    makeBox(fresh, "step", {5, k.height / 2, 0}, {6, k.height, 6});  // x from 2 to 8
    auto& c = makeController(fresh, {0, 0.05f, 0});
    GameObject& p = c.gameObject();
    for (int i = 0; i < 120; ++i) {
      c.move(Vec3{3, 0, 0} / 60);
      c.move(Vec3{0, -2, 0} / 60);
      fresh.frame(1.0f / 60);
    }
    Vec3 at = p.transform().position();
    if (k.climbs) {
      EXPECT_GT(at.x, 4.0f);
      EXPECT_NEAR(at.y, k.height, 0.1f);
    } else {
      EXPECT_LT(at.x, 1.6f);
      EXPECT_NEAR(at.y, 0, 0.1f);
    }
    EXPECT_TRUE(c.isGrounded());
  }
}

TEST_F(ControllerTest, WalksUpGentleSlopesNotSteepOnes) {
  struct Case {
    float degrees;
    bool climbs;
  };
  const Case cases[] = {{30, true}, {60, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.degrees);
    qv::Run fresh{physicsRegistry(), RunOptions{.echoLog = false}};
    installPhysics(fresh);
    makeBox(fresh, "floor", {0, -0.5f, 0}, {40, 1, 40});
    makeRamp(fresh, k.degrees, 1);
    auto& c = makeController(fresh, {-1, 0.05f, 0});
    GameObject& p = c.gameObject();
    for (int i = 0; i < 90; ++i) {
      c.move(Vec3{3, 0, 0} / 60);
      c.move(Vec3{0, -2, 0} / 60);
      fresh.frame(1.0f / 60);
    }
    Vec3 at = p.transform().position();
    if (k.climbs) {
      EXPECT_GT(at.y, 1.0f);
      EXPECT_NEAR(at.y, std::tan(k.degrees * kDegToRad) * (at.x - 1), 0.35f);
    } else {
      EXPECT_LT(at.y, 0.5f);
      EXPECT_LT(at.x, 1.0f);
    }
  }
}

TEST_F(ControllerTest, WalksDownASlopeStayingOnIt) {
  floor();
  ramp(30);
  // Start near the top, standing, and walk down towards -x.
  const float rise = std::tan(30 * kDegToRad);
  auto& c = controller({5.5f, rise * 5.5f + 0.1f, 0});
  walk(c, {}, 5);
  for (int i = 0; i < 60; ++i) {
    walk(c, {-3, 0, 0}, 1);
    Vec3 at = c.transform().position();
    if (at.x > 0.5f) {
      SCOPED_TRACE(at.x);
      EXPECT_TRUE(c.isGrounded());
      EXPECT_NEAR(at.y, std::tan(30 * kDegToRad) * at.x, 0.35f);
    }
  }
}

TEST_F(ControllerTest, FallsAtTheConstantPushAndLands) {
  floor();
  auto& c = controller({0, 3, 0});
  walk(c, {}, 30);  // half a second at 2 m/s
  EXPECT_NEAR(c.transform().position().y, 2.0f, 0.01f);
  EXPECT_FALSE(c.isGrounded());
  EXPECT_NEAR(c.velocity().y, -2.0f, 0.01f);
  walk(c, {}, 90);
  EXPECT_NEAR(c.transform().position().y, 0.0f, c.skinWidth + 0.01f);
  EXPECT_GE(c.transform().position().y, 0.0f);
  EXPECT_TRUE(c.isGrounded());
  // A fall far bigger than the floor is thick does not go through it.
  c.transform().setPosition({0, 30, 0});
  c.move({0, -100, 0});
  EXPECT_GE(c.transform().position().y, 0.0f);
}

TEST_F(ControllerTest, DisabledControllerIsPlacedExactlyAndIgnoresMoves) {
  floor();
  box("wall", {3, 1, 0}, {0.5f, 4, 4});
  auto& c = controller({0, 0.05f, 0});
  step();
  c.setEnabled(false);
  c.transform().setPosition({3, 0.5f, 0});  // inside the wall, as code asks
  c.move({1, 0, 0});
  step();
  EXPECT_EQ(c.transform().position(), (Vec3{3, 0.5f, 0}));
  EXPECT_FALSE(world.raycast({0, 1, 0}, {1, 0, 0}, 2.5f).has_value());
  // Enabled again inside the wall: the next move pushes it out.
  c.setEnabled(true);
  c.move({0, -0.01f, 0});
  Vec3 at = c.transform().position();
  EXPECT_TRUE(at.x <= 2.26f || at.x >= 3.74f) << at.x;
}

}  // namespace
}  // namespace qv::test
