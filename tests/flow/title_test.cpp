/*
 * Drives the title scene through the methods its buttons call and checks which panels show, which
 * scene loads and what remains in the save, the flag and the preferences. A test opens the title,
 * sets the state it needs, calls a button method directly and then steps, because a scene change
 * is only seen after a frame. Flag, saves and preferences outlive a scene change, so the looping
 * tests set what they rely on again in each pass. A restart shows what reached the disk.
 */
#include "flow_fixture.h"

#include <fstream>

#include "flow/new_game_script.h"
#include "flow/scene_loading.h"
#include "platform/storage/preferences.h"
#include "platform/ui/text.h"

namespace flowtest {
namespace {

class TitleTest : public FlowTest {
 protected:
  新游戏脚本& title() { return component<新游戏脚本>("标题"); }
  // A path that finds nothing counts as not shown, so a mistyped path would satisfy EXPECT_FALSE.
  bool shown(const char* path) {
    qv::GameObject* o = anyObject(path);
    return o && o->activeSelf();
  }
};

TEST_F(TitleTest, ButtonsFollowTheFlagOnEveryFrame) {
  struct Case {
    int flag;
    bool authoredContinue;
    bool continueShown;
    bool newGameShown;
  } cases[] = {
      {0, true, false, true},
      {1, false, true, false},
      // Neither 0 nor 1: both stay as authored.
      {2, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    open(k标题);
    flag->是否有存档 = c.flag;
    // For flags 0 and 1 the button starts in the opposite of the expected state, so a title that
    // did nothing would fail; for 2 it starts shown and must stay so.
    anyObject("主画布/继续")->setActive(c.authoredContinue);
    step();
    EXPECT_EQ(shown("主画布/继续"), c.continueShown);
    EXPECT_EQ(shown("主画布/新游戏"), c.newGameShown);
    if (c.flag == 0) {
      // Showing the button again after the first frame catches a title that applies the flag only
      // once, on opening.
      anyObject("主画布/继续")->setActive(true);
      step();
      EXPECT_FALSE(shown("主画布/继续"));
    }
  }
}

TEST_F(TitleTest, PanelsOpenAndCancelBackToTheMainPanel) {
  open(k标题);
  // Stored only to prove at the end that opening and cancelling panels leaves the save alone.
  saves->saveInt(saveFile::kSceneIndex, k关卡A);
  title().有存档新游戏按钮();
  EXPECT_FALSE(shown("主画布"));
  EXPECT_TRUE(shown("覆盖"));
  title().取消覆盖();
  EXPECT_TRUE(shown("主画布"));
  EXPECT_FALSE(shown("覆盖"));
  title().新游戏按钮主();
  EXPECT_FALSE(shown("主画布"));
  EXPECT_TRUE(shown("教学"));
  title().取消教学关卡覆盖();
  EXPECT_TRUE(shown("主画布"));
  EXPECT_FALSE(shown("教学"));
  EXPECT_EQ(saves->loadInt(saveFile::kSceneIndex), k关卡A);
}

TEST_F(TitleTest, NewGameDeletesTheSaveAndKeepsThePreferences) {
  auto* prefs = run->system<qv::Preferences>();
  prefs->setInt("画质", 2);
  prefs->setFloat("灵敏度", 0.5f);
  prefs->setFloat("音量", 0.3f);
  prefs->setString("小游戏", "没有");
  saves->saveInt(saveFile::kSceneIndex, k关卡A);
  saves->saveInts(saveFile::kBackpackIds, {3});
  open(k标题);
  flag->是否有存档 = 1;
  title().新游戏按钮();
  EXPECT_EQ(flag->是否有存档, 0);
  // The save is already gone when the button returns, a step before the scene changes.
  EXPECT_FALSE(saves->loadInt(saveFile::kSceneIndex));
  step();
  EXPECT_EQ(active(), k加载);

  restart();
  // restart() replaces the run, so the preferences must be fetched again from the new one.
  prefs = run->system<qv::Preferences>();
  EXPECT_EQ(flag->是否有存档, 0);
  EXPECT_FALSE(saves->loadInts(saveFile::kBackpackIds));
  // Each fallback passed here differs from the stored value, so a lost key cannot pass as a kept
  // one.
  EXPECT_EQ(prefs->getInt("画质", 0), 2);
  EXPECT_EQ(prefs->getFloat("灵敏度", 0.1f), 0.5f);
  EXPECT_EQ(prefs->getFloat("音量", 1.0f), 0.3f);
  EXPECT_EQ(prefs->getString("小游戏", "没玩"), "没有");
}

TEST_F(TitleTest, ContinueAndTutorialLeaveSaveAndFlag) {
  struct Case {
    void (新游戏脚本::*action)();
    Scene loads;
  } cases[] = {{&新游戏脚本::继续游戏按钮, k加载}, {&新游戏脚本::进入教学, k关卡B}};
  for (const Case& c : cases) {
    open(k标题);
    flag->是否有存档 = 1;
    saves->saveInt(saveFile::kSceneIndex, k关卡A);
    (title().*c.action)();
    step();
    EXPECT_EQ(active(), c.loads);
    EXPECT_EQ(flag->是否有存档, 1);
    EXPECT_EQ(saves->loadInt(saveFile::kSceneIndex), k关卡A);
  }
}

// The title used to show a silent "no save" when the save was lost.
TEST_F(TitleTest, ADamagedOrLostSaveIsToldOnceOnTheTitle) {
  struct Case {
    bool backupToo;
    const char* says;
  } cases[] = {
      {false, "存档已损坏，已读取上一次的备份"},
      {true, "存档已损坏，无法读取"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // Two flushed saves, so that an older one exists as the backup when the newer file is damaged.
    for (int generation : {2, 3}) {
      saves->saveInt(saveFile::kSceneIndex, generation);
      saves->flush();
    }
    std::filesystem::path file = saves->filePath();
    std::ofstream(file, std::ios::trunc) << "{";
    if (c.backupToo)
      std::ofstream(file.string() + ".bak", std::ios::trunc) << "{";
    restart();
    open(k标题);
    step();
    qv::GameObject* notice = anyObject("存档提示");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(notice->getComponent<qv::Text>()->text, c.says);
    // Hidden by hand: a title that raised the notice on every frame would bring it back within the
    // three steps.
    notice->setActive(false);
    step(3);
    EXPECT_FALSE(notice->activeSelf()) << "told once";
    // The run ends before its data folder is removed; the next case then starts with no files.
    run.reset();
    std::filesystem::remove_all(dataDir);
    restart();
  }
}

TEST_F(TitleTest, NewGameWithoutAFlagStillLoads) {
  open(k标题);
  title().存档判定数值 = nullptr;
  title().新游戏按钮();
  step();
  EXPECT_EQ(active(), k加载);
}

// Continue says where the save is; a save whose level is gone says so, and
// the loading scene it leads to comes back here with the fault shown.
TEST_F(TitleTest, ContinueNamesTheSavedLevelAndAFaultBringsThePlayerBack) {
  scenes->setFallbackScene(k标题);
  flag->是否有存档 = 1;
  saves->saveInt(saveFile::kSceneIndex, k关卡C);
  open(k标题);
  step();
  EXPECT_EQ(anyObject("主画布/继续/位置")->getComponent<qv::Text>()->text, "关卡C");
  EXPECT_FALSE(shown("主画布/故障"));

  saves->saveInt(saveFile::kSceneIndex, 99);
  open(k标题);
  step();
  EXPECT_NE(anyObject("主画布/继续/位置")->getComponent<qv::Text>()->text.find("99"),
            std::string::npos);
  title().继续游戏按钮();
  step();
  ASSERT_EQ(active(), k加载);
  auto& loader = run->createObject("加载").addComponent<场景加载>();
  loader.存档判定数值 = flag;
  // With no loading time to wait out, a single step is enough to try scene 99 and fall back.
  loader.加载时长 = 0;
  step();
  ASSERT_EQ(active(), k标题) << "not left on the loading screen";
  // The first step only lands on the title; this one lets it show the fault.
  step();
  EXPECT_TRUE(shown("主画布/故障"));
  EXPECT_NE(anyObject("主画布/故障")->getComponent<qv::Text>()->text.find("build index 99"),
            std::string::npos);
}

// How the last run ended: what took the player is told with the way back to
// the save; a finished game offers only a new game. Continue or a new game
// clears it.
TEST_F(TitleTest, TheLastEndingIsToldAndAFinishedGameOffersANewGame) {
  struct Case {
    const char* ending;
    bool saved;
    const char* line;  // empty: the line stays hidden
    bool continueShown;
  } cases[] = {
      {"", true, "", true},
      {"袭击者", true, "上一次，袭击者扑到了你的脸上。\n你可以从最后的存档继续。", true},
      {"袭击者", false, "上一次，袭击者扑到了你的脸上。", false},
      {"切皮者", true, "上一次，那个装成工人的东西碰到了你。\n你可以从最后的存档继续。", true},
      {"通关", true, "你走出去了。\n要再走一遍，就开始新游戏。", false},
  };
  auto* prefs = run->system<qv::Preferences>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ending) + (c.saved ? " saved" : ""));
    prefs->setString("上次结局", c.ending);
    flag->是否有存档 = c.saved ? 1 : 0;
    // Written even when the case is unsaved, so there the flag at 0 alone withholds the continue
    // button.
    saves->saveInt(saveFile::kSceneIndex, k关卡A);
    open(k标题);
    step();
    EXPECT_EQ(shown("主画布/结局"), c.line[0] != '\0');
    EXPECT_EQ(anyObject("主画布/结局")->getComponent<qv::Text>()->text, c.line);
    EXPECT_EQ(shown("主画布/继续"), c.continueShown);
    EXPECT_EQ(shown("主画布/新游戏"), !c.continueShown);
  }
  for (bool continues : {true, false}) {
    prefs->setString("上次结局", "袭击者");
    flag->是否有存档 = 1;
    open(k标题);
    step();
    continues ? title().继续游戏按钮() : title().新游戏按钮();
    step();
    EXPECT_EQ(prefs->getString("上次结局", "?"), "");
  }
}

}  // namespace
}  // namespace flowtest
