#include <charconv>
#include <cmath>

#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "settings/exit_game.h"
#include "settings/frame_rate_display.h"
#include "settings/quit_game.h"
#include "settings/settings_panel.h"
#include "settings_fixture.h"

namespace settings::test {
namespace {

class SettingsPanelTest : public SettingsTest {
 protected:
  // The open panel with its slider (0 to 1), over a hidden HUD "画布".
  设置脚本& panel() {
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
  EXPECT_FLOAT_EQ(s.灵敏度->value(), 0.1f);
  s.灵敏度->setValue(0.3f);
  s.设置灵敏度();
  EXPECT_FLOAT_EQ(look._lingmd, 0.3f);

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
    c.press(s.gameObject());
    EXPECT_TRUE(run->quitRequested());
    step();
    restart();
    EXPECT_FLOAT_EQ(prefs->getFloat("灵敏度", 0), 0.5f);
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

}  // namespace
}  // namespace settings::test
