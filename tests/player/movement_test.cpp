/*
 * Runs the player's movement component through simulated frames and checks the position, the
 * grounded flag 喷到 and the footstep sound after each step. MovementTest builds a live player on a
 * floor under a canvas with a joystick; FootstepClipTest adds the running flag and the component
 * that lets footstep clips change. Tests script the stick or change fields, then step, because
 * results appear only once a frame has run. The last two tests build their own scene from
 * PlayerTest, since they need an unusual canvas or none.
 */
#include "player/first_person_movement.h"

#include "player/player_canvas_settings.h"
#include "player/run_and_sanity.h"
#include "player/stamina.h"
#include "player_fixture.h"

namespace player::test {
namespace {

class MovementTest : public PlayerTest {
 protected:
  // A player on ordinary ground, already past its first frame.
  void SetUp() override {
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0, level with the player's
    // feet.
    floor = &ground({}, kGroundLayer);
    root = &playerRoot();
    move = &root->addComponent<移动>();
    move->图层 = qv::LayerMask{1u << kGroundLayer};
    move->不锈钢 = qv::LayerMask{1u << kMetalLayer};
    // Order matters: walk comes before run for ordinary ground, but the metal pair is the other
    // way round.
    for (const char* name : {"walk", "run", "metal_run", "metal_walk"})
      move->音频处理.push_back(&clip(name));
    move->一般速度 = 3;
    // The canvas goes live before the player, whose set-up looks for the joystick under 画布 and
    // stops if there is none.
    canvasObject = &canvas();
    canvasObject->setActive(true);
    root->setActive(true);
    // Set by hand because this fixture lacks the component without which no clip is chosen;
    // otherwise there would be nothing to play.
    footsteps().setClip(move->音频处理[0].get());
    footsteps().setLoop(true);
    step();
  }

  // Drops the height, so the constant downward push does not count as walking speed.
  qv::Vec3 flat(qv::Vec3 v) const { return {v.x, 0, v.z}; }
  qv::AudioSource& footsteps() const { return *root->getComponent<qv::AudioSource>(); }

  qv::BoxCollider* floor = nullptr;
  qv::GameObject* root = nullptr;
  qv::GameObject* canvasObject = nullptr;
  移动* move = nullptr;
};

TEST_F(MovementTest, AnyDeflectionWalksAtFullSpeed) {
  // The fixture's joystick has a dead zone of 0, so even 0.001 counts as a deflection. Each one
  // must move the player 3 / 60 = 0.05 units in a frame.
  const qv::Vec2 deflections[] = {{0.001f, 0}, {1, 0}, {0.7f, 0.7f}, {0, -0.3f}, {-0.05f, 0.02f}};
  for (qv::Vec2 d : deflections) {
    SCOPED_TRACE(testing::Message() << d.x << "," << d.y);
    input.scriptJoystick(d.x, d.y);
    const qv::Vec3 before = root->transform().position();
    step();
    const qv::Vec3 moved = flat(root->transform().position() - before);
    EXPECT_NEAR(moved.magnitude(), 3 * kDt, 1e-4f);
    EXPECT_NEAR(move->移动方向.magnitude(), 1, 1e-5f);
    EXPECT_GE(root->transform().position().y, -1e-3f);  // no jump, no sinking
  }
}

TEST_F(MovementTest, ASpeedChangeIsUsedOneFrameLate) {
  input.scriptJoystick(0, 1);
  step();
  // The next frame still covers 3 / 60 = 0.05 units; the one after it covers 6 / 60 = 0.1.
  move->一般速度 = 6;
  qv::Vec3 before = root->transform().position();
  step();
  EXPECT_NEAR(root->transform().position().z - before.z, 3 * kDt, 1e-4f);
  before = root->transform().position();
  step();
  EXPECT_NEAR(root->transform().position().z - before.z, 6 * kDt, 1e-4f);
}

TEST_F(MovementTest, FootstepsPlayOnlyWhileMovingOnKnownGround) {
  input.scriptJoystick(1, 0);
  step();
  EXPECT_TRUE(footsteps().isPlaying());
  EXPECT_TRUE(move->喷到);

  input.scriptJoystick(0, 0);
  step();
  EXPECT_FALSE(footsteps().isPlaying());

  // Ground in neither mask: not grounded, footsteps paused every frame.
  floor->gameObject().setLayer(0);
  floor->setEnabled(false);
  floor->setEnabled(true);
  input.scriptJoystick(1, 0);
  for (int i = 0; i < 3; ++i) {
    step();
    EXPECT_FALSE(move->喷到);
    EXPECT_FALSE(footsteps().isPlaying());
  }
}

TEST_F(MovementTest, FootstepsPauseInTheAirAndTheDownwardPushIsConstant) {
  // The floor ends at x = 20, so there is nothing below the player here.
  root->transform().setPosition({100, 5, 0});
  input.scriptJoystick(0, 1);
  step();
  const float y0 = root->transform().position().y;
  step(10);
  EXPECT_FALSE(move->喷到);
  EXPECT_FALSE(footsteps().isPlaying());
  // Ten frames at 2 units a second drop 0.333 units. A fall that gathered speed would go further.
  EXPECT_NEAR(y0 - root->transform().position().y, 10 * 2 * kDt, 1e-4f);
}

TEST_F(MovementTest, LockedPlayerNeitherFallsNorSoundsAndResumesOnRelease) {
  root->transform().setPosition({100, 5, 0});
  input.scriptJoystick(1, 0);
  step();
  move->是否移动 = false;
  const qv::Vec3 held = root->transform().position();
  step(5);
  // Compared exactly: a locked player is not moved at all, not even by the downward push.
  EXPECT_EQ(root->transform().position(), held);
  EXPECT_FALSE(footsteps().isPlaying());

  move->是否移动 = true;
  step();
  EXPECT_LT(root->transform().position().y, held.y);
  EXPECT_GT(root->transform().position().x, held.x);
}

class FootstepClipTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    qv::GameObject& button = object("跑步", canvasObject);
    stamina = &button.addComponent<跑步脚本>();
    button.setActive(true);
    auto& settings = canvasObject->addComponent<玩家画布设置>();
    settings.跑步 = &button;
    // The root is already live, so the settings must hold the button before this component is
    // added.
    root->addComponent<跑步和san值组件>();
    step();
  }
  跑步脚本* stamina = nullptr;
};

TEST_F(FootstepClipTest, ClipFollowsGroundKindAndGait) {
  struct Case {
    int layer;
    bool metalMaskHoldsGround;
    bool running;
    const char* clip;
  };
  const Case cases[] = {
      {kGroundLayer, false, false, "walk"},    {kGroundLayer, false, true, "run"},
      {kMetalLayer, false, true, "metal_run"}, {kMetalLayer, false, false, "metal_walk"},
      {kGroundLayer, true, true, "run"},  // in both masks: ordinary ground wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    floor->gameObject().setLayer(c.layer);
    floor->setEnabled(false);
    floor->setEnabled(true);
    // With the flag set the mask covers layers 8 and 9 (256 + 512 = 768), so ordinary ground
    // matches both masks.
    move->不锈钢 =
        qv::LayerMask{(1u << kMetalLayer) | (c.metalMaskHoldsGround ? 1u << kGroundLayer : 0)};
    stamina->跑步状态 = c.running;
    step();
    ASSERT_NE(footsteps().clip(), nullptr);
    EXPECT_EQ(footsteps().clip()->name, c.clip);
  }

  // On neither kind of ground the clip stays.
  floor->gameObject().setLayer(0);
  floor->setEnabled(false);
  floor->setEnabled(true);
  // The last case left "run". A fresh choice would now give "walk", so finding "run" shows that
  // none was made.
  stamina->跑步状态 = false;
  step();
  EXPECT_EQ(footsteps().clip()->name, "run");
}

TEST_F(FootstepClipTest, ConcreteAndWaterHaveTheirOwnClipsOrSoundLikeOrdinaryGround) {
  constexpr int kConcrete = 13;
  constexpr int kWater = 14;
  move->混凝土 = qv::LayerMask{1u << kConcrete};
  move->水 = qv::LayerMask{1u << kWater};
  // A puddle lying on ordinary ground, off to the side until a case needs it.
  qv::BoxCollider& puddle = ground({100, 0, 0}, kWater, 1);
  // Walk first, then run, unlike the metal pair in 音频处理.
  const std::vector<qv::Ref<qv::AudioClip>> concrete = {&clip("concrete_walk"),
                                                        &clip("concrete_run")};
  const std::vector<qv::Ref<qv::AudioClip>> water = {&clip("water_walk"), &clip("water_run")};
  struct Case {
    int layer;
    bool clipsAuthored;
    bool inPuddle;
    bool running;
    const char* clip;
  };
  const Case cases[] = {
      {kConcrete, true, false, false, "concrete_walk"},
      {kConcrete, true, false, true, "concrete_run"},
      {kWater, true, false, false, "water_walk"},
      {kWater, true, false, true, "water_run"},
      {kConcrete, false, false, true, "run"},  // no concrete clips: as before
      {kWater, false, false, false, "walk"},
      {kGroundLayer, true, true, true, "water_run"},  // water over carpet is heard
      {kGroundLayer, true, false, false, "walk"},
      {kMetalLayer, true, false, false, "metal_walk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layer << " " << c.clip);
    floor->gameObject().setLayer(c.layer);
    floor->setEnabled(false);
    floor->setEnabled(true);
    // At y = -0.5 the puddle's top is level with the floor's. It reaches 1 unit from the origin,
    // and the player walks about 0.05 units a case, so it is still inside when the puddle case
    // comes.
    puddle.gameObject().transform().setPosition(c.inPuddle ? qv::Vec3{0, -0.5f, 0}
                                                           : qv::Vec3{100, -0.5f, 0});
    puddle.setEnabled(false);
    puddle.setEnabled(true);
    move->混凝土脚步 = c.clipsAuthored ? concrete : std::vector<qv::Ref<qv::AudioClip>>{};
    move->水脚步 = c.clipsAuthored ? water : std::vector<qv::Ref<qv::AudioClip>>{};
    stamina->跑步状态 = c.running;
    input.scriptJoystick(1, 0);
    step();
    EXPECT_TRUE(move->喷到);
    ASSERT_NE(footsteps().clip(), nullptr);
    EXPECT_EQ(footsteps().clip()->name, c.clip);
    input.scriptJoystick(0, 0);
    step();
  }
}

TEST_F(FootstepClipTest, NoChoiceWhileTheRunAndSanityComponentIsOff) {
  root->getComponent<跑步和san值组件>()->setEnabled(false);
  const qv::AudioClip* before = footsteps().clip();
  // On this ground the flag would select "run" if the component were on.
  stamina->跑步状态 = true;
  step();
  EXPECT_EQ(footsteps().clip(), before);
}

TEST_F(PlayerTest, TheJoystickIsTheOneAtItsPathNotTheFirstBelowTheCanvas) {
  qv::GameObject& root = playerRoot();
  auto& move = root.addComponent<移动>();
  qv::GameObject& hud = object("画布");
  // Created first, so a search for the first joystick below the canvas would find this one instead
  // of 画布/摇杆.
  qv::GameObject& spare = run.createObject("电视摇杆", &hud.transform());
  spare.addComponent<qv::Joystick>();
  spare.setActive(false);
  qv::GameObject& live = run.createObject("摇杆", &hud.transform());
  qv::Joystick& stick = live.addComponent<qv::Joystick>();
  hud.setActive(true);
  root.setActive(true);
  step();
  EXPECT_EQ(move.Soos.get(), &stick);
}

TEST_F(PlayerTest, MissingJoystickStopsSetUpWithoutFailing) {
  qv::GameObject& root = playerRoot();
  auto& move = root.addComponent<移动>();
  move.一般速度 = 3;
  root.setActive(true);
  step(3);
  // There is no floor either, so a working downward push would have lowered the player by 3 * 2 /
  // 60 = 0.1 units.
  EXPECT_EQ(root.transform().position(), qv::Vec3{});
  EXPECT_TRUE(run.log().contains("no object 画布"));
}

}  // namespace
}  // namespace player::test
