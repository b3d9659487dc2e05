/*
 * Presses the first marker on one object after another and checks what the press does to the
 * backpack, the scene, the hints and the sounds. A test places an object ahead of the camera,
 * fills ray->id and ray->数量 by hand when the player should hold something, then calls press(),
 * which scans and picks candidate 0. Those two lists are parallel, so a test sets both. Effects on
 * objects and the backpack are read right after the press, while a scene load needs a further
 * step() to show.
 */
#include "items/items_fixture.h"

namespace items::test {
namespace {

using Entries = std::vector<std::pair<int, int>>;

class ItemUse : public ItemsTest {
 protected:
  void SetUp() override {
    // The base goes first: buildLevel() creates its objects in the run that ItemsTest::SetUp()
    // starts.
    ItemsTest::SetUp();
    buildLevel();
  }
  // Puts `o` alone in front of the camera as candidate 0 and presses marker 1.
  void press(qv::GameObject& o) {
    // The scan runs during the frame; without this step the list would not hold `o` yet.
    step();
    // Guards the [0] below. A failed ASSERT returns from press() alone, so the calling test
    // carries on.
    ASSERT_FALSE(ray->可拾取的物体.empty());
    ASSERT_EQ(ray->可拾取的物体[0], &o);
    ray->捡起1();
  }
};

TEST_F(ItemUse, EveryPickUpNameAddsItsItemAndTakesTheObjectForGood) {
  struct Case {
    const char* name;
    int item;
  } const cases[] = {{"01", 1},     {"油桶", 7},   {"u盘", 10},
                     {"身份证", 9}, {"杏仁水", 8}, {"钥匙", 5}};
  int presence = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties what the last case picked up, so that each case can expect exactly one entry.
    ray->清空背包();
    qv::GameObject& o = ahead(c.name);
    o.addComponent<物品存在>().物品编号 = presence;
    // The key's item number comes from its 钥匙器, so 钥匙id must equal the 5 in the case table.
    if (std::string(c.name) == "钥匙")
      o.addComponent<钥匙器>().钥匙id = 5;
    press(o);
    // No step lies between the press and this check, so removal at the end of the frame would fail
    // it.
    EXPECT_EQ(run->find(c.name), nullptr) << "gone at once";
    EXPECT_TRUE(ray->可拾取物品存在判定[std::size_t(presence)]);
    EXPECT_EQ(backpack(), (Entries{{c.item, 1}}));
    EXPECT_TRUE(lastSoundIs("拾取"));
    // candidates() lists a destroyed object as "<gone>", so an empty result means the slot itself
    // was removed.
    EXPECT_TRUE(candidates().empty());
    ++presence;
  }
}

TEST_F(ItemUse, NearMissNamesDoNothing) {
  // Items are held so that a loose match would show: "01 " taken for "01" would turn the 4 into a
  // 5.
  ray->id = {1, 7, 8};
  ray->数量 = {4, 1, 1};
  for (const char* name : {"01 ", "钥匙2", "门触发器 ", "电梯1", "杏仁", "售卖机 "}) {
    SCOPED_TRACE(name);
    qv::GameObject& o = ahead(name);
    press(o);
    // Gives a deferred effect, such as a scene load, a frame in which to appear.
    step();
    EXPECT_NE(run->find(name), nullptr);
    EXPECT_EQ(backpack(), (Entries{{1, 4}, {7, 1}, {8, 1}}));
    EXPECT_EQ(o.tag(), "道具");
    // The next name must be candidate 0, which it would not be behind this object.
    run->destroyImmediate(o);
  }
  // The trace gathers events over the whole run, so one check after the loop covers all six names.
  EXPECT_TRUE(hints().empty());
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(playerMoves());
  EXPECT_EQ(activeScene(), "关卡");
}

// A ladder of four hidden pieces, with 梯子数 as the number already fitted. Tests set that number
// before the first step.
class Ladder : public ItemUse {
 protected:
  梯子数量* ladder = nullptr;
  std::vector<qv::GameObject*> pieces;
  void SetUp() override {
    ItemUse::SetUp();
    qv::GameObject& o = ahead("梯子");
    ladder = &o.addComponent<梯子数量>();
    for (int k = 0; k < 4; ++k) {
      pieces.push_back(&object("段" + std::to_string(k), &o));
      pieces.back()->setActive(false);
      ladder->梯子.emplace_back(pieces.back());
    }
  }
  std::vector<bool> shown() const {
    std::vector<bool> s;
    for (auto* p : pieces)
      s.push_back(p->activeSelf());
    return s;
  }
};

// Two held and none fitted gives 0 + 2 = 2, so 4 - 2 = 2 are missing: the first two pieces show
// and entry 1 leaves the backpack.
TEST_F(Ladder, PiecesHeldAreFittedAtOnce) {
  ray->id = {7, 1};
  ray->数量 = {1, 2};
  press(*run->find("梯子"));
  EXPECT_EQ(ladder->梯子数, 2);
  EXPECT_TRUE(hinted("还差2个梯子碎片"));
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false}));
  EXPECT_TRUE(lastSoundIs("错误"));
  EXPECT_EQ(backpack(), (Entries{{7, 1}}));
}

// 3 + 2 = 5 passes the four needed. The count is not capped, and the backpack keeps both pieces,
// unlike in the incomplete case.
TEST_F(Ladder, CompletedLadderLoadsItsScene) {
  ladder->梯子数 = 3;
  ray->id = {1};
  ray->数量 = {2};
  press(*run->find("梯子"));
  EXPECT_EQ(ladder->梯子数, 5);
  EXPECT_TRUE(hints().empty());
  EXPECT_EQ(backpack(), (Entries{{1, 2}})) << "the pieces are not taken";
  step();
  EXPECT_EQ(activeScene(), "梯子CG");
}

// One of four is fitted, so the hint asks for 3. The fitted piece shows although the press adds
// nothing.
TEST_F(Ladder, NoPiecesHeld) {
  ladder->梯子数 = 1;
  ray->id = {7};
  ray->数量 = {1};
  press(*run->find("梯子"));
  EXPECT_TRUE(hinted("需要3个梯子碎片"));
  EXPECT_TRUE(lastSoundIs("错误"));
  EXPECT_EQ(ladder->梯子数, 1);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(backpack(), (Entries{{7, 1}}));
}

TEST_F(ItemUse, PaperViewOpensOnItsPageAndCloses) {
  qv::GameObject& paper = ahead("纸质2");
  press(paper);
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_TRUE(paperView->activeSelf());
  // The 2 in the name selects index 1, as the materials are stored from 0.
  EXPECT_EQ(page->material.get(), ray->纸质材质[1].get());
  EXPECT_TRUE(lastSoundIs("纸张"));
  EXPECT_FALSE(lookOn());
  EXPECT_TRUE(playerMoves()) << "only the look is switched off";
  EXPECT_EQ(candidates(), (std::vector<std::string>{"纸质2"})) << "the paper stays";

  // Values other than zero, so that the reset done by closing can be told from the starting state.
  drag->xo1 = 30;
  drag->transform().setLocalEulerAngles({30, 0, 0});
  ray->关闭纸质();
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FALSE(paperView->activeSelf());
  EXPECT_EQ(drag->xo1, 0);
  EXPECT_EQ(drag->transform().localEulerAngles(), qv::Vec3{});
  EXPECT_TRUE(lookOn());
}

// A door trigger that wants item 5. The key in the lock starts hidden, and the part that swings is
// a separate object given through 父物体.
class KeyDoor : public ItemUse {
 protected:
  门触发器需要的钥匙* door = nullptr;
  qv::GameObject* keyInLock = nullptr;
  qv::GameObject* leaf = nullptr;
  void SetUp() override {
    ItemUse::SetUp();
    qv::GameObject& trigger = ahead("门触发器");
    door = &trigger.addComponent<门触发器需要的钥匙>();
    door->id = 5;
    door->钥匙名字 = "红钥匙";
    keyInLock = &object("锁中钥匙");
    keyInLock->setActive(false);
    door->钥匙 = keyInLock;
    leaf = &object("门扇");
    door->父物体 = &leaf->transform();
  }
};

TEST_F(KeyDoor, TakesOnlyItsOwnKeyAndSwings) {
  ray->id = {3, 5, 8};
  ray->数量 = {1, 2, 1};
  press(*run->find("门触发器"));
  EXPECT_TRUE(hinted("已打开"));
  EXPECT_TRUE(lastSoundIs("开门"));
  EXPECT_EQ(backpack(), (Entries{{3, 1}, {8, 1}})) << "the whole entry, whatever its count";
  EXPECT_TRUE(keyInLock->activeSelf());
  step(10);
  // Angles read from 0 to 360 here, so a turn of -10 degrees would show as 350.
  EXPECT_GT(leaf->transform().localEulerAngles().z, 180.0f) << "turning the negative way";

  step(60);
  // The first press took the key entry, so this one is refused, with 钥匙名字 in the hint.
  ray->捡起1();
  EXPECT_TRUE(hinted("需要红钥匙")) << "the trigger stays a candidate";
  EXPECT_TRUE(lastSoundIs("拒绝"));
}

TEST_F(KeyDoor, LastEntryConsumedLeavesBothListsEmpty) {
  ray->id = {5};
  ray->数量 = {1};
  press(*run->find("门触发器"));
  // Both lists are checked directly because backpack() walks ray->id and would not show a leftover
  // count.
  EXPECT_TRUE(ray->id.empty());
  EXPECT_TRUE(ray->数量.empty());
}

TEST_F(ItemUse, TvTakesItsItemAndLoadsItsScene) {
  qv::GameObject& tv = ahead("电视");
  auto& needs = tv.addComponent<门触发器需要的钥匙>();
  needs.id = 10;
  needs.钥匙名字 = "u盘";
  press(tv);
  EXPECT_TRUE(hinted("需要u盘"));
  EXPECT_TRUE(lastSoundIs("拒绝"));

  ray->id = {10};
  ray->数量 = {1};
  // No new scan is needed: the television is still candidate 0 from the first press.
  ray->捡起1();
  EXPECT_TRUE(ray->id.empty());
  step();
  EXPECT_EQ(activeScene(), "电视过度场景");
}

TEST_F(ItemUse, KeypadDoorOpensUntilItsCodeWasAccepted) {
  qv::GameObject& device = ahead("密码门装置");
  auto& keypad = device.addComponent<密码门设置>();
  keypad.物品编号 = 4;
  qv::GameObject& ui = object("键盘");
  ui.setActive(false);
  keypad.ui = &ui;
  press(device);
  EXPECT_TRUE(ui.activeSelf());
  EXPECT_FALSE(hud->activeSelf()) << "the HUD canvas is handed over and hidden";

  keypad.退出();
  // The keypad shares the presence flags with the pick-ups: its 物品编号, 4, is the index that marks
  // the code as accepted.
  ray->可拾取物品存在判定[4] = true;
  ray->捡起1();
  EXPECT_FALSE(ui.activeSelf());
}

TEST_F(ItemUse, ElevatorControlLeavesTheScanAndStartsItsCar) {
  qv::GameObject& car = object("电梯厢");
  car.addComponent<qv::AudioSource>();
  auto& elevator = car.addComponent<电梯代码>();
  elevator.音频 = {&clip("进"), &clip("出"), &clip("启动")};
  elevator.到达的场景 = "目的地";
  // The control carries no component itself; the 电梯代码 it starts sits on its parent, the car.
  qv::GameObject& control = object("电梯", &car);
  control.setTag("道具");
  control.transform().setPosition(kEye + qv::Vec3{0, 0, 1});
  press(control);
  EXPECT_EQ(control.tag(), "Untagged");
  EXPECT_TRUE(lastSoundIs("启动"));
  step();
  EXPECT_TRUE(candidates().empty()) << "untagged for good: its slot and marker are given up";
  ray->捡起1();  // pressed again: nothing there
  // Still the single sound of the first press.
  EXPECT_EQ(sounds().size(), 1u);
}

TEST_F(ItemUse, DevicePanelsFreezeThePlayer) {
  qv::GameObject& machine = ahead("售卖机");
  auto& vending = machine.addComponent<售卖机>();
  qv::GameObject& sales = object("售卖界面");
  qv::GameObject& coinButton = object("投币按钮", &sales);
  sales.setActive(false);
  vending.售卖界面 = &sales;
  vending.投币按钮 = &coinButton;
  press(machine);
  EXPECT_FALSE(playerMoves());
  EXPECT_TRUE(sales.activeSelf());
  // activeSelf() reads the button's own flag, so it tells the button from the panel around it,
  // which is open.
  EXPECT_FALSE(coinButton.activeSelf()) << "no coin held";
  vending.关闭售卖界面();
  EXPECT_TRUE(playerMoves());

  ray->id = {6};
  ray->数量 = {1};
  ray->捡起1();
  EXPECT_TRUE(coinButton.activeSelf());
  EXPECT_EQ(backpack(), (Entries{{6, 1}})) << "the coin is not taken by opening";
  vending.关闭售卖界面();
  // Clears the way: the cabinet stands at the same spot and has to become candidate 0.
  run->destroyImmediate(machine);

  qv::GameObject& cabinet = ahead("游戏机");
  cabinet.addComponent<qv::AudioSource>();
  auto& arcade = cabinet.addComponent<游戏机代码>();
  qv::GameObject& options = object("选项");
  options.setActive(false);
  arcade.选项画布 = &options;
  step();
  press(cabinet);
  EXPECT_FALSE(playerMoves());
  EXPECT_TRUE(options.activeSelf());
}

TEST_F(ItemUse, RefuelPointNeedsTheFuelCan) {
  qv::GameObject& point = ahead("电梯加油");
  point.addComponent<qv::AudioSource>().setClip(&clip("加油"));
  auto& refuel = point.addComponent<电梯加油>();
  refuel.到达的场景 = "目的地";
  qv::GameObject& animated = object("电梯动画");
  auto& animator = animated.addComponent<qv::Animator>();
  // Switched off first, so that finding it enabled later proves the press did it.
  animator.setEnabled(false);
  refuel.动画 = &animator;
  press(point);
  EXPECT_TRUE(playerMoves()) << "without fuel nothing happens";
  EXPECT_TRUE(sounds().empty());
  EXPECT_FALSE(animator.enabled());

  ray->id = {7};
  ray->数量 = {1};
  ray->捡起1();
  EXPECT_FALSE(playerMoves());
  EXPECT_TRUE(lastSoundIs("加油"));
  EXPECT_TRUE(animator.enabled());
  EXPECT_EQ(backpack(), (Entries{{7, 1}})) << "the fuel can stays";
  // 8.9 s is 534 frames and the next 0.2 s adds 12, so the load must fall between 8.9 s and 9.1 s
  // after the press.
  stepSeconds(8.9);
  EXPECT_EQ(activeScene(), "关卡");
  stepSeconds(0.2);
  EXPECT_EQ(activeScene(), "目的地");
}

}  // namespace
}  // namespace items::test
