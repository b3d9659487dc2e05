#include "flow_fixture.h"

#include <fstream>

#include "flow/area_save.h"
#include "flow/death_save_reload.h"
#include "items/ladder_count.h"
#include "items/vending_machine.h"
#include "platform/audio/audio_clip.h"
#include "platform/storage/preferences.h"
#include "player/touch_look.h"

namespace flowtest {
namespace {

// 关卡C: the player at the origin with the touch look on its camera, a save
// point 6 m away along z with a range of 3, a ladder, and a vending machine
// with the fuel can it releases (presence 2 for the can, 3 for the release).
class ProgressTest : public FlowTest {
 protected:
  void enterLevelC() {
    open(k关卡C);
    step();
  }
  qv::Transform& player() { return object("角色").transform(); }
  std::size_t saveCount() const { return run->trace().events("save").size(); }
  void saveHere() {
    std::size_t before = saveCount();
    player().setPosition({0, 0, 4});
    step();
    ASSERT_EQ(saveCount(), before + 1);
  }
  // The death screen's reload, then the first frame of the level it loads,
  // which restores itself.
  void die() {
    auto& reload = run->createObject("死亡画布").addComponent<死亡载入存档>();
    reload.存档判定数值 = flag;
    reload.无存档加载场景序号 = k标题;
    reload.死亡按钮点击();
    step(2);
  }
  std::vector<int> held() { return backpack().id; }
  qv::Preferences& preferences() { return *run->system<qv::Preferences>(); }
  float savedYaw() const {
    return saves->loadTransform(saveFile::kPlayerPlacement)->localRotation.eulerAngles().y;
  }
};

TEST_F(ProgressTest, FittedLadderPiecesOutliveADeath) {
  enterLevelC();
  auto& ladder = component<梯子数量>("梯子");
  ladder.梯子数 = 2;  // two pieces fitted, gone from the backpack
  saveHere();
  EXPECT_EQ(saves->loadInt(saveFile::kLadderCount), 2);
  die();
  ASSERT_EQ(active(), k关卡C);
  EXPECT_EQ(component<梯子数量>("梯子").梯子数, 2);
  EXPECT_TRUE(anyObject("梯子/2")->activeSelf());
  EXPECT_FALSE(anyObject("梯子/3")->activeSelf());
}

TEST_F(ProgressTest, ARestoredPlayerFacesWhereItFacedAndSavesThatBack) {
  enterLevelC();
  auto& look = component<滑动>("角色/空/摄像机");
  look.玩家旋转.y = look.旋转位置.y = 90;  // as if dragged round
  saveHere();
  EXPECT_NEAR(savedYaw(), 90, 1e-3);
  die();
  // The fresh save point saves in the first frame after the restore.
  ASSERT_EQ(saveCount(), 2u);
  step(5);
  EXPECT_NEAR(player().eulerAngles().y, 90, 1e-3);
  EXPECT_NEAR(savedYaw(), 90, 1e-3);
}

TEST_F(ProgressTest, TheArcadePrizeAndTheReleasedCanOutliveADeath) {
  enterLevelC();
  saveHere();
  // The mini-game is won and hands back to a level, which grants the coin.
  preferences().setString("小游戏", "赢了");
  open(k关卡B);
  step();
  ASSERT_EQ(held(), std::vector<int>{射线检测::kArcadeCoin});

  // Dead before any save: the saved backpack comes back, and the coin with it.
  die();
  ASSERT_EQ(active(), k关卡C);
  EXPECT_EQ(held(), std::vector<int>{射线检测::kArcadeCoin});
  // The restored player stood at the save point, which saved the coin.
  EXPECT_EQ(saves->loadInts(saveFile::kBackpackIds), std::vector<int>{射线检测::kArcadeCoin});
  EXPECT_EQ(preferences().getString("小游戏", ""), "没有");

  component<售卖机>("售卖机").点击投币按钮();
  EXPECT_TRUE(anyObject("油桶")->activeSelf());
  EXPECT_TRUE(held().empty());
  component<区域保存>("存档点").保存是否触发 = false;  // as on a later visit
  step();
  ASSERT_EQ(saveCount(), 3u);

  die();
  EXPECT_TRUE(anyObject("油桶")->activeSelf()) << "the released can is still there";
  EXPECT_TRUE(held().empty()) << "the coin was spent and saved; it is not granted again";
}

TEST_F(ProgressTest, ASavePointSaysItSaved) {
  enterLevelC();
  auto clip = std::make_unique<qv::AudioClip>();
  clip->name = "存档";
  clip->setSamples(std::vector<float>(800, 0.1f), 8000);
  component<区域保存>("存档点").保存音效 =
      &static_cast<qv::AudioClip&>(run->assets().add(std::move(clip)));
  saveHere();
  EXPECT_EQ(run->trace().events("hint").size(), 1u);
  EXPECT_NE(run->trace().events("hint")[0].find(R"("text":"已保存")"), std::string::npos);
  std::vector<std::string> sounds = run->trace().events("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NE(sounds[0].find(R"("clip":"存档","object":"存档点")"), std::string::npos);
}

// Written by the save point as it was before the ladder count was kept:
// 关卡A, the player 4 m along z facing +x, two backpack entries, three
// presence flags and two doors, the first swung by 70 degrees.
TEST_F(ProgressTest, ASaveInTodaysFormatStillLoads) {
  std::filesystem::path file = saves->filePath();
  run.reset();
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::copy_file(
      std::filesystem::path(QV_SOURCE_DIR) / "tests/fixtures/flow/saves/today.qvsave", file);
  startRun();
  EXPECT_EQ(flag->是否有存档, 1);
  open(k关卡A);
  step();
  EXPECT_NEAR(player().position().z, 4, 1e-5);
  EXPECT_NEAR(player().eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(backpack().id, (std::vector<int>{1, 3}));
  EXPECT_EQ(backpack().数量, (std::vector<int>{2, 1}));
  EXPECT_EQ(backpack().可拾取物品存在判定, (std::vector<bool>{true, false, true}));
  EXPECT_NEAR(object("门1").transform().eulerAngles().y, 70, 1e-3);
  EXPECT_FALSE(saves->loadInt(saveFile::kLadderCount));
}

}  // namespace
}  // namespace flowtest
