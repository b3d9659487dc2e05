/*
 * Tests the stamina meter, the run button and the exhaustion effect with its breathing sound. The
 * fixture picks rates that give round steps per frame at 60 frames a second, so expected values
 * can be worked out by counting frames. Tests toggle running through the button's method, script
 * the stick, step, and read the meter, the image, the display and the effect's weight.
 */
#include "player/stamina.h"

#include "platform/animation/screen_effect_volume.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_image.h"
#include "player/first_person_movement.h"
#include "player_fixture.h"

namespace player::test {
namespace {

class StaminaTest : public PlayerTest {
 protected:
  void SetUp() override {
    ground({}, kGroundLayer);
    qv::GameObject& root = playerRoot();
    move = &root.addComponent<移动>();
    qv::GameObject& hud = canvas();
    qv::GameObject& button = object("跑步", &hud);
    button.addComponent<qv::UiImage>();
    button.addComponent<qv::AudioSource>();
    meter = &slider(hud, 100, 50);
    stamina = &button.addComponent<跑步脚本>();
    stamina->跑步值 = meter;
    stamina->扣除值 = 60;       // one unit a frame
    stamina->回升值 = 30;       // half a unit a frame
    stamina->后处理回升值 = 3;  // 0.05 a frame
    stamina->后处理消失值 = 6;  // 0.1 a frame: rise and fall must not be mixed up
    stamina->图片1 = &sprite("walk");
    stamina->图片2 = &sprite("run");
    stamina->UI = &object("疲劳");
    effect = &object("后处理").addComponent<qv::ScreenEffectVolume>();
    effect->weight = 0;
    stamina->处理 = effect;
    for (qv::GameObject* o : {&root, &hud, &button, &effect->gameObject()})
      o->setActive(true);
    step();
  }

  qv::Sprite& sprite(std::string name) {
    auto s = std::make_unique<qv::Sprite>();
    s->name = std::move(name);
    return static_cast<qv::Sprite&>(run.assets().add(std::move(s)));
  }
  qv::AudioSource& exhaustion() { return *stamina->getComponent<qv::AudioSource>(); }
  // Returns the sprite itself, so tests compare identity with the two configured images and not
  // names.
  const qv::Sprite* shown() const { return stamina->getComponent<qv::UiImage>()->sprite.get(); }

  移动* move = nullptr;
  qv::Slider* meter = nullptr;
  跑步脚本* stamina = nullptr;
  qv::ScreenEffectVolume* effect = nullptr;
};

TEST_F(StaminaTest, RunButtonNeedsTen) {
  struct Case {
    float value;
    bool runs;
  };
  for (Case c : {Case{10, true}, Case{9.99f, false}, Case{100, true}}) {
    SCOPED_TRACE(c.value);
    // The button's method toggles, so a flag left on by the previous case would turn the next
    // press into a stop.
    stamina->跑步状态 = false;
    meter->setValue(c.value);
    stamina->UI->setActive(false);
    stamina->判断跑步();
    EXPECT_EQ(stamina->跑步状态, c.runs);
    EXPECT_EQ(stamina->UI->activeSelf(), c.runs);
    if (c.runs) {
      EXPECT_EQ(shown(), stamina->图片2.get());
    }
  }
  // The last case left the player running with a full meter, so this press ends the run and brings
  // the walking image back.
  stamina->判断跑步();
  EXPECT_FALSE(stamina->跑步状态);
  EXPECT_EQ(shown(), stamina->图片1.get());
}

TEST_F(StaminaTest, RunningStopsOnlyBelowOne) {
  stamina->扣除值 = 0;
  stamina->处理 = nullptr;  // the meter holds still; the tests still run
  struct Case {
    float value;
    bool keepsRunning;
  };
  for (Case c : {Case{1, true}, Case{0.99f, false}}) {
    SCOPED_TRACE(c.value);
    // Starting takes at least 10, so the run begins at 50 and the value under test is set
    // afterwards. That keeps the two limits apart.
    meter->setValue(50);
    stamina->判断跑步();
    ASSERT_TRUE(stamina->跑步状态);
    meter->setValue(c.value);
    step();
    EXPECT_EQ(stamina->跑步状态, c.keepsRunning);
    EXPECT_EQ(shown(), c.keepsRunning ? stamina->图片2.get() : stamina->图片1.get());
    EXPECT_FLOAT_EQ(meter->value(), c.value);
    stamina->跑步状态 = false;
  }
}

TEST_F(StaminaTest, OnlyTheHorizontalAxisDrains) {
  stamina->判断跑步();
  struct Case {
    float x, y;
    float drained;
  };
  // A frame costs 60 / 60 = 1 whatever the size of the horizontal deflection: 0.5 costs as much as
  // -1. The vertical axis adds nothing, and a zero in the last column also means that the meter
  // does not recover while the run flag is on.
  for (Case c : {Case{0, 0, 0}, Case{0, 1, 0}, Case{0.5f, 0, 1}, Case{-1, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    input.scriptJoystick(c.x, c.y);
    const float before = meter->value();
    step();
    EXPECT_NEAR(before - meter->value(), c.drained, 1e-4f);
  }
  EXPECT_TRUE(stamina->UI->activeSelf());
}

TEST_F(StaminaTest, EffectWeightStaysWithinZeroAndOne) {
  // A long rest must not bury the effect below 0 ...
  meter->setValue(0);
  // At half a unit a frame, 250 frames would add 125, so the meter must stop at 100. The weight
  // would sink by 0.05 × 250 = 12.5 without its lower bound.
  step(250);
  EXPECT_EQ(meter->value(), 100);
  EXPECT_FALSE(stamina->UI->activeSelf());
  EXPECT_FLOAT_EQ(effect->weight, 0);

  // ... so it shows on the first frame of running.
  stamina->判断跑步();
  input.scriptJoystick(1, 0);
  step();
  EXPECT_NEAR(effect->weight, 0.1f, 1e-5f);
  EXPECT_NEAR(exhaustion().volume(), 0.1f, 1e-5f) << "the breathing follows the effect";
  // At 0.1 a frame the weight is full after ten frames; 31 would take it to 3.1 without the upper
  // bound. The meter falls only to about 69, so running goes on throughout.
  step(30);
  EXPECT_FLOAT_EQ(effect->weight, 1);
  EXPECT_FLOAT_EQ(exhaustion().volume(), 1);

  // Resting again fades both at the rise rate.
  stamina->判断跑步();
  step();
  // One frame of rest takes off 3 / 60 = 0.05. Using the other rate by mistake would give 0.9.
  EXPECT_NEAR(effect->weight, 0.95f, 1e-5f);
  EXPECT_NEAR(exhaustion().volume(), 0.95f, 1e-5f);
}

TEST_F(StaminaTest, RunningOutKeepsTheDisplayUntilFull) {
  // Just enough to start. At one unit a frame the twelfth frame brings the meter from 1 to 0,
  // below the limit of 1, and running stops by itself.
  meter->setValue(12);
  stamina->判断跑步();
  input.scriptJoystick(1, 0);
  step(12);
  EXPECT_FALSE(stamina->跑步状态);
  EXPECT_EQ(shown(), stamina->图片1.get());
  input.scriptJoystick(0, 0);
  // 150 frames give back about 75, so the display must still be up. The next 60 have room for 30
  // more, which fills the meter and hides it.
  step(150);
  EXPECT_TRUE(stamina->UI->activeSelf());
  EXPECT_LT(meter->value(), 100);
  step(60);
  EXPECT_FALSE(stamina->UI->activeSelf());
}

TEST_F(StaminaTest, WithoutTheEffectTheMeterNeverChanges) {
  stamina->处理 = nullptr;
  const float start = meter->value();
  // Resting for ten frames would normally add 5, and running for ten would take 10. Without the
  // effect neither may happen, so the value must match exactly.
  step(10);
  stamina->判断跑步();
  input.scriptJoystick(1, 0);
  step(10);
  EXPECT_EQ(meter->value(), start);
}

}  // namespace
}  // namespace player::test
