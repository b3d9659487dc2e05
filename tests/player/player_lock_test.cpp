/*
 * Checks the shared lock that stops the player's walk and look and hides the canvas, and how its
 * single instance lives within a run. The fixture wires a player, a look component, a canvas and
 * the holder of the instance. Tests then use the static functions, which take the run and find the
 * instance through it.
 */
#include "player/first_person_movement.h"
#include "player/global_references.h"
#include "player/player_canvas_settings.h"
#include "player/touch_look.h"
#include "player_fixture.h"

namespace player::test {
namespace {

class PlayerLockTest : public PlayerTest {
 protected:
  void SetUp() override {
    qv::GameObject& root = playerRoot();
    move = &root.addComponent<移动>();
    look = &root.transform().find("空/摄像机")->gameObject().addComponent<滑动>();
    look->玩家 = &root.transform();
    look->x旋转机 = root.transform().find("空");
    hud = &canvas();
    qv::GameObject& holder = object("玩家画布");
    globals = &holder.addComponent<全局变量>();
    globals->画布 = hud;
    // The holder comes last, so its component wakes when the player and the canvas are already
    // active.
    for (qv::GameObject* o : {&root, hud, &holder})
      o->setActive(true);
    step();
  }

  // These two are not opposites: each needs all three parts to agree, so a half-locked player
  // fails both.
  bool free() const { return move->是否移动 && look->是否滑动 && hud->activeSelf(); }
  bool locked() const { return !move->是否移动 && !look->是否滑动 && !hud->activeSelf(); }

  移动* move = nullptr;
  滑动* look = nullptr;
  qv::GameObject* hud = nullptr;
  全局变量* globals = nullptr;
};

TEST_F(PlayerLockTest, TheLockIsASwitchNotACounter) {
  ASSERT_EQ(全局变量::instance(run).get(), globals);
  全局变量::使玩家不可移动(run);
  全局变量::使玩家不可移动(run);
  EXPECT_TRUE(locked());
  // One release must undo two locks. A counter would still stand at 1 here and keep the player
  // locked.
  全局变量::使玩家恢复移动(run);
  EXPECT_TRUE(free());
  全局变量::使玩家恢复移动(run);
  EXPECT_TRUE(free());
}

TEST_F(PlayerLockTest, ALookOnlyPanelDoesNotFreeALockedPlayer) {
  全局变量::使玩家不可移动(run);
  // A panel that only hands the look back must leave the walk locked, even with the stick pushed
  // forward.
  look->是否滑动 = true;
  input.scriptJoystick(0, 1);
  const qv::Vec3 before = move->transform().position();
  step(3);
  EXPECT_EQ(move->transform().position(), before);
}

TEST_F(PlayerLockTest, TheFirstInstanceOfAScenePersistsAndEndsWithItsRun) {
  qv::GameObject& second = object("玩家画布");
  // The step below removes this later component from its object, so the reference must not be read
  // afterwards.
  auto& other = second.addComponent<全局变量>();
  second.setActive(true);
  step();
  EXPECT_EQ(全局变量::instance(run).get(), globals);
  EXPECT_EQ(second.getComponent<全局变量>(), nullptr);
  (void)other;

  // The second run exists beside the first, which shows that the instance belongs to a run and is
  // not shared across the process.
  qv::Run later(playerRegistry(), qv::RunOptions{.echoLog = false});
  EXPECT_FALSE(全局变量::instance(later)) << "a new run starts without the shared instance";
  later.createObject("玩家画布").addComponent<全局变量>();
  EXPECT_NE(全局变量::instance(later).get(), globals);
  EXPECT_EQ(全局变量::instance(run).get(), globals) << "each run keeps its own";
  // Destroying the holder clears the instance without another step. From here on globals points to
  // a destroyed component and must not be used.
  run.destroyImmediate(globals->gameObject());
  EXPECT_FALSE(全局变量::instance(run));
  全局变量::使玩家不可移动(run);  // no instance: reported, nothing fails
}

TEST_F(PlayerLockTest, SettingsButtonSwapsTheCanvasAndStopsOnlyTheLook) {
  auto& settings = hud->addComponent<玩家画布设置>();
  settings.设置画布 = &object("设置");
  玩家画布设置::staticType().action("开启ui画布")->invoke(settings);
  EXPECT_FALSE(look->是否滑动);
  EXPECT_TRUE(move->是否移动);
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_TRUE(settings.设置画布->activeSelf());
}

TEST_F(PlayerLockTest, MissingPartsAreReportedAndSkipped) {
  // With the player inactive, its mover is reported as missing, yet the lock must go on and hide
  // the canvas.
  move->gameObject().setActive(false);
  全局变量::使玩家不可移动(run);
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_TRUE(run.log().contains("no 移动 on 角色"));
}

}  // namespace
}  // namespace player::test
