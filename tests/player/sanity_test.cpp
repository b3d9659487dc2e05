/*
 * Exercises the sanity meter and what hangs on it: warning, death, heartbeat, drain, drinks and
 * walking speed. The setup wires a player and a canvas by hand, activates them and runs one frame,
 * so each test starts with the meter at 50 of 100. Tests then set the meter or call the components
 * directly and step frames of 1/60 s, so timings are counted in frames.
 */
#include "platform/animation/particle_effect.h"
#include "platform/input/haptics.h"
#include "player/first_person_movement.h"
#include "player/player_canvas_settings.h"
#include "player/run_and_sanity.h"
#include "player/sanity_drain.h"
#include "player/stamina.h"
#include "player_fixture.h"

namespace player::test {
namespace {

class SanityTest : public PlayerTest {
 protected:
  void SetUp() override {
    ground({}, kGroundLayer);
    qv::GameObject& root = playerRoot();
    move = &root.addComponent<移动>();
    qv::GameObject& hud = canvas();
    qv::GameObject& button = object("跑步", &hud);
    stamina = &button.addComponent<跑步脚本>();
    stamina->跑步值 = &slider(button, 100, 100);
    hud.addComponent<玩家画布设置>().跑步 = &button;
    meter = &slider(hud, 100, 50);
    drain = &hud.addComponent<san值逻辑>();
    drain->san滑动条 = meter;

    sanity = &root.addComponent<跑步和san值组件>();
    sanity->走路速度 = 2;
    sanity->跑步速度 = 5;
    sanity->低于san值 = 30;
    sanity->加的值 = 25;
    sanity->判断显示san = &object("低san");
    sanity->喝掉杏仁水动画 = &object("喝");
    sanity->死亡机制 = &object("死亡");
    sanity->特效 = &object("特效").addComponent<qv::ParticleEffect>();
    // Otherwise activating the effect's object could start it, and isPlaying() would no longer
    // show the warning alone.
    sanity->特效->playOnAwake = false;
    sanity->特效->gameObject().setActive(true);
    // Activated only once the references are wired, so no component wakes with a null one.
    for (qv::GameObject* o : {&root, &hud, &button})
      o->setActive(true);
    step();
  }

  移动* move = nullptr;
  跑步脚本* stamina = nullptr;
  qv::Slider* meter = nullptr;
  san值逻辑* drain = nullptr;
  跑步和san值组件* sanity = nullptr;
};

TEST_F(SanityTest, WarningAtOrBelowTheThresholdDeathAtHalf) {
  struct Case {
    float value;
    bool warning;
    bool dead;
  };
  // Values only fall, since death is not expected to be undone. Both limits are inclusive: 30
  // warns and 0.5 kills.
  const Case cases[] = {{30.01f, false, false},
                        {30, true, false},
                        {0.51f, true, false},
                        {0.5f, true, true},
                        {0.2f, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    meter->setValue(c.value);
    step();
    EXPECT_EQ(sanity->判断显示san->activeSelf(), c.warning);
    EXPECT_EQ(sanity->特效->isPlaying(), c.warning);
    EXPECT_EQ(sanity->死亡机制->activeSelf(), c.dead);
  }
  // Two cases are dead, at 0.5 and 0.2, yet the death is recorded once.
  EXPECT_EQ(deaths().size(), 1u);
  EXPECT_NE(deaths()[0].find("\"sanity\""), std::string::npos);
}

// Felt once a second while sanity is low, from the moment it falls there.
TEST_F(SanityTest, LowSanityBeatsOnceASecondAndStopsWhenItRises) {
  qv::installHaptics(run).intensity = 1;
  auto beats = [this] {
    std::size_t n = 0;
    for (const std::string& e : run.trace().events("haptic"))
      n += e.find("\"kind\":\"heartbeat\"") != std::string::npos;
    return n;
  };
  meter->setValue(30.01f);
  step(120);
  EXPECT_EQ(beats(), 0u);
  meter->setValue(30);
  step();
  EXPECT_EQ(beats(), 1u) << "at once";
  // Beats fall due 1 s and 2 s after the first, making three; the next would come at 3 s.
  step(150);  // 2.5 s
  EXPECT_EQ(beats(), 3u);
  meter->setValue(60);
  step(120);
  EXPECT_EQ(beats(), 3u);
}

TEST_F(SanityTest, DrainScalesWithFrameTimeAndPausesWithTheCanvas) {
  drain->每秒扣除 = 6;
  // Ten frames are 1/6 s, so 6 a second takes 1 from 50.
  step(10);
  EXPECT_NEAR(meter->value(), 49, 1e-3f);
  drain->gameObject().setActive(false);
  step(10);
  EXPECT_NEAR(meter->value(), 49, 1e-3f);
}

TEST_F(SanityTest, TwoDrinksWithinFourSecondsBothCount) {
  meter->setValue(20);
  step();
  ASSERT_TRUE(sanity->判断显示san->activeSelf());
  sanity->使用杏仁水();
  EXPECT_TRUE(sanity->喝掉杏仁水动画->activeSelf());
  step(60);
  sanity->使用杏仁水();
  // Frame 230 since the first drink, just short of the 240 that make four seconds: nothing is
  // added yet.
  step(170);
  EXPECT_TRUE(sanity->喝掉杏仁水动画->activeSelf());
  EXPECT_FLOAT_EQ(meter->value(), 20);
  step(20);  // the first drink ends: sanity back, drinking view hidden
  EXPECT_FALSE(sanity->喝掉杏仁水动画->activeSelf());
  EXPECT_FLOAT_EQ(meter->value(), 45);
  EXPECT_FALSE(sanity->判断显示san->activeSelf());
  // The second drink, taken 60 frames after the first, is due at frame 300; by 310 it has added
  // its own 25 to 45.
  step(60);
  EXPECT_FLOAT_EQ(meter->value(), 70);
}

TEST_F(SanityTest, SpeedFollowsTheRunFlagUnlessStaminaIsInfinite) {
  sanity->动画 = &animator(sanity->gameObject());
  step();
  EXPECT_EQ(move->一般速度, 2);
  stamina->判断跑步();
  struct Case {
    qv::Vec2 stick;
    bool runningMotion;
  };
  // The run flag alone sets the speed, even at rest, while the running motion needs sideways
  // deflection: {0, 1} leaves "p" false.
  for (Case c :
       {Case{{1, 0}, true}, Case{{0, 1}, false}, Case{{-0.5f, 0}, true}, Case{{}, false}}) {
    SCOPED_TRACE(testing::Message() << c.stick.x << "," << c.stick.y);
    input.scriptJoystick(c.stick.x, c.stick.y);
    step();
    EXPECT_EQ(move->一般速度, 5);
    EXPECT_EQ(sanity->动画->getBool("p"), c.runningMotion);
  }
  input.scriptJoystick(1, 0);
  step();
  // A second call switches running off again, with the stick still held.
  stamina->判断跑步();
  step();
  EXPECT_EQ(move->一般速度, 2);
  EXPECT_FALSE(sanity->动画->getBool("p"));
  sanity->无限体力 = true;
  step();
  EXPECT_EQ(move->一般速度, 5);
}

}  // namespace
}  // namespace player::test
