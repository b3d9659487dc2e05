#include <charconv>
#include <cmath>
#include <functional>
#include <set>

#include "common/keys.h"
#include "platform/core/content_files.h"
#include "platform/input/input_system.h"
#include "platform/scene/content_library.h"
#include "platform/scene/lint_checks.h"
#include "platform/scene/source_lines.h"
#include "platform/storage/preferences.h"
#include "platform/ui/slider.h"
#include "platform/ui/strings.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "settings/exit_game.h"
#include "settings/frame_rate_display.h"
#include "settings/quit_game.h"
#include "settings/settings_lint.h"
#include "settings/settings_panel.h"
#include "settings/settings_tab.h"
#include "settings_fixture.h"

namespace settings::test {
namespace {

class SettingsPanelTest : public SettingsTest {
 protected:
  // The open panel with its slider (0 to 1), over a hidden HUD "画布".
  设置脚本& panel() {
    // The HUD starts hidden so that a test can tell whether closing the panel brought it back.
    hud = &object("画布");
    hud->setActive(false);
    qv::GameObject& o = object("设置画布");
    auto& s = o.addComponent<设置脚本>();
    s.灵敏度 = &object("灵敏度", &o).addComponent<qv::Slider>();
    s.玩家画布 = hud;
    return s;
  }

  qv::GameObject* hud = nullptr;
};

TEST_F(SettingsPanelTest, SensitivityIsStoredAppliedAtOnceAndReadByTheNextRun) {
  滑动& look = player();
  设置脚本& s = panel();
  step();
  // Nothing is stored yet, so 0.1 is what the panel puts on the slider when it starts.
  EXPECT_FLOAT_EQ(s.灵敏度->value(), 0.1f);
  s.灵敏度->setValue(0.3f);
  s.设置灵敏度();
  EXPECT_FLOAT_EQ(look._lingmd, 0.3f);

  // The player and panel are built anew here, so 0.3 can reach them only through what was stored.
  restart();
  滑动& nextLook = player();
  设置脚本& next = panel();
  step();
  EXPECT_FLOAT_EQ(next.灵敏度->value(), 0.3f);
  EXPECT_FLOAT_EQ(nextLook._lingmd, 0.3f);
}

TEST_F(SettingsPanelTest, SensitivityWithoutAPlayerIsStillStored) {
  设置脚本& s = panel();
  step();
  s.灵敏度->setValue(0.7f);
  s.设置灵敏度();
  EXPECT_FLOAT_EQ(prefs->getFloat("灵敏度", 0), 0.7f);
}

TEST_F(SettingsPanelTest, ClosingLeavesTimeRunningLookOnAndTheHudBack) {
  for (bool withPlayer : {true, false}) {
    SCOPED_TRACE(withPlayer);
    滑动* look = withPlayer ? &player() : nullptr;
    设置脚本& s = panel();
    step();
    if (look)
      look->是否滑动 = false;
    run->time().timeScale = 0;  // a document was open
    s.关闭自己();
    EXPECT_EQ(run->time().timeScale, 1);
    if (look) {
      EXPECT_TRUE(look->是否滑动);
    }
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(s.gameObject().activeSelf());
    // Both passes share one scene. The whole player tree goes, from its root, so that the second
    // pass really has no player, and the old HUD and panel go so that their names are not found
    // twice.
    if (look)
      run->destroyImmediate(look->gameObject().transform().root().gameObject());
    run->destroyImmediate(*hud);
    run->destroyImmediate(s.gameObject());
  }
}

TEST_F(SettingsPanelTest, TheReadoutToggleFlipsTheFirstChildOfOtherLayers) {
  设置脚本& s = panel();
  s.帧数设置();  // no "其他图层" yet: nothing happens
  qv::GameObject& layers = object("其他图层");
  s.帧数设置();  // no child yet
  qv::GameObject& readout = object("帧数", &layers);
  // The second child starts hidden and must stay so: the toggle touches the first child and does
  // not flip its siblings.
  object("别的", &layers).setActive(false);
  s.帧数设置();
  EXPECT_FALSE(readout.activeSelf());
  s.帧数设置();
  EXPECT_TRUE(readout.activeSelf());
  EXPECT_FALSE(layers.transform().child(1)->gameObject().activeSelf());
}

TEST_F(SettingsPanelTest, AFrameRateCapLastsAcrossScenesButNotIntoTheNextRun) {
  struct Case {
    void (设置脚本::*action)();
    int framesPerSecond;
  };
  for (Case c : {Case{&设置脚本::设置低帧率, 25}, Case{&设置脚本::设置中帧率, 60},
                 Case{&设置脚本::设置高帧率, 90}, Case{&设置脚本::设置极限帧率, 120}}) {
    SCOPED_TRACE(c.framesPerSecond);
    (panel().*c.action)();
    EXPECT_EQ(run->time().targetFrameRate, c.framesPerSecond);
    // The scene change takes the panel away, so the cap has to live in the run's clock and not in
    // the panel.
    scenes->loadScene(k菜单);
    step();
    ASSERT_EQ(scenes->activeSceneIndex(), k菜单);
    EXPECT_EQ(run->time().targetFrameRate, c.framesPerSecond);
    restart();
    EXPECT_EQ(run->time().targetFrameRate, -1);
  }
}

TEST_F(SettingsPanelTest, EveryQuitButtonQuitsThroughTheRunAndKeepsTheLastWrite) {
  struct Case {
    const char* what;
    void (*press)(qv::GameObject&);
  };
  const Case cases[] = {
      {"设置脚本.退出游戏", [](qv::GameObject& o) { o.getComponent<设置脚本>()->退出游戏(); }},
      {"ExitGame.OnClick", [](qv::GameObject& o) { o.addComponent<ExitGame>().OnClick(); }},
      {"退出游戏.退出游戏1", [](qv::GameObject& o) { o.addComponent<退出游戏>().退出游戏1(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    设置脚本& s = panel();
    step();
    s.灵敏度->setValue(0.5f);
    s.设置灵敏度();
    // The panel's own method and two separate button components must all end in a quit request on
    // the run.
    c.press(s.gameObject());
    EXPECT_TRUE(run->quitRequested());
    step();
    restart();
    EXPECT_FLOAT_EQ(prefs->getFloat("灵敏度", 0), 0.5f);
    // Puts back another value, so the next case cannot pass on the 0.5 left by this one.
    prefs->setFloat("灵敏度", 0.1f);
  }
}

class FrameRateDisplayTest : public SettingsTest {
 protected:
  帧数显示& readout() {
    auto& d = object("帧数").addComponent<帧数显示>();
    d.FPS_Text = &d.gameObject().addComponent<qv::Text>();
    return d;
  }
};

TEST_F(FrameRateDisplayTest, ShowsTheAverageOnceASecondOfRealTimeInWholeFrames) {
  帧数显示& d = readout();
  run->time().timeScale = 0;  // paused: the readout still counts
  step();                     // start
  step(59);
  EXPECT_EQ(d.FPS_Text->text, "");
  step();
  ASSERT_FALSE(d.FPS_Text->text.empty());
  int shown = 0;
  const std::string& text = d.FPS_Text->text;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), shown);
  EXPECT_EQ(end, text.data() + text.size()) << text << ": digits only";
  EXPECT_EQ(shown, std::lround(d.m_FPS));
  EXPECT_NEAR(shown, 60, 1.5f);  // the first frame counts, as it does in the window
  EXPECT_EQ(d.m_FrameUpdate, 0);

  // Frames of a quarter second from a fresh start: the interval ends on a
  // frame, five counted (the first included).
  restart();
  帧数显示& next = readout();
  step(5, 0.25f);
  EXPECT_EQ(next.FPS_Text->text, "5");
}

// The game's own panel, in the title scene of the game's content, over a
// preferences file a player already has.
class StoredPanelTest : public ::testing::Test {
 protected:
  void startRun() {
    run = std::make_unique<qv::Run>(gametest::registry(),
                                    qv::RunOptions{.seed = 1, .echoLog = false});
    qv::installPhysics(*run);
    qv::installAudio(*run);
    qv::installInput(*run, 1280, 720);
    qv::installUi(*run);
    qv::ContentErrors errors;
    qv::installStrings(*run).load(kContent, errors);
    prefs = &qv::installStorage(*run, qv::UserFolders::inOne(data.path()),
                                {.fileOps = nullptr, .logFile = false})
                 .preferences;
    qv::ContentLibrary content;
    ASSERT_TRUE(content.open(kContent, errors));
    scenes = &qv::installSceneManager(*run, std::move(content));
    // The pause menu's type is the app's, outside the game's registry.
    scenes->loadShared(errors);
    for (const qv::ContentError& e : errors)
      EXPECT_NE(e.text().find("PauseMenu"), std::string::npos) << e.text();
    ASSERT_TRUE(scenes->loadSceneNow(0));
  }
  std::string storedFile() {
    prefs->flush();
    std::string text;
    EXPECT_TRUE(qv::readTextFile(prefs->filePath(), text));
    return text;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      run->frame(1.0f / 60);
  }

  static constexpr const char* kContent = QV_SOURCE_DIR "/content";
  gametest::DataFolder data{"panel"};
  std::unique_ptr<qv::Run> run;
  qv::Preferences* prefs = nullptr;
  qv::SceneManager* scenes = nullptr;
};

// Showing what is stored is no change: the sensitivity slider, the rows with
// sliders and buttons and the key rows all read, and only a player's change
// writes. A value out of range is shown as the nearest valid one and is
// still not written over.
TEST_F(StoredPanelTest, OpeningEveryPageAndClosingLeavesTheStoredFileByteIdentical) {
  struct Case {
    float stored, shown;
  };
  for (Case c : {Case{0.8f, 0.8f}, Case{0.015f, 0.015f}, Case{0.1f, 0.1f}, Case{5, 1},
                 Case{0.001f, 0.01f}}) {
    const float sensitivity = c.stored;
    SCOPED_TRACE(sensitivity);
    startRun();
    prefs->setFloat("灵敏度", sensitivity);
    prefs->setFloat("鼠标灵敏度", 0.35f);
    prefs->setFloat("摇杆大小", 1.2f);
    prefs->setInt("画质", 2);
    const std::string before = storedFile();

    qv::GameObject* panel = gametest::findInScene(*run, "设置画布");
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    step();
    auto* slider =
        gametest::findInScene(*run, "设置画布/视角/触屏灵敏度/灵敏度")->getComponent<qv::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), c.shown);
    EXPECT_FLOAT_EQ(slider->minValue, prefs::kTouchSensitivity.min);
    EXPECT_FLOAT_EQ(slider->maxValue, prefs::kTouchSensitivity.max);
    for (const char* tab : {"画面", "视角", "摇杆", "声音", "字幕", "按键", "语言", "视角"}) {
      gametest::findInScene(*run, std::string("设置画布/标签/") + tab)
          ->getComponent<设置标签>()
          ->打开();
      step();
    }
    panel->getComponent<设置脚本>()->关闭自己();
    step();
    panel->setActive(true);  // and once more
    step();
    panel->getComponent<设置脚本>()->关闭自己();
    step();
    EXPECT_EQ(storedFile(), before);
    EXPECT_FLOAT_EQ(prefs->getFloat("灵敏度", -1), sensitivity);

    // The player's own move of the slider is stored.
    panel->setActive(true);
    step();
    slider->setValue(0.3f);
    EXPECT_FLOAT_EQ(prefs->getFloat("灵敏度", -1), 0.3f);
    run.reset();
    std::filesystem::remove_all(data.path());
  }
}

// Keys and a controller reach every control a finger does: walking down a
// page from the top passes no slider, though the sliders sit to
// the side of the buttons' column.
TEST_F(StoredPanelTest, WalkingDownEachPageWithTheKeysReachesEverySlider) {
  startRun();
  if (qv::GameObject* calibration = gametest::findInScene(*run, "亮度校准"))
    calibration->setActive(false);
  qv::GameObject* panel = gametest::findInScene(*run, "设置画布");
  ASSERT_NE(panel, nullptr);
  panel->setActive(true);
  step();
  auto* input = run->system<qv::InputSystem>();
  auto* ui = run->system<qv::UiSystem>();
  for (const char* tab : {"画面", "视角", "摇杆", "声音", "字幕"}) {
    SCOPED_TRACE(tab);
    gametest::findInScene(*run, std::string("设置画布/标签/") + tab)
        ->getComponent<设置标签>()
        ->打开();
    step();
    std::set<const qv::GameObject*> reached;
    for (qv::MenuCommand walk : {qv::MenuCommand::Up, qv::MenuCommand::Down}) {
      for (int i = 0; i < 16; ++i) {
        input->pressBound({}, walk);
        step();
        if (walk == qv::MenuCommand::Down)
          reached.insert(ui->focus().focused());
      }
    }
    std::vector<const qv::GameObject*> sliders;
    std::function<void(const qv::GameObject&)> collect = [&](const qv::GameObject& o) {
      if (o.activeInHierarchy() && o.getComponent<qv::Slider>())
        sliders.push_back(&o);
      for (std::size_t c = 0; c < o.transform().childCount(); ++c)
        collect(o.transform().child(c)->gameObject());
    };
    collect(*gametest::findInScene(*run, std::string("设置画布/") + tab));
    ASSERT_FALSE(sliders.empty());
    for (const qv::GameObject* s : sliders)
      EXPECT_TRUE(reached.count(s))
          << s->name() << " of " << s->transform().parent()->gameObject().name();
  }
}

// A key row binds the keys of one action of input/bindings.json: one the
// table lacks, or none, is a fault at the row's line. A row prefab leaves
// the action to its instances, so only an instance that gives none is one.
TEST(SettingsLintTest, AKeyRowWhoseActionIsNotInTheKeyTableIsAFaultAtItsLine) {
  const std::filesystem::path dir = QV_SOURCE_DIR "/tests/fixtures/settings_lint";
  const std::vector<std::string> found = gametest::lintFaults(
      dir, [&](qv::LintChecks& checks) { addSettingsLintChecks(checks, dir); }, {"按键行"});
  EXPECT_EQ(found, (std::vector<std::string>{
                       "scenes/菜单.json:6: 按键/跳: 按键绑定项.动作: \"jump\" is no action of "
                       "input/bindings.json",
                       "scenes/菜单.json:7: 按键/空: 按键绑定项.动作: names no action of "
                       "input/bindings.json",
                       "scenes/菜单.json:10: 按键/没给: 按键绑定项.动作: names no action of "
                       "input/bindings.json",
                   }));
}

}  // namespace
}  // namespace settings::test
