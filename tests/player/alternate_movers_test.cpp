/*
 * Runs three components in small scenes of their own: a camera shake, a mover that turns a model
 * towards its travel, and a mover that works through a rigid body. Objects are built inactive,
 * configured and then activated, so the components wake with their fields set. The stick is
 * scripted before a step, and the test then reads the transforms, velocities or animator flags
 * which that step left behind.
 */
#include <cmath>

#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "player/camera_shake.h"
#include "player/rigidbody_movement.h"
#include "player/third_person_movement.h"
#include "player_fixture.h"

namespace player::test {
namespace {

TEST_F(PlayerTest, ShakeLastsNinetyFiveFramesAboveAndRightOfItsRest) {
  qv::GameObject& pivot = object("空");
  pivot.transform().setPosition({10, 2, 0});
  pivot.setActive(true);
  qv::GameObject& camera = object("摄像机", &pivot);
  camera.transform().setLocalPosition({1, 2, 3});
  auto& shake = camera.addComponent<Shake>();
  camera.setActive(true);
  step();
  EXPECT_EQ(camera.transform().localPosition(), qv::Vec3{});  // held at the parent's origin

  shake.攻击 = true;
  int frames = 0;
  // The limit of 200 ends the loop even if the flag never clears, so a shake that does not stop
  // fails the count below instead of hanging the test run.
  while (shake.攻击 && frames < 200) {
    step();
    ++frames;
    const qv::Vec3 offset = camera.transform().localPosition();
    EXPECT_GE(offset.x, 0);
    EXPECT_GE(offset.y, 0);
    EXPECT_LE(offset.x, 2.5f);
    EXPECT_EQ(offset.z, 0);
  }
  EXPECT_EQ(frames, 95);
  EXPECT_EQ(camera.transform().localPosition(), qv::Vec3{});
  EXPECT_EQ(shake.cameraShake, 0);
  // The strength reads 0 on the frame where the shake ends and is back at 5 after one idle frame,
  // ready for the next shake.
  step();
  EXPECT_EQ(shake.cameraShake, 5);
}

TEST_F(PlayerTest, ThirdPersonMoverFacesTheTravelDirectionRelativeToTheCamera) {
  ground({}, kGroundLayer);
  qv::GameObject& stickHolder = canvas();
  stickHolder.setActive(true);
  qv::GameObject& body = playerRoot();
  qv::GameObject& model = object("人物", &body);
  model.setActive(true);
  qv::GameObject& cameraObject = object("跟随摄像机");
  cameraObject.setActive(true);
  auto& mover = body.addComponent<移动第二人称>();
  mover.一般速度 = 2;
  mover.图层 = qv::LayerMask{1u << kGroundLayer};
  mover.Soos = stickHolder.getComponentInChildren<qv::Joystick>(true);
  mover.摄像机 = &cameraObject.transform();
  mover.人物 = &model.transform();
  mover.动画 = &animator(body);
  body.setActive(true);
  body.getComponent<qv::AudioSource>()->setClip(&clip("step"));
  body.getComponent<qv::AudioSource>()->setLoop(true);
  step();

  struct Case {
    qv::Vec2 stick;
    float cameraYaw;
    float facing;
  };
  // The facing is the stick's angle from forward plus the camera's yaw: a stick to the right is
  // 90, and with a yaw of 90 it makes 180; a stick pulled back is 180, and with a yaw of 30 it
  // makes 210.
  const Case cases[] = {{{0, 1}, 0, 0}, {{1, 0}, 0, 90}, {{1, 0}, 90, 180}, {{0, -1}, 30, 210}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stick.x << "," << c.stick.y << " yaw " << c.cameraYaw);
    cameraObject.transform().setEulerAngles({0, c.cameraYaw, 0});
    input.scriptJoystick(c.stick.x, c.stick.y);
    step();
    // Yaw 0 looks along +z and yaw 90 along +x, hence the sine in x and the cosine in z.
    const float yaw = c.facing * qv::kDegToRad;
    const qv::Vec3 facing{std::sin(yaw), 0, std::cos(yaw)};
    EXPECT_NEAR(qv::distance(model.transform().forward(), facing), 0, 1e-4f);
    EXPECT_TRUE(mover.动画->getBool("qqq"));
  }
  input.scriptJoystick(0, 0);
  step();
  EXPECT_FALSE(mover.动画->getBool("qqq"));

  // Released in the air, with the footsteps paused: the walk stays on.
  body.transform().setPosition({100, 5, 0});
  // The centred stick above left the flag false, so one deflected frame is needed here to switch
  // the walk on before the release. At x = 100 the body is far past the floor, which ends 20 units
  // from the origin.
  input.scriptJoystick(1, 0);
  step();
  input.scriptJoystick(0, 0);
  step();
  EXPECT_TRUE(mover.动画->getBool("qqq"));
}

TEST_F(PlayerTest, RigidBodyMoverCapsHorizontalSpeedAndKeepsVertical) {
  qv::GameObject& cameraObject = object("摄像机");
  cameraObject.setActive(true);
  qv::GameObject& stickHolder = canvas();
  stickHolder.setActive(true);
  qv::GameObject& ball = object("球");
  ball.addComponent<qv::SphereCollider>();
  auto& body = ball.addComponent<qv::Rigidbody>();
  // Without gravity, a change in the vertical velocity could come only from the mover.
  body.useGravity = false;
  auto& mover = ball.addComponent<移动代码>();
  mover.速度 = 2;
  mover.摄像机 = &cameraObject.transform();
  mover.Soos = stickHolder.getComponentInChildren<qv::Joystick>(true);
  ball.setActive(true);
  step();
  EXPECT_TRUE(body.freezeRotation);

  // {6, 3, 8} moves at 10 horizontally, so x and z are scaled by 2 / 10 while y stays 3. {2, -1,
  // 0} sits exactly on the limit and {1, 0, 1}, at about 1.41, lies under it; both must pass
  // unchanged.
  struct Case {
    qv::Vec3 velocity;
    qv::Vec3 capped;
  };
  const Case cases[] = {
      {{6, 3, 8}, {1.2f, 3, 1.6f}}, {{2, -1, 0}, {2, -1, 0}}, {{1, 0, 1}, {1, 0, 1}}};
  for (const Case& c : cases) {
    body.velocity = c.velocity;
    step(1, 0.001f);  // no physics step in between
    EXPECT_NEAR(body.velocity.x, c.capped.x, 1e-4f);
    EXPECT_NEAR(body.velocity.y, c.capped.y, 1e-4f);
    EXPECT_NEAR(body.velocity.z, c.capped.z, 1e-4f);
  }

  // From rest, a second of full stick must bring the ball up to the limit of 2 and hold it there.
  input.scriptJoystick(0, 1);
  body.velocity = {};
  step(60);
  EXPECT_NEAR(std::hypot(body.velocity.x, body.velocity.z), 2, 1e-3f);
}

}  // namespace
}  // namespace player::test
