#include "flow_fixture.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "flow/area_save.h"
#include "flow/chapter_select.h"
#include "flow/death_save_reload.h"
#include "flow/save_loading_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/text.h"

namespace flowtest {
namespace {

// 关卡A: the player at the origin, the save point 6 m away along z with a
// range of 3, two door leaves.
class SavePointTest : public FlowTest {
 protected:
  void enterLevelA() {
    open(k关卡A);
    step();
  }
  qv::Transform& player() { return object("角色").transform(); }
  区域保存& savePoint(const char* path = "存档点") { return component<区域保存>(path); }
  void walkTo(float z) {
    player().setPosition({0, 0, z});
    step();
  }
  std::size_t saveCount() const { return run->trace().events("save").size(); }
  void die() {
    auto& reload = run->createObject("死亡画布").addComponent<死亡载入存档>();
    reload.存档判定数值 = flag;
    reload.无存档加载场景序号 = k标题;
    reload.死亡按钮点击();
    step();
  }
};

TEST_F(SavePointTest, SavesStrictlyInsideItsRangeWithAHitAndRaisesTheFlag) {
  enterLevelA();
  walkTo(3.0f);  // exactly 3 m away
  EXPECT_EQ(saveCount(), 0u);
  EXPECT_EQ(flag->是否有存档, 0);
  walkTo(3.01f);
  EXPECT_EQ(saveCount(), 1u);
  EXPECT_EQ(flag->是否有存档, 1);
  EXPECT_TRUE(savePoint().保存是否触发);
  EXPECT_EQ(saves->loadInt(saveFile::kSceneIndex), k关卡A);
  EXPECT_EQ(saves->loadTransforms(saveFile::kDoors)->size(), 2u);
}

// A full or failing disk: the save point's event used to be all the trace
// said, and the player heard nothing.
TEST_F(SavePointTest, ASaveThatDoesNotReachTheDiskIsToldAndTraced) {
  // A folder where the temporary file must go: every write fails.
  std::filesystem::create_directories(saves->filePath().string() + ".tmp");
  enterLevelA();
  walkTo(3.01f);
  saves->flush();
  step(3);
  auto hints = run->trace().events("hint");
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_NE(hints[0].find("存档失败，保留上一次的存档"), std::string::npos) << hints[0];
  auto events = run->trace().events("save");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NE(events[1].find(R"("failed":)"), std::string::npos) << events[1];
}

TEST_F(SavePointTest, WithoutAHitOnTheRayNothingIsSaved) {
  enterLevelA();
  object("角色").getComponent<qv::BoxCollider>()->setEnabled(false);
  walkTo(4.0f);
  step(5);
  EXPECT_EQ(saveCount(), 0u);
  EXPECT_FALSE(saves->loadInt(saveFile::kSceneIndex));
  // The eye turns towards the player on every frame in range.
  qv::Vec3 eye = savePoint().自身->forward();
  EXPECT_NEAR(eye.z, -1.0f, 1e-4f);
}

TEST_F(SavePointTest, SavesOncePerVisitAndAgainAfterAReload) {
  enterLevelA();
  walkTo(4.0f);
  walkTo(0.0f);
  walkTo(4.0f);
  EXPECT_EQ(saveCount(), 1u);
  die();
  ASSERT_EQ(active(), k关卡A);
  // The restored player stands in range: the fresh save point saves at once.
  step();
  EXPECT_EQ(saveCount(), 2u);
  EXPECT_NEAR(player().position().z, 4.0f, 1e-5f);
}

TEST_F(SavePointTest, TwoSavePointsEachSaveOnceAndTheLaterWins) {
  enterLevelA();
  qv::GameObject& second = run->createObject("存档点2");
  second.transform().setPosition({0, 0, -6});
  auto& other = second.addComponent<区域保存>();
  other.存档判定数值 = flag;
  other.自身 = &run->createObject("眼", &second.transform()).transform();
  other.射线检测距离 = 3;
  step();
  walkTo(4.0f);
  backpack().id = {8};
  backpack().数量 = {2};
  walkTo(-4.0f);
  walkTo(4.0f);
  EXPECT_EQ(saveCount(), 2u);
  EXPECT_EQ(saves->loadInts(saveFile::kBackpackIds), std::vector<int>{8});
  EXPECT_NEAR(saves->loadTransform(saveFile::kPlayerPlacement)->localPosition.z, -4.0f, 1e-5f);
}

TEST_F(SavePointTest, RestoreInTheSavedLevelPutsEverythingBack) {
  enterLevelA();
  backpack().id = {1, 7};
  backpack().数量 = {1, 1};
  backpack().可拾取物品存在判定 = {false, true, false};
  object("门1").transform().setEulerAngles({0, 90, 0});
  walkTo(4.0f);
  // After the save: pick up item 2, use the fuel, swing the door back.
  backpack().id = {1, 9};
  backpack().可拾取物品存在判定 = {false, true, true};
  object("门1").transform().setEulerAngles({0, 0, 0});
  player().setPosition({0, 0, -20});
  die();
  ASSERT_EQ(active(), k关卡A);
  step();
  EXPECT_EQ(backpack().id, (std::vector<int>{1, 7}));
  EXPECT_EQ(backpack().数量, (std::vector<int>{1, 1}));
  EXPECT_EQ(backpack().可拾取物品存在判定, (std::vector<bool>{false, true, false}));
  EXPECT_NEAR(object("门1").transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(player().position().z, 4.0f, 1e-5f);
  EXPECT_EQ(run->trace().events("restore").size(), 1u);
}

TEST_F(SavePointTest, RestoreInAnotherLevelReplacesOnlyTheBackpack) {
  enterLevelA();
  backpack().id = {6};
  backpack().数量 = {1};
  backpack().可拾取物品存在判定 = {true, true, true};
  walkTo(4.0f);
  open(k关卡B);
  step();
  EXPECT_EQ(backpack().id, std::vector<int>{6});
  EXPECT_EQ(backpack().可拾取物品存在判定, (std::vector<bool>{false, false}));
  EXPECT_NEAR(player().position().x, 50.0f, 1e-5f);
}

// A save the level cannot take whole (no doors saved, or a door list of
// another length from older content) restores nothing at all: the taken
// pick-up is neither gone from the world nor left out of the backpack.
TEST_F(SavePointTest, ARestoreThatCannotReadEveryKeyChangesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::size_t savedDoors;
    const char* fault;
    qv::Vec3 resealedAt{};  // the player's position as a resealed file has it
    bool resealed = false;
  } cases[] = {
      {"no doors saved", 0, "\"门状态\" is missing"},
      {"doors of another length", 3, "\"门状态\" holds 3 door placements, the level has 2"},
      {"a position that is not a number",
       0,
       "\"玩家位置信息\" holds a position that is not a number",
       {0, nan, 4},
       true},
      {"a position of 3e38 m",
       0,
       "\"玩家位置信息\" holds a position that is not a number",
       {3e38f, 0, 4},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    saves->deleteFile(saveFile::kName);
    enterLevelA();
    savePoint().场景中是否有门 = false;
    backpack().id = {7};
    backpack().数量 = {1};
    backpack().可拾取物品存在判定 = {true, false, false};
    walkTo(4.0f);
    if (c.savedDoors > 0)
      saves->saveTransforms(saveFile::kDoors, std::vector<qv::TransformRecord>(c.savedDoors));
    if (c.resealed)
      saves->saveTransform(saveFile::kPlayerPlacement, qv::TransformRecord{c.resealedAt});
    qv::SaveValues before = saves->values();
    open(k关卡A);
    step();
    EXPECT_TRUE(backpack().id.empty());
    EXPECT_EQ(backpack().可拾取物品存在判定, (std::vector<bool>{false, false, false}));
    EXPECT_NEAR(player().position().z, 0.0f, 1e-5f);
    EXPECT_TRUE(run->log().contains(c.fault));
    // As text: a NaN is never equal to itself.
    EXPECT_EQ(qv::encodeSave(saves->values()), qv::encodeSave(before))
        << "the file is left as it is";
  }
}

TEST_F(SavePointTest, NothingIsRestoredWithoutAFileOrWithTheFlagDown) {
  for (int flagValue : {1, 0}) {
    SCOPED_TRACE(flagValue);
    if (flagValue == 0) {
      enterLevelA();
      walkTo(4.0f);
    }
    flag->是否有存档 = flagValue;
    open(k关卡A);
    backpack().id = {10};
    backpack().数量 = {1};
    step();
    EXPECT_EQ(backpack().id, std::vector<int>{10});
    EXPECT_NEAR(player().position().z, 0.0f, 1e-5f);
  }
}

TEST_F(SavePointTest, DeathReloadFollowsTheFlag) {
  struct Case {
    int flag;
    bool saved;
    int expected;
  } cases[] = {{0, true, k标题}, {1, true, k关卡B}, {1, false, k过场}, {3, true, k过场}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    saves->deleteFile(saveFile::kName);
    if (c.saved)
      saves->saveInt(saveFile::kSceneIndex, k关卡B);
    open(k过场);
    flag->是否有存档 = c.flag;
    die();
    EXPECT_EQ(active(), c.expected);
  }
}

TEST_F(SavePointTest, RestartOffersTheSaveOfTheLastRun) {
  enterLevelA();
  backpack().id = {9};
  backpack().数量 = {1};
  walkTo(4.0f);
  restart();
  ASSERT_EQ(flag->是否有存档, 1);
  open(k关卡A);
  step();
  EXPECT_EQ(backpack().id, std::vector<int>{9});
  EXPECT_NEAR(player().position().z, 4.0f, 1e-5f);
}

// The chapter select's start of a level: a copy of the first save the level
// ever took, which later saves (this run or the next) leave alone.
class ChapterTest : public SavePointTest {
 protected:
  std::string chapterA() const { return saveFile::chapterFile(k关卡A); }
  std::filesystem::path chapterFileA() const {
    return dataDir / (chapterA() + std::string(qv::SaveStore::kExtension));
  }
  std::vector<int> idsOnDisk() {
    saves->flush();
    std::ifstream in(saves->filePath());
    std::stringstream text;
    text << in.rdbuf();
    qv::DecodedSave save = qv::decodeSave(text.str());
    if (!save.values)
      return {};
    return std::get<std::vector<int>>(save.values->at(std::string(saveFile::kBackpackIds)));
  }
  // The title's chapter select with one chapter, 关卡A.
  章节& chapterButton() {
    auto& select = run->createObject("章节选择").addComponent<章节选择>();
    select.存档判定数值 = flag;
    select.场景序号 = k关卡A;
    select.故障提示 = &run->createObject("故障").addComponent<qv::Text>();
    auto& chapter = run->createObject("迷宫").addComponent<章节>();
    chapter.关卡 = k关卡A;
    select.章节列表 = {&chapter};
    return chapter;
  }
  void addSavePointBehind() {
    qv::GameObject& second = run->createObject("存档点2");
    second.transform().setPosition({0, 0, -6});
    auto& other = second.addComponent<区域保存>();
    other.存档判定数值 = flag;
    other.自身 = &run->createObject("眼", &second.transform()).transform();
    other.射线检测距离 = 3;
    step();
  }
  // Saved in 关卡A with item 1, then with item 9 at a second save point, and
  // in the next run once more; the player left at the title.
  void saveThriceInA() {
    enterLevelA();
    backpack().id = {1};
    backpack().数量 = {1};
    walkTo(4.0f);
    addSavePointBehind();
    backpack().id = {9};
    walkTo(-4.0f);
    ASSERT_EQ(saveCount(), 2u);
    restart();
    enterLevelA();
    ASSERT_EQ(backpack().id, std::vector<int>{9});
    walkTo(4.0f);
    ASSERT_EQ(saveCount(), 1u);
    open(k标题);
    step();
  }
};

TEST_F(ChapterTest, TheFirstSaveInALevelIsItsChapterAndStartingItKeepsTheSaveUntilTheNext) {
  saveThriceInA();
  std::string why;
  std::optional<qv::SaveValues> copy = saves->readCopy(chapterA(), why);
  ASSERT_TRUE(copy) << why;
  EXPECT_EQ(std::get<std::vector<int>>(copy->at(std::string(saveFile::kBackpackIds))),
            std::vector<int>{1});
  EXPECT_EQ(idsOnDisk(), std::vector<int>{9});

  flag->是否有存档 = 0;  // a finished game's title offers no continue
  chapterButton().开始章节();
  EXPECT_EQ(flag->是否有存档, 1);
  EXPECT_EQ(idsOnDisk(), std::vector<int>{9}) << "nothing saved yet";
  step();
  ASSERT_EQ(active(), k关卡A);
  step();
  // At the save point with what the player carried when first there.
  EXPECT_EQ(backpack().id, std::vector<int>{1});
  EXPECT_NEAR(player().position().z, 4.0f, 1e-5f);
  // The chapter's save point saves on arrival, as after every reload.
  EXPECT_EQ(idsOnDisk(), std::vector<int>{1});
  ASSERT_TRUE(saves->readCopy(chapterA(), why));
}

TEST_F(ChapterTest, ADamagedChapterIsToldAndNothingIsLost) {
  saveThriceInA();
  saves->flush();
  std::ofstream(chapterFileA(), std::ios::trunc) << "{not a save";
  const int before = flag->是否有存档;
  章节& chapter = chapterButton();
  chapter.开始章节();
  step();
  EXPECT_EQ(active(), k标题);
  EXPECT_EQ(flag->是否有存档, before);
  EXPECT_FALSE(chapter.gameObject().activeSelf());
  qv::Text& fault = component<qv::Text>("故障");
  EXPECT_NE(fault.text.find("你的存档没有改动"), std::string::npos) << fault.text;
  EXPECT_EQ(saves->loadInts(saveFile::kBackpackIds), std::vector<int>{9});
  EXPECT_EQ(idsOnDisk(), std::vector<int>{9});
  // Moved aside, not removed.
  bool kept = false;
  for (const auto& f : std::filesystem::directory_iterator(dataDir))
    kept = kept || f.path().filename().string().starts_with(chapterA() + ".qvsave.corrupt");
  EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace flowtest
