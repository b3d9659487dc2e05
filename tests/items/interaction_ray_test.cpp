#include <cmath>

#include "common/keys.h"
#include "flow/save_flag.h"
#include "flow/save_loading_manager.h"
#include "items/items_fixture.h"
#include "platform/physics/box_collider.h"

namespace items::test {
namespace {

using Scan = ItemsTest;

// A direction at exactly `degrees` off +z as the engine measures it, so the
// strict comparison is what the test sees, not rounding.
qv::Vec3 exactlyOffForward(float degrees) {
  float r = degrees * qv::kDegToRad;
  qv::Vec3 d{std::sin(r), 0, std::cos(r)};
  // With z fixed, a larger x widens the angle, so x moves one representable float at a time
  // towards 1 while the angle is too small and towards 0 while it is too large. The bound ends a
  // search that never hits the value, which is why the caller asserts the angle first.
  for (int i = 0; i < 100000 && qv::angle(qv::Vec3::forward(), d) != degrees; ++i) {
    float a = qv::angle(qv::Vec3::forward(), d);
    d.x = std::nextafter(d.x, a < degrees ? 1.0f : 0.0f);
  }
  return d;
}

TEST_F(Scan, DistanceAndConeAreStrict) {
  buildLevel();
  qv::Vec3 at50 = exactlyOffForward(50);
  ASSERT_EQ(qv::angle(qv::Vec3::forward(), at50), 50.0f);
  struct Case {
    const char* what;
    qv::Vec3 offset;  // from the camera
    bool candidate;
  };
  // 0.855 radians is about 48.99 degrees, and the factor 2 keeps both angled offsets well inside
  // the range of 3, so those cases are decided by the cone alone.
  const Case cases[] = {
      {"just inside the range", {0, 0, 2.999f}, true},
      {"exactly at the range", {0, 0, 3.0f}, false},
      {"49 degrees off", qv::Vec3{std::sin(0.855f), 0, std::cos(0.855f)} * 2, true},
      {"exactly 50 degrees off", at50 * 2, false},
      {"behind", {0, 0, -1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qv::GameObject& o = prop("钥匙", kEye + qv::Vec3{0, 0, 1});
    step();
    // Being listed first makes each case a test of removal too: an entry that merely stayed in the
    // list would fail the zero cases.
    ASSERT_EQ(candidates().size(), 1u) << "placed in front first";
    o.transform().setPosition(kEye + c.offset);
    step();
    EXPECT_EQ(candidates().size(), c.candidate ? 1u : 0u) << "was a candidate, then moved";
    run->destroyImmediate(o);
    step();
  }
}

TEST_F(Scan, FirstTwoKeepTheirPlacesAndMarkers) {
  buildLevel();
  prop("A", kEye + qv::Vec3{0.3f, 0, 2});
  prop("B", kEye + qv::Vec3{-0.3f, 0, 2});
  qv::GameObject& c = prop("C", kEye + qv::Vec3{0, 0, 1});
  step();
  // C is the nearest of the three yet stands last, so distance does not rank the list.
  EXPECT_EQ(candidates(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(marker1->activeSelf());
  EXPECT_TRUE(marker2->activeSelf());
  qv::Camera* cam = eye->getComponent<qv::Camera>();
  qv::Vec3 overA = cam->worldToScreenPoint(kEye + qv::Vec3{0.3f, 0, 2}, input->screenSize());
  EXPECT_EQ(marker1->transform().position(), overA);

  // Turning within the cone does not reorder them.
  eye->transform().parent()->setLocalEulerAngles({0, 20, 0});
  // C is now 20 degrees off the view axis and the side objects, 8.5 degrees either side of it,
  // about 11.5 and 28.5, all inside the 50 degree cone.
  step();
  EXPECT_EQ(candidates(), (std::vector<std::string>{"A", "B", "C"}));

  // A leaves the range: the others move up, C gets marker 2.
  run->find("A")->transform().setPosition(kEye + qv::Vec3{0, 0, 5});
  step();
  EXPECT_EQ(candidates(), (std::vector<std::string>{"B", "C"}));

  run->destroyImmediate(c);
  step();
  EXPECT_EQ(candidates(), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(marker1->activeSelf());
  EXPECT_FALSE(marker2->activeSelf()) << "one candidate: marker 2 hides";
}

// Each marker fault is logged once on its own: one must not silence another.
TEST_F(Scan, MarkerFaultsAreEachReported) {
  buildLevel();
  ray->跟随物体2 = nullptr;
  eye->setTag("Untagged");
  ahead("A");
  ahead("B", 2);
  step(2);
  EXPECT_TRUE(run->log().contains("no main camera to place the markers with"));
  EXPECT_TRUE(run->log().contains("跟随物体2 (a marker) is not set"));
}

TEST_F(Scan, InactiveCandidateHidesItsMarkerAndKeepsItsSlot) {
  buildLevel();
  qv::GameObject& a = ahead("A", 1);
  ahead("B", 2);
  step();
  a.setActive(false);
  step();
  EXPECT_EQ(candidates(), (std::vector<std::string>{"A", "B"})) << "no longer examined, so kept";
  EXPECT_FALSE(marker1->activeSelf());
  EXPECT_TRUE(marker2->activeSelf());
}

TEST_F(Scan, DestroyedCandidateLeavesAndItsMarkerDoesNothing) {
  buildLevel();
  qv::GameObject& key = ahead("钥匙", 1);
  key.addComponent<钥匙器>().钥匙id = 3;
  ahead("B", 2);
  step();
  run->destroyImmediate(key);
  ray->捡起1();  // the candidate went this frame, before the next scan
  EXPECT_TRUE(backpack().empty());
  step();
  EXPECT_EQ(candidates(), (std::vector<std::string>{"B"}));
  ray->捡起2();  // no candidate 1 any more
  EXPECT_TRUE(backpack().empty());

  run->destroyImmediate(*run->find("B"));
  step();
  EXPECT_TRUE(candidates().empty());
  EXPECT_FALSE(marker1->activeSelf());
  EXPECT_FALSE(marker2->activeSelf());
}

// A wall between the eye and a candidate hides its marker and its key does
// nothing; what the candidate stands on, and the candidate itself, do not.
TEST_F(Scan, MarkerHidesBehindAWallAndIsNotPressed) {
  buildLevel();
  struct Case {
    const char* what;
    qv::Vec3 wall;  // centre, from the eye
    qv::Vec3 size;
    bool shown;
  };
  const Case cases[] = {
      {"a wall half-way", {0, 0, 0.75f}, {2, 2, 0.1f}, false},
      {"a table under it", {0, -0.3f, 1.5f}, {1, 0.5f, 1}, true},
      {"a wall beside the line", {1.5f, 0, 0.75f}, {1, 2, 0.1f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qv::GameObject& key = ahead("钥匙", 1.5f);
    key.addComponent<钥匙器>().钥匙id = 3;
    qv::GameObject& wall = object("墙");
    wall.setActive(false);  // the body takes its shape as it enables
    wall.transform().setPosition(kEye + c.wall);
    wall.addComponent<qv::BoxCollider>().size = c.size;
    wall.setActive(true);
    step(2);
    EXPECT_EQ(candidates().size(), 1u) << "the scan itself has no walls";
    EXPECT_EQ(marker1->activeSelf(), c.shown);
    ray->捡起1();
    EXPECT_EQ(backpack().empty(), !c.shown);
    ray->清空背包();
    if (qv::GameObject* left = run->find("钥匙"))
      run->destroyImmediate(*left);
    run->destroyImmediate(wall);
    step();
  }
}

// An untagged device (an accepted keypad, a used lift control) is out of the
// scan for good: it gives its slot, and marker 1, to the next candidate.
TEST_F(Scan, RetiredDeviceGivesUpItsSlot) {
  buildLevel();
  qv::GameObject& device = ahead("密码门装置", 1);
  ahead("电梯", 2);
  step();
  ASSERT_EQ(candidates(), (std::vector<std::string>{"密码门装置", "电梯"}));
  device.setTag("Untagged");
  device.setActive(false);
  step();
  EXPECT_EQ(candidates(), (std::vector<std::string>{"电梯"}));
  EXPECT_TRUE(marker1->activeSelf()) << "the lift now has the first marker";
  EXPECT_FALSE(marker2->activeSelf());
}

using Backpack = ItemsTest;

TEST_F(Backpack, EntriesKeepTheirOrderAndCounts) {
  buildLevel();
  int presence = 0;
  for (const char* name : {"杏仁水", "油桶", "杏仁水", "u盘"}) {
    qv::GameObject& o = ahead(name);
    o.addComponent<物品存在>().物品编号 = presence++;
    step();
    ray->捡起1();
  }
  EXPECT_EQ(backpack(), (std::vector<std::pair<int, int>>{{8, 2}, {7, 1}, {10, 1}}));

  // Both removal methods take a list index, not an item number. Index 1 is first {7, 1}, then {10,
  // 1} once the list has closed up, and index 0 drops {8, 2} whole despite its count of 2.
  ray->去除某件物品(1);
  EXPECT_EQ(backpack(), (std::vector<std::pair<int, int>>{{8, 2}, {10, 1}}));
  ray->检测是否删除物品(1);
  EXPECT_EQ(backpack(), (std::vector<std::pair<int, int>>{{8, 2}}));
  ray->检测是否删除物品(0);
  EXPECT_TRUE(ray->id.empty());
  EXPECT_TRUE(ray->数量.empty());
}

TEST_F(Backpack, PanelShowsOneSlotPerEntryWithItsCount) {
  buildLevel(/*slotTemplates=*/9);
  ray->id = {8, 10, 7};  // no template for item 10
  ray->数量 = {2, 1, 3};
  step();
  ray->显示背包();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(playerMoves());
  // Entry 1 (item 10) yields no slot, so the second slot belongs to entry 2 and must read that
  // entry's count, 3, not the 1 of its own position.
  ASSERT_EQ(slots->transform().childCount(), 2u);
  auto count = [&](std::size_t i) {
    return slots->transform().child(i)->child(0)->gameObject().getComponent<qv::Text>()->text;
  };
  EXPECT_EQ(count(0), "2");
  EXPECT_EQ(count(1), "3") << "the fuel keeps its own count past the missing slot";
  EXPECT_TRUE(run->log().contains("对象池 has no slot template for item 10"));

  ray->关闭背包();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(playerMoves());
  step();
  EXPECT_EQ(slots->transform().childCount(), 0u);
}

TEST_F(Backpack, DrinkingAlmondWater) {
  buildLevel();
  ray->id = {7, 8};
  ray->数量 = {1, 2};
  step();
  ray->玩家喝掉杏仁水();
  EXPECT_EQ(backpack(), (std::vector<std::pair<int, int>>{{7, 1}, {8, 1}}));
  EXPECT_TRUE(drinkAnimation->activeSelf());

  stepSeconds(4.0);
  ray->玩家喝掉杏仁水();  // within the 4.1 s cooldown: nothing at all
  EXPECT_EQ(backpack(), (std::vector<std::pair<int, int>>{{7, 1}, {8, 1}}));
  EXPECT_TRUE(hints().empty());

  // 4.0 s plus 0.2 s passes 4.1 s counted from the accepted drink. The refused press at 4.0 s must
  // not restart the cooldown, or this one would be refused as well.
  stepSeconds(0.2);
  ray->玩家喝掉杏仁水();
  EXPECT_EQ(backpack(), (std::vector<std::pair<int, int>>{{7, 1}})) << "count 1: the entry goes";

  stepSeconds(4.2);
  ray->玩家喝掉杏仁水();
  EXPECT_TRUE(hinted("没有足够的杏仁水"));
  EXPECT_EQ(backpack(), (std::vector<std::pair<int, int>>{{7, 1}}));
}

TEST_F(Backpack, HintIsACopyUnderTheHudWithItsText) {
  buildLevel();
  step();
  ray->showHint("需要钥匙");
  qv::Transform* copy = hud->transform().find("提示(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->child(0)->gameObject().getComponent<qv::Text>()->text, "需要钥匙");
  EXPECT_TRUE(hinted("需要钥匙"));
}

using ArcadePrize = ItemsTest;

// Only a save makes the prize the player's for good (the save point marks it
// granted); until then every level start grants it into the backpack it has.
TEST_F(ArcadePrize, GrantedOnEveryLevelStartUntilASave) {
  prefs->setString("小游戏", "赢了");
  buildLevel();
  step();
  EXPECT_EQ(backpack(), (std::vector<std::pair<int, int>>{{6, 1}}));
  EXPECT_EQ(prefs->getString("小游戏", ""), "赢了");

  // The preferences outlive the scene but the ray does not, so the rebuilt level starts with an
  // empty backpack and ends at {6, 1}, not {6, 2}.
  scenes->loadSceneNow(k关卡);
  buildLevel();
  step();
  EXPECT_EQ(backpack(), (std::vector<std::pair<int, int>>{{6, 1}}));

  prefs->setString("小游戏", "没有");
  scenes->loadSceneNow(k关卡);
  buildLevel();
  step();
  EXPECT_TRUE(backpack().empty());
}

TEST_F(ArcadePrize, SurvivesTheRestoreOfTheSameFrame) {
  prefs->setString("小游戏", "赢了");
  saves->saveInt(saveFile::kSceneIndex, k目的地);  // saved in another level: backpack only
  saves->saveInts(saveFile::kBackpackIds, {9});
  saves->saveInts(saveFile::kBackpackCounts, {1});
  auto flag = std::make_unique<新游戏全局判定>();
  flag->name = "存档标记";
  flag->是否有存档 = 1;
  auto& saved = static_cast<新游戏全局判定&>(run->assets().add(std::move(flag)));
  buildLevel();
  // The restore sits after the ray in scene order; its execution order runs it first.
  object("存档").addComponent<加载存档管理器>().存档判定数值 = &saved;
  step();
  // The order shows the sequence: the lists were restored with item 9, then the prize was added
  // behind it.
  EXPECT_EQ(backpack(), (std::vector<std::pair<int, int>>{{9, 1}, {6, 1}}));
}

}  // namespace
}  // namespace items::test
