/*
 * Drives the hiding panel through its action methods, called directly or looked up by name in the
 * type information. The fixture gives it an animator and inactive stand-alone objects for its
 * buttons and canvases, and condenses what shows, the hidden flag and the animation state into one
 * string. Tests compare that string after an action, without stepping a frame in between.
 */
#include "player/hiding_panel.h"

#include "player_fixture.h"

namespace player::test {
namespace {

class HidingTest : public PlayerTest {
 protected:
  void SetUp() override {
    qv::GameObject& panel = object("躲藏");
    hiding = &panel.addComponent<躲藏系统>();
    hiding->动画 = &animator(panel);
    hiding->回头按钮 = &object("回头按钮");
    hiding->返回画布 = &object("返回画布");
    hiding->取消躲藏按钮 = &object("取消躲藏按钮");
    hiding->设置画布 = &object("设置画布");
    hiding->总画布 = &object("总画布");
    hiding->回头按钮->setActive(true);
    hiding->总画布->setActive(true);
    panel.setActive(true);
    step();
  }

  // Which of the three buttons or panels shows, and the flag.
  std::string state() const {
    // Each visible part adds its own word, so two showing together, such as "front back seen", or
    // none at all, match no expected string.
    std::string s;
    if (hiding->回头按钮->activeSelf())
      s += "front ";
    if (hiding->返回画布->activeSelf())
      s += "back ";
    if (hiding->取消躲藏按钮->activeSelf())
      s += "hiding ";
    return s + (hiding->是否躲藏 ? "hidden " : "seen ") + hiding->动画->currentState();
  }

  躲藏系统* hiding = nullptr;
};

TEST_F(HidingTest, ThePanelWalksThroughItsThreeStates) {
  struct Step {
    void (躲藏系统::*action)();
    const char* state;
  };
  // The steps build on one another, so their order matters. Settings opened and closed while
  // hiding must leave the string as it was, and cancelling twice must give the same result as
  // cancelling once.
  const Step road[] = {
      {&躲藏系统::回头状态, "back seen 回头"},
      {&躲藏系统::返回按钮状态, "front seen 转回"},
      {&躲藏系统::回头状态, "back seen 回头"},
      {&躲藏系统::躲藏按钮状态, "hiding hidden 躲藏"},
      {&躲藏系统::打开设置, "hiding hidden 躲藏"},
      {&躲藏系统::关闭设置, "hiding hidden 躲藏"},
      {&躲藏系统::取消躲藏状态, "front seen 取消躲藏"},
      {&躲藏系统::取消躲藏状态, "front seen 取消躲藏"},
  };
  EXPECT_EQ(state(), "front seen Idle");
  for (const Step& s : road) {
    (hiding->*s.action)();
    EXPECT_EQ(state(), s.state);
  }
}

TEST_F(HidingTest, SettingsSwapTheCanvasesAndActionsAreBoundByName) {
  const qv::TypeInfo& type = 躲藏系统::staticType();
  type.action("打开设置")->invoke(*hiding);
  EXPECT_TRUE(hiding->设置画布->activeSelf());
  EXPECT_FALSE(hiding->总画布->activeSelf());
  type.action("关闭设置")->invoke(*hiding);
  EXPECT_FALSE(hiding->设置画布->activeSelf());
  EXPECT_TRUE(hiding->总画布->activeSelf());
  // Only the binding is checked for these four; their effect is covered by the direct calls in the
  // walk above.
  for (const char* name : {"回头状态", "返回按钮状态", "躲藏按钮状态", "取消躲藏状态"})
    EXPECT_NE(type.action(name), nullptr) << name;
}

TEST_F(HidingTest, WithoutAnAnimatorTheFlagStillChanges) {
  // A missing animator is logged, but must not keep the action from setting the flag.
  hiding->动画 = nullptr;
  hiding->躲藏按钮状态();
  EXPECT_TRUE(hiding->是否躲藏);
  EXPECT_TRUE(run.log().contains("动画 is not set"));
}

}  // namespace
}  // namespace player::test
