/*
 * Tests the things a player uses in a level: documents, a paper to drag, a ladder, pick-ups, a
 * vending machine, an elevator and an arcade cabinet. Each test builds its objects in code on top
 * of the fixture's level, wires their fields by hand and calls the methods that buttons would
 * call. Panels share state with the rest of the game, namely the time scale, the player's freedom
 * to move and the backpack, so the tests check that closing a panel gives these back. The backpack
 * is two parallel lists that must be filled together.
 */
#include "items/items_fixture.h"
#include "platform/animation/animator_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"

namespace items::test {
namespace {

using Entries = std::vector<std::pair<int, int>>;

class Devices : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    buildLevel();
  }
};

TEST_F(Devices, DocumentMarkerByDistanceAndPauseWhileOpen) {
  qv::GameObject& doc = prop("文档", kEye + qv::Vec3{0, 0, -2});  // behind the player
  auto& view = doc.addComponent<文档查看>();
  qv::GameObject& marker = object("文档标记", hud);
  qv::GameObject& content = object("文档内容");
  qv::GameObject& second = object("画布2");
  qv::GameObject& pageTurn = object("翻页");
  pageTurn.setActive(false);
  content.setActive(false);
  view.跟随 = &marker;
  view.玩家画布 = hud;
  view.画布2 = &second;
  view.文档内容 = &content;
  view.摄像机 = &eye->transform();
  view.射线检测距离 = 2;
  view.可拾取的物体 = &doc;
  view.翻页音效 = &pageTurn;
  step();
  EXPECT_FALSE(marker.activeSelf()) << "exactly at the range";
  // Within the range of 2, so only the direction can keep the marker hidden now.
  doc.transform().setPosition(kEye + qv::Vec3{0, 0, -1.9f});
  step();
  EXPECT_FALSE(marker.activeSelf()) << "in range, but behind the camera: never mirrored into view";
  // Distance sqrt(1.5² + 0.5²) = 1.58, inside the range, but about 72 degrees off the view's axis.
  doc.transform().setPosition(kEye + qv::Vec3{1.5f, 0, 0.5f});
  step();
  EXPECT_TRUE(marker.activeSelf()) << "distance only, no cone: far off to the side counts";

  // Two of the same drink: the first starts the cooldown, the second shows later whether it has
  // ended.
  ray->id = {8};
  ray->数量 = {2};
  ray->玩家喝掉杏仁水();
  view.open();
  EXPECT_EQ(run->time().timeScale, 0);
  EXPECT_TRUE(content.activeSelf());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_FALSE(second.activeSelf());
  EXPECT_FALSE(lookOn());
  EXPECT_TRUE(run->log().contains("翻页"));
  // The page sound is played by a copy placed at the scene's root, the newest root at this point.
  EXPECT_NE(run->activeScene().roots().back()->name().find("翻页(Clone)"), std::string::npos);
  // Six seconds of frames at time scale 0. On a clock that ignored the pause the cooldown would be
  // over, and the drink after closing would empty the backpack.
  stepSeconds(6);
  view.close();
  ray->玩家喝掉杏仁水();
  EXPECT_EQ(backpack(), (Entries{{8, 1}})) << "the cooldown stood still while paused";
  EXPECT_EQ(run->time().timeScale, 1);
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_TRUE(lookOn());
  // Now game time runs, and 4.2 s of it are enough for the second drink.
  stepSeconds(4.2);
  ray->玩家喝掉杏仁水();
  EXPECT_TRUE(backpack().empty());
}

TEST_F(Devices, PaperDragIsWeightedByFrameTime) {
  for (float dt : {0.02f, 0.01f}) {
    SCOPED_TRACE(dt);
    // Clears the offset of the previous pass, which would add to this one.
    drag->归零();
    paperView->setActive(true);
    input->scriptTouch(1, qv::TouchAction::Down, 500, 100);
    step(1, dt);
    for (int i = 1; i <= 4; ++i) {
      input->scriptTouch(1, qv::TouchAction::Move, 500, 100 + 25.0f * i);
      step(1, dt);
    }
    // Four moves of 25 pixels, each multiplied by the frame time: 100 * 4 * dt is 8 at 0.02 s and
    // 4 at 0.01 s. The same drag therefore gives half the offset at twice the frame rate.
    EXPECT_NEAR(drag->xo1, 100 * 4 * dt, 1e-4);
    EXPECT_EQ(drag->xo2, 0);
    input->scriptTouch(1, qv::TouchAction::Up, 500, 200);
    // Lets the release be handled before the next pass puts the same finger down again.
    step(2, dt);
  }
}

TEST_F(Devices, LadderShowsOnePiecePerFittedPiece) {
  auto& ladder = object("梯子").addComponent<梯子数量>();
  std::vector<qv::GameObject*> pieces;
  for (int k = 0; k < 4; ++k) {
    pieces.push_back(&object("段" + std::to_string(k)));
    ladder.梯子.emplace_back(pieces.back());
  }
  struct Case {
    int fitted;
    std::vector<bool> shown;
  } const cases[] = {
      {0, {true, false, true, false}},  // unchanged from what was there
      {1, {true, false, false, false}},
      {3, {true, true, true, false}},
      {5, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fitted);
    // Puts alternate pieces on before each row, so a row inherits nothing and both showing and
    // hiding are needed to reach the result. With none fitted, this pattern must survive.
    for (int k = 0; k < 4; ++k)
      pieces[std::size_t(k)]->setActive(k % 2 == 0);
    // Five fitted with four pieces in the list: the count may exceed the list and must not index
    // past it.
    ladder.梯子数 = c.fitted;
    ladder.检测梯子();
    std::vector<bool> shown;
    for (auto* p : pieces)
      shown.push_back(p->activeSelf());
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(Devices, ItemPresenceRemovesTakenPickUps) {
  // True means taken. Three flags allow the numbers 0 to 2, so the prop numbered 3 has none.
  ray->可拾取物品存在判定 = {false, true, false};  // as a restore leaves them
  qv::GameObject& taken = prop("油桶", {5, 0, 5});
  taken.addComponent<物品存在>().物品编号 = 1;
  qv::GameObject& kept = prop("u盘", {6, 0, 5});
  kept.addComponent<物品存在>().物品编号 = 2;
  qv::GameObject& faulty = prop("身份证", {7, 0, 5});
  faulty.addComponent<物品存在>().物品编号 = 3;
  step();
  EXPECT_EQ(run->find("油桶"), nullptr) << "gone on its first frame";
  EXPECT_NE(run->find("u盘"), nullptr);
  EXPECT_NE(run->find("身份证"), nullptr) << "a number past the flags is reported, not fatal";
  EXPECT_TRUE(run->log().contains("presence number 3 is past the 3 presence flags"));
  // A flag raised later counts too: presence is checked again after the first frame.
  ray->可拾取物品存在判定[2] = true;
  step();
  EXPECT_EQ(run->find("u盘"), nullptr);
}

TEST_F(Devices, CoinButtonTakesOneCoinAndNothingElse) {
  qv::GameObject& sales = object("售卖界面");
  qv::GameObject& button = object("投币按钮", &sales);
  qv::GameObject& fuel = prop("油桶", {9, 0, 9});
  fuel.setActive(false);
  auto& machine = object("售卖机").addComponent<售卖机>();
  machine.售卖界面 = &sales;
  machine.投币按钮 = &button;
  machine.油桶 = &fuel;
  machine.qingko = ray;
  // Item 6 is the coin. A single coin loses its entry, of two one is left, and the last one leaves
  // the backpack empty; other items keep their counts and order.
  struct Case {
    Entries before, after;
  } const cases[] = {
      {{{5, 1}, {6, 1}, {8, 2}}, {{5, 1}, {8, 2}}},
      {{{6, 2}, {7, 1}}, {{6, 1}, {7, 1}}},
      {{{6, 1}}, {}},
  };
  for (const Case& c : cases) {
    ray->id.clear();
    ray->数量.clear();
    for (auto [n, count] : c.before) {
      ray->id.push_back(n);
      ray->数量.push_back(count);
    }
    // Switched off again for each row, or the fuel given by the previous row would pass for this
    // one's.
    fuel.setActive(false);
    machine.开启售卖界面(true);
    machine.点击投币按钮();
    EXPECT_EQ(backpack(), c.after);
    EXPECT_TRUE(fuel.activeSelf());
    EXPECT_FALSE(button.activeSelf());
    EXPECT_TRUE(sales.activeSelf()) << "the panel stays open";
  }

  fuel.setActive(false);
  machine.开启售卖界面(false);
  machine.点击投币按钮();  // no coin held: nothing to take, nothing given
  EXPECT_FALSE(fuel.activeSelf());
  // Frozen by hand, so that the movement found afterwards can only come from closing the panel.
  全局变量::使玩家不可移动(*run);
  machine.关闭售卖界面();
  EXPECT_FALSE(sales.activeSelf());
  EXPECT_TRUE(playerMoves());
}

// Builds an elevator car ten metres from the origin, with a trigger volume, three sounds and an
// animator of its own, and gives the player a body that the trigger can meet.
class Elevator : public Devices {
 protected:
  电梯代码* elevator = nullptr;
  qv::Animator* animator = nullptr;
  void SetUp() override {
    Devices::SetUp();
    auto controller = std::make_unique<qv::AnimatorController>();
    controller->name = "电梯控制器";
    // The states form a chain: the first "qq" leads to one state and the second to another, so a
    // test can tell from the state how many triggers arrived. "kk" drives no transition here and
    // is read back directly.
    controller->definition = R"({"parameters": [{"name": "kk", "type": "bool"},
                                                {"name": "qq", "type": "trigger"}],
                                 "default": "停",
                                 "states": [{"name": "停"}, {"name": "运行"},
                                            {"name": "再次"}],
                                 "transitions": [{"from": "停", "to": "运行",
                                                  "when": [{"trigger": "qq"}]},
                                                 {"from": "运行", "to": "再次",
                                                  "when": [{"trigger": "qq"}]}]})";
    auto& c = static_cast<qv::AnimatorController&>(run->assets().add(std::move(controller)));
    qv::GameObject& car = object("电梯厢");
    car.transform().setPosition({10, 0, 0});
    auto& volume = car.addComponent<qv::BoxCollider>();
    volume.isTrigger = true;
    // With its centre 1.5 up, the volume spans 9 to 11 in x and 0 to 3 in y, so a player at x = 10
    // is inside and one at the origin is well outside.
    volume.size = {2, 3, 2};
    volume.center = {0, 1.5f, 0};
    car.addComponent<qv::AudioSource>();
    animator = &car.addComponent<qv::Animator>();
    animator->controller = &c;
    elevator = &car.addComponent<电梯代码>();
    elevator->动画 = animator;
    // The order is part of the contract: entering, leaving, starting.
    elevator->音频 = {&clip("进"), &clip("出"), &clip("启动")};
    elevator->到达的场景 = "目的地";
    auto& body = player->addComponent<qv::CharacterController>();
    body.center = {0, 1, 0};
    step();
  }
  // Sets the position outright, then gives physics three frames to notice the overlap beginning or
  // ending.
  void walkTo(qv::Vec3 p) {
    player->transform().setPosition(p);
    step(3);
  }
};

TEST_F(Elevator, StepsInAndOut) {
  walkTo({10, 0, 0});
  EXPECT_TRUE(lastSoundIs("进"));
  EXPECT_TRUE(animator->getBool("kk"));
  walkTo({0, 0, 0});
  EXPECT_TRUE(lastSoundIs("出"));
  EXPECT_FALSE(animator->getBool("kk"));
}

TEST_F(Elevator, RideLoadsNineSecondsAfterTheFirstStart) {
  walkTo({10, 0, 0});
  elevator->电梯启动();
  step();
  EXPECT_TRUE(animator->isInState("运行"));
  stepSeconds(3);
  // A second start about 3 s into the ride must not begin the nine seconds anew, which would put
  // off the load to about 12 s.
  elevator->电梯启动();  // the start sound again, "qq" again
  EXPECT_TRUE(lastSoundIs("启动"));
  step();
  EXPECT_TRUE(animator->isInState("再次")) << "the second trigger";
  walkTo({0, 0, 0});  // stepping out does not stop the ride
  EXPECT_FALSE(animator->getBool("kk"));
  // 3 + 5.8 s and a few single frames are still under nine seconds; the 0.2 s below carry the ride
  // past them.
  stepSeconds(5.8);
  EXPECT_EQ(activeScene(), "关卡");
  stepSeconds(0.2);
  EXPECT_EQ(activeScene(), "目的地");
}

TEST_F(Devices, CabinetEntersTheMiniGameOnlyBeforeAWin) {
  // The row without a marker has to come first, because a stored marker is not cleared between
  // rows. Only an absent marker or "没玩" lets the game load.
  struct Case {
    const char* marker;  // nullptr: never written
    bool loads;
  } const cases[] = {{nullptr, true}, {"没玩", true}, {"赢了", false}, {"没有", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker ? c.marker : "absent");
    if (c.marker)
      prefs->setString("小游戏", c.marker);
    qv::GameObject& cabinet = object("游戏机");
    cabinet.addComponent<qv::AudioSource>().setClip(&clip("面板"));
    auto& arcade = cabinet.addComponent<游戏机代码>();
    qv::GameObject& options = object("选项");
    qv::GameObject& loader = object("异步加载");
    options.setActive(false);
    loader.setActive(false);
    arcade.选项画布 = &options;
    arcade.异步加载 = &loader;
    step();
    全局变量::使玩家不可移动(*run);
    arcade.打开选项画布();
    arcade.进入游戏();
    EXPECT_EQ(loader.activeSelf(), c.loads);
    // Entering leaves the options open and the player frozen, whether or not the game loads;
    // closing them is what frees the player.
    EXPECT_TRUE(options.activeSelf());
    EXPECT_FALSE(playerMoves());
    arcade.关闭选项画布();
    EXPECT_FALSE(options.activeSelf());
    EXPECT_TRUE(playerMoves());
    EXPECT_TRUE(lastSoundIs("面板"));
    // Removed at once, so that the next row does not run beside the old cabinet.
    run->destroyImmediate(cabinet);
  }
}

}  // namespace
}  // namespace items::test
