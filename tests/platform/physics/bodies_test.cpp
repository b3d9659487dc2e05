#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/rigidbody.h"

namespace qv::test {
namespace {

// Pushes like the rigid-body mover does: a force each physics step, the
// horizontal speed capped at `speed`.
class Pusher : public Component {
  QV_TYPE(Pusher)
 public:
  Vec3 direction{1, 0, 0};
  float speed = 3;
  Rigidbody* rb = nullptr;
  void fixedUpdate() override {
    rb->addForce(direction.normalized() * speed * 10);
    Vec3 v = rb->velocity;
    float h = std::sqrt(v.x * v.x + v.z * v.z);
    if (h > speed)
      rb->velocity = {v.x / h * speed, v.y, v.z / h * speed};
  }
};
QV_DEFINE_TYPE(Pusher, "Pusher", Component)
void Pusher::reflect(TypeBuilder<Pusher>&) {}

class BodyTest : public PhysicsTest {
 protected:
  Rigidbody& body(Vec3 position) {
    BoxCollider& b = box("crate", position, {1, 1, 1});
    auto& rb = b.gameObject().addComponent<Rigidbody>();
    rb.freezeRotation = true;
    return rb;
  }
};

TEST_F(BodyTest, FallsUnderGravityAndRestsOnTheFloor) {
  floor();
  Rigidbody& rb = body({0, 5, 0});
  step(1, 0.02f);
  // One step of semi-implicit Euler from rest.
  EXPECT_NEAR(rb.transform().position().y, 5 - 9.81f * 0.02f * 0.02f, 1e-4f);
  step(150, 0.02f);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(rb.velocity.y, 0, 0.05f);
}

TEST_F(BodyTest, PushedAndCappedWithRotationFrozen) {
  floor();
  Rigidbody& rb = body({0, 0.5f, 0});
  auto& pusher = rb.gameObject().addComponent<Pusher>();
  pusher.rb = &rb;
  step(100, 0.02f);  // 2 s
  // The cap acts before the step, whose force adds at most F/m * dt.
  float h = std::hypot(rb.velocity.x, rb.velocity.z);
  EXPECT_GE(h, 3.0f);
  EXPECT_LE(h, 3.0f + 30 * 0.02f + 1e-3f);
  EXPECT_NEAR(rb.velocity.z, 0, 1e-3f);
  EXPECT_GT(rb.transform().position().x, 5.0f);
  EXPECT_LT(rb.transform().position().x, 7.2f);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(angle(rb.transform().rotation(), Quat::identity()), 0, 0.01f);
  // Its collider went along: a ray finds it where the body is now.
  auto hit = world.raycast({rb.transform().position().x, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject, &rb.gameObject());
}

TEST_F(BodyTest, WithoutGravityItKeepsItsVelocity) {
  Rigidbody& rb = body({0, 5, 0});
  rb.useGravity = false;
  rb.velocity = {1, 0, 0};
  step(50, 0.02f);
  EXPECT_NEAR(rb.transform().position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(rb.transform().position().y, 5.0f, 1e-4f);
}

// Without its collider the body is a point and sinks to the floor's face,
// whether the collider was switched off or destroyed.
TEST_F(BodyTest, LosingItsColliderLeavesAPoint) {
  floor();
  Rigidbody& disabled = body({0, 0.5f, 0});
  Rigidbody& destroyed = body({5, 0.5f, 0});
  step(10, 0.02f);
  disabled.getComponent<BoxCollider>()->setEnabled(false);
  run.destroyImmediate(*destroyed.getComponent<BoxCollider>());
  step(100, 0.02f);
  EXPECT_LT(disabled.transform().position().y, 0.1f);
  EXPECT_LT(destroyed.transform().position().y, 0.1f);
}

}  // namespace
}  // namespace qv::test
