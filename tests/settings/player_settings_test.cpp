#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/keys.h"
#include "common/stores.h"
#include "common/threat.h"
#include "platform/audio/audio_system.h"
#include "platform/core/content_files.h"
#include "platform/core/json_value.h"
#include "platform/input/detail/input_bindings.h"
#include "platform/input/haptics.h"
#include "platform/input/input_system.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/slider.h"
#include "platform/ui/strings.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "player/camera_shake.h"
#include "player/first_person_movement.h"
#include "player/stamina.h"
#include "settings/captions.h"
#include "settings/key_binding_row.h"
#include "settings/quality_presets.h"
#include "settings/run_settings.h"
#include "settings/setting_catalog.h"
#include "settings/setting_item.h"
#include "settings/sound_caption.h"
#include "settings_fixture.h"

namespace {
constexpr int kBatteryCap = prefs::kBatteryFrameCap;
constexpr float kSwitchOn = -1;
}  // namespace

namespace settings::test {
namespace {

// The Chinese texts are themselves the keys, so this table maps each one to itself. A {} in a key
// stands for a varying part, such as a number.
constexpr const char* kChinese = R"({"name": "中文", "strings": {
  "设置": "设置", "急促的追逐声": "急促的追逐声", "还差{}个梯子碎片": "还差{}个梯子碎片",
  "开": "开", "关": "关"}})";
constexpr const char* kEnglish = R"({"name": "English", "strings": {
  "设置": "Settings", "急促的追逐声": "Something is chasing you",
  "还差{}个梯子碎片": "{} more ladder pieces needed", "开": "On", "关": "Off"}})";

// A level with touch look (its easing instant), a floating joystick, and
// the run-wide settings applied as the game applies them when it starts.
class PlayerSettingsTest : public SettingsTest {
 public:
  void SetUp() override {
    // The base creates the run and its storage, which boot() needs.
    SettingsTest::SetUp();
    boot();
  }

  void boot() {
    qv::installUi(*run);
    qv::ContentErrors errors;
    auto& tables = qv::installStrings(*run);
    tables.read("zh", kChinese, errors);
    tables.read("en", kEnglish, errors);
    ASSERT_TRUE(errors.empty());
    installCaptions(*run);
    qv::installHaptics(*run);
    applyRunSettings(*run);
    look = &player();
    look->速度 = 1000;
    look->玩家 = &run->find("角色")->transform();
    look->x旋转机 = &run->find("角色/空")->transform();
    look->gameObject().addComponent<qv::Camera>().fieldOfView = 65;
    look->gameObject().addComponent<Shake>();
    stick = &object("摇杆").addComponent<qv::Joystick>();
    step();
  }

  void restartGame() {
    // Storage stays in the same folder, while everything boot() installs dies with the old run and
    // has to be built again.
    restart();
    boot();
  }

  qv::InputSystem& input() { return *run->system<qv::InputSystem>(); }
  qv::Run& game() { return *run; }
  void frame() { step(); }

  // A settings row for `key`, with a slider when the value is a range.
  设置项& row(const char* key) {
    // The slider and the value text are children of the row. A flag's row gets a slider too, and
    // its test leaves it alone.
    qv::GameObject& o = object(std::string("设置项 ") + key);
    auto& item = o.addComponent<设置项>();
    item.设置 = key;
    item.滑条 = &object("滑条", &o).addComponent<qv::Slider>();
    item.数值 = &object("数值", &o).addComponent<qv::Text>();
    step();
    return item;
  }

  // The pitch a 50-pixel upward drag on the look half leaves.
  float pitchAfterUpwardDrag() {
    // Starts from level, so pitch left by an earlier drag does not count.
    look->xo = 0;
    // The look half depends on the layout: x is 750 when the right half looks and 250 when the
    // left-handed layout has swapped them.
    float x = input().inLookHalf({750, 250}) ? 750 : 250;
    input().scriptTouch(1, qv::TouchAction::Down, x, 250);
    step();
    input().scriptTouch(1, qv::TouchAction::Move, x, 300);
    step();
    input().scriptTouch(1, qv::TouchAction::Up, x, 300);
    // The second frame clears the lifted finger from the touch list before the next gesture.
    step(2);
    return look->xo;
  }

  // Whether a finger on the left half becomes the look finger.
  float leftFingerLooks() {
    // Forgets any earlier look touch, so the answer depends on this finger alone.
    look->是否触摸 = false;
    look->禁用触摸点.clear();
    input().scriptTouch(2, qv::TouchAction::Down, 100, 250);
    step();
    bool looking = look->是否触摸;
    input().scriptTouch(2, qv::TouchAction::Up, 100, 250);
    step(2);
    // A number and not a bool, so that it can serve as an effect in the table of settings.
    return looking ? 1 : 0;
  }

  // 1 while a hostile's shake moves the camera in its first ten frames.
  float shakeMoves() {
    Shake* shake = look->gameObject().getComponent<Shake>();
    shake->攻击 = true;
    shake->cameraShake = 5;
    float furthest = 0;
    for (int i = 0; i < 10; ++i) {
      step();
      const qv::Vec3 p = look->transform().localPosition();
      furthest = std::max({furthest, std::abs(p.x), std::abs(p.y)});
    }
    shake->攻击 = false;
    step();
    return furthest > 0 ? 1 : 0;
  }

  // The share of the run animation's bob on the pivot that reaches the camera.
  float bobShare() {
    qv::Transform& pivot = run->find("角色/空")->transform();
    pivot.setLocalPosition({0.03f, 0.06f, 0});
    step();
    const float share = look->transform().position().y / 0.06f;
    pivot.setLocalPosition({});
    step();
    return share;
  }

  // "画布/跑步" with a full meter, its click bound as the HUD binds it.
  跑步脚本& runButton() {
    if (qv::GameObject* o = run->find("画布/跑步"))
      return *o->getComponent<跑步脚本>();
    qv::GameObject& button = object("跑步", &object("画布"));
    button.addComponent<qv::UiImage>();
    auto& stamina = button.addComponent<跑步脚本>();
    auto& meter = object("体力", &button).addComponent<qv::Slider>();
    meter.maxValue = 100;
    meter.setValue(100);
    stamina.跑步值 = &meter;
    button.addComponent<qv::Button>().addBinding(button, "跑步脚本", "判断跑步");
    step();
    return stamina;
  }

  // 1 when the player still runs after letting go of the run button: held
  // by a bound key (down and its click, then up) and by a finger (down, up,
  // then the click of a lift over it). Running while held, either way.
  float runningAfterLettingGo() {
    跑步脚本& stamina = runButton();
    const std::vector<std::string> bound = {"画布/跑步"};
    input().pressBound(bound);
    step();
    EXPECT_TRUE(stamina.跑步状态) << "while the key is held";
    input().releaseBound(bound);
    step();
    const bool byKey = stamina.跑步状态;
    stamina.跑步状态 = false;
    qv::PointerEvent finger;
    stamina.onPointerDown(finger);
    const bool pressed = stamina.跑步状态;
    stamina.onPointerUp(finger);
    stamina.getComponent<qv::Button>()->click();
    EXPECT_TRUE(pressed || stamina.跑步状态) << "a finger never ran";
    EXPECT_EQ(stamina.跑步状态, byKey) << "a finger and a key differ";
    stamina.跑步状态 = false;
    return byKey ? 1 : 0;
  }

  // The strength of the last pulse felt, 0 with none since the last call.
  float lastPulse(const char* kind) {
    std::vector<std::string> pulses = run->trace().events("haptic");
    float strength = 0;
    for (std::size_t i = pulsesSeen_; i < pulses.size(); ++i) {
      const std::string& p = pulses[i];
      if (p.find(std::string("\"kind\":\"") + kind + "\"") == std::string::npos)
        continue;
      const std::size_t at = p.find("\"strength\":");
      strength = std::stof(p.substr(at + 11));
    }
    pulsesSeen_ = pulses.size();
    return strength;
  }

  滑动* look = nullptr;
  qv::Joystick* stick = nullptr;
  std::size_t pulsesSeen_ = 0;
};

TEST_F(PlayerSettingsTest, EachSettingIsStoredAppliedAtOnceAndKeptAcrossRuns) {
  struct Case {
    const char* key;
    float value;  // for a slider; kSwitchOn for a flag
    float before, after;
    std::function<float(PlayerSettingsTest&)> effect;
  };
  // In this order: each setting stays as the case before it left it.
  const Case cases[] = {
      {"反转竖直视角", kSwitchOn, -5, 5,
       [](PlayerSettingsTest& t) { return t.pitchAfterUpwardDrag(); }},
      {"摇杆大小", 2, 0.5f, 0.25f,
       [](PlayerSettingsTest& t) {
         t.frame();  // the stick follows the layout on its next frame
         qv::PointerEvent press;
         press.position = press.pressPosition = {100, 100};
         t.stick->onPointerDown(press);
         t.stick->drag({150, 100});
         float x = t.stick->horizontal();
         t.stick->onPointerUp(press);
         return x;
       }},
      {"摇杆死区", 0.5f, 0.3f, 0,
       [](PlayerSettingsTest& t) {
         t.input().scriptJoystick(0.3f, 0);
         return t.stick->horizontal();
       }},
      {"audio.volume.master", 0.25f, 1, 0.25f,
       [](PlayerSettingsTest& t) { return t.game().system<qv::AudioSystem>()->volumes().master; }},
      {"左手布局", kSwitchOn, 0, 1, [](PlayerSettingsTest& t) { return t.leftFingerLooks(); }},
      // 90 degrees across at 16:9 is 58.7 up and down; until then the authored 65
      {"视野", 90, 65, 58.7155f,
       [](PlayerSettingsTest& t) {
         return t.look->gameObject().getComponent<qv::Camera>()->fieldOfView;
       }},
      // The same factor on the run's head-bob; by default all of it
      {"镜头晃动", 0.5f, 1, 0.5f, [](PlayerSettingsTest& t) { return t.bobShare(); }},
      {"镜头晃动", 0, 1, 0, [](PlayerSettingsTest& t) { return t.shakeMoves(); }},
      // Held: running lasts while a key or a finger holds the button; a tap by default
      {"跑步方式", kSwitchOn, 1, 0,
       [](PlayerSettingsTest& t) { return t.runningAfterLettingGo(); }},
      // An attack's pulse is 0.8 at full intensity; none by default
      {"震动强度", 0.5f, 0, 0.4f,
       [](PlayerSettingsTest& t) {
         t.lastPulse("attack");
         t.shakeMoves();
         return t.lastPulse("attack");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_NEAR(c.effect(*this), c.before, 1e-4f);
    设置项& item = row(c.key);
    if (c.value == kSwitchOn) {
      item.切换();
      EXPECT_EQ(prefs->getInt(c.key, -1), 1);
      EXPECT_EQ(item.数值->text, "开");
    } else {
      item.滑条->setValue(c.value);
      item.取滑条值();
      EXPECT_FLOAT_EQ(prefs->getFloat(c.key, -1), c.value);
    }
    EXPECT_NEAR(c.effect(*this), c.after, 1e-4f);

    restartGame();
    EXPECT_NEAR(c.effect(*this), c.after, 1e-4f);
  }
}

// What the player feels, by what happens: a hostile closing in and its
// catch, an attack's shake; nothing at all at intensity 0.
TEST_F(PlayerSettingsTest, EachDangerIsFeltAtItsStrengthTimesTheIntensity) {
  struct Case {
    const char* kind;
    std::function<void(PlayerSettingsTest&)> happen;
    float felt;  // at intensity 1
  };
  const Case cases[] = {
      {"close call", [](PlayerSettingsTest& t) { common::noteThreat(*t.look, "怪", "chase"); },
       0.6f},
      {"catch", [](PlayerSettingsTest& t) { common::noteThreat(*t.look, "怪", "catch"); }, 1},
      {"attack", [](PlayerSettingsTest& t) { t.shakeMoves(); }, 0.8f},
  };
  for (float intensity : {0.0f, 1.0f, 0.25f}) {
    prefs->setFloat("震动强度", intensity);
    applyRunSettings(*run);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(intensity));
      lastPulse(c.kind);
      c.happen(*this);
      EXPECT_NEAR(lastPulse(c.kind), c.felt * intensity, 1e-4f);
    }
  }
}

// Headphone spatialisation and the speaker layout: on and the device's own
// until the player picks, applied to the sound at once, kept for next time.
TEST_F(PlayerSettingsTest, TheSoundOutputRowsStepStoreAndApplyAtOnce) {
  auto output = [&] { return game().system<qv::AudioSystem>()->output(); };
  设置项& hrtf = row("audio.hrtf");
  设置项& speakers = row("audio.outputMode");
  EXPECT_TRUE(output().hrtf);
  EXPECT_EQ(output().mode, qv::OutputMode::Auto);
  EXPECT_EQ(hrtf.数值->text, "开");
  EXPECT_EQ(speakers.数值->text, "自动");

  hrtf.切换();
  EXPECT_EQ(prefs->getInt("audio.hrtf", -1), 0);
  EXPECT_FALSE(output().hrtf);
  EXPECT_EQ(hrtf.数值->text, "关");
  speakers.切换();
  EXPECT_EQ(prefs->getString("audio.outputMode", ""), "stereo");
  EXPECT_EQ(output().mode, qv::OutputMode::Stereo);
  EXPECT_EQ(speakers.数值->text, "立体声");
  for (const char* shown : {"单声道", "四声道", "5.1", "7.1", "自动", "立体声"}) {
    speakers.切换();
    EXPECT_EQ(speakers.数值->text, shown);
  }

  restartGame();
  EXPECT_FALSE(output().hrtf);
  EXPECT_EQ(output().mode, qv::OutputMode::Stereo);
}

// Any deflection walks at full speed past the stick's dead zone: the one its
// content authors, until the player stores their own.
TEST_F(PlayerSettingsTest, ATinyDeflectionWalksUnderTheAuthoredDeadZoneUntilThePlayerStoresOne) {
  struct Case {
    float authored;
    std::optional<float> stored;
    bool walks;
  };
  const Case cases[] = {
      {0, std::nullopt, true},      // the level authors none: 0.05 walks
      {0.1f, std::nullopt, false},  // the level's own 0.1 holds 0.05 back
      {0.1f, 0.02f, true},          // the player's smaller one replaces it
      {0, 0.1f, false},             // and a larger one where the level has none
      {0, 0, true},                 // a stored 0 is the player's too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.authored) + " / " +
                 (c.stored ? std::to_string(*c.stored) : "none"));
    run.reset();
    std::filesystem::remove_all(data.path());
    restartGame();
    if (c.stored) {
      prefs->setFloat("摇杆死区", *c.stored);
      restartGame();
    }
    qv::GameObject& canvas = object("画布");
    auto& joystick = object("摇杆", &canvas).addComponent<qv::Joystick>();
    joystick.deadZone = c.authored;
    qv::GameObject& body = *run->find("角色");
    object("脚下", &body).transform().setLocalPosition({0, -1, 0});
    body.addComponent<qv::CharacterController>();
    auto& walker = body.addComponent<移动>();
    walker.一般速度 = 3;
    input().scriptJoystick(0.05f, 0);
    step(30);
    EXPECT_EQ(joystick.horizontal() != 0, c.walks);
    EXPECT_EQ(body.transform().position().x > 1, c.walks) << body.transform().position().x;
  }
}

TEST_F(PlayerSettingsTest, TheLeftHandedLayoutMirrorsTheStickOntoTheRightHalf) {
  EXPECT_TRUE(stick->covers({100, 250}, input().screenSize()));
  row("左手布局").切换();
  // The stick takes over a changed layout on its next frame.
  step();
  EXPECT_FALSE(stick->covers({100, 250}, input().screenSize()));
  EXPECT_TRUE(stick->covers({900, 250}, input().screenSize()));
  // 250 is the middle of the left half, where the look finger now lands.
  EXPECT_FLOAT_EQ(input().lookLanding().x, 250);
}

class CaptionsTest : public PlayerSettingsTest {
 protected:
  // A captioned chase sound at `at`, heard by a listener at the origin
  // facing +z.
  qv::AudioSource& chase(qv::Vec3 at) {
    auto caption = std::make_unique<音效字幕>();
    caption->name = "追逐";
    caption->字幕 = "急促的追逐声";
    // The caption and the clip are linked only by sharing a name. Later calls in the same run find
    // the caption already there, and the spare one is simply freed.
    if (!run->assets().find<音效字幕>("追逐"))
      run->assets().add(std::move(caption));
    qv::GameObject& monster = object("怪物");
    monster.transform().setPosition(at);
    auto& source = monster.addComponent<qv::AudioSource>();
    source.setClip(&clip("追逐"));
    return source;
  }

  Captions& captions() { return *run->system<Captions>(); }
};

TEST_F(CaptionsTest, ACaptionedSoundWithinHearingShowsItsLineWithItsDirection) {
  // Written straight to storage: captions need neither applyRunSettings nor a restart to notice
  // it.
  prefs->setInt("字幕", 1);
  struct Case {
    qv::Vec3 at;
    const char* shown;
  };
  // The listener faces +z, so -x is left and -z is behind. The second source is 5 to the right and
  // only 1 ahead, and gets the right arrow.
  const Case cases[] = {
      {{-5, 0, 0}, "← 急促的追逐声"},
      {{5, 0, 1}, "→ 急促的追逐声"},
      {{0, 0, -5}, "↓ 急促的追逐声"},
      {{0, 0, 5}, "↑ 急促的追逐声"},
      {{0, 0, 400}, ""},  // beyond the source's reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    qv::AudioSource& source = chase(c.at);
    step();
    // The direction comes from where the source is when it plays, so it is placed and given a
    // frame first.
    source.play();
    step();
    EXPECT_EQ(captions().shownText(), c.shown);
    if (*c.shown) {
      qv::GameObject* line = run->find("字幕层/文字");
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->getComponent<qv::Text>()->shown(), c.shown);
    }
    // With the source gone, the line must still run out by itself, and the next case starts with a
    // single sound.
    run->destroyImmediate(source.gameObject());
    // The caption's whole time at 60 frames a second, plus two frames to absorb rounding.
    step(int(Captions::kSeconds * 60) + 2);
    EXPECT_EQ(captions().shownText(), "");
  }
}

// The captions' size and box are set from their rows, shown at once and
// again after a restart; by default the line is as it always was.
TEST_F(CaptionsTest, TheCaptionsSizeAndBoxComeFromTheirRowsAndLast) {
  prefs->setInt("字幕", 1);
  struct Shown {
    float fontSize;
    bool box;
  };
  auto shown = [&] {
    qv::AudioSource& source = chase({-5, 0, 0});
    step();
    source.play();
    step();
    qv::GameObject* line = run->find("字幕层/文字");
    qv::GameObject* box = run->find("字幕层/底");
    const Shown s{line ? line->getComponent<qv::Text>()->fontSize : 0,
                  box && box->activeInHierarchy()};
    run->destroyImmediate(source.gameObject());
    step(int(Captions::kSeconds * 60) + 2);
    return s;
  };
  Shown before = shown();
  EXPECT_EQ(before.fontSize, 38);
  EXPECT_FALSE(before.box);

  设置项& size = row("字幕大小");
  size.滑条->setValue(1.5f);
  size.取滑条值();
  row("字幕背景").切换();
  EXPECT_FLOAT_EQ(prefs->getFloat("字幕大小", -1), 1.5f);
  EXPECT_EQ(prefs->getInt("字幕背景", -1), 1);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run ? "after a restart" : "at once");
    Shown after = shown();
    EXPECT_FLOAT_EQ(after.fontSize, 57);
    EXPECT_TRUE(after.box);
    restartGame();
  }
}

TEST_F(CaptionsTest, CaptionsOffOrAnUncaptionedClipShowNothing) {
  qv::AudioSource& source = chase({-5, 0, 0});
  step();
  source.play();
  step();
  // Captions are off by default, so even a captioned sound in range shows nothing.
  EXPECT_EQ(captions().shownText(), "");

  // Now captions are on, so only the clip's missing caption can explain the empty result.
  prefs->setInt("字幕", 1);
  source.setClip(&clip("脚步"));
  source.play();
  step();
  EXPECT_EQ(captions().shownText(), "");
}

TEST_F(PlayerSettingsTest, ALanguageSwitchChangesShownTextsAtOnceAndAfterARestart) {
  auto& title = object("标题").addComponent<qv::Text>();
  title.text = "设置";
  auto& hint = object("提示").addComponent<qv::Text>();
  hint.text = "还差3个梯子碎片";
  EXPECT_EQ(title.shown(), "设置");

  // The row steps from Chinese to English and stores the language code, not the displayed name.
  row("语言").切换();
  EXPECT_EQ(prefs->getString("语言", ""), "en");
  EXPECT_EQ(title.shown(), "Settings");
  // The text has no entry of its own: it matches the key with {} in place of the 3, and the 3 is
  // carried into the translation.
  EXPECT_EQ(hint.shown(), "3 more ladder pieces needed");
  // Here the key and its value are given separately, so no matching against a finished text is
  // needed.
  hint.set("还差{}个梯子碎片", "2");
  EXPECT_EQ(hint.shown(), "2 more ladder pieces needed");

  restartGame();
  auto& again = object("标题").addComponent<qv::Text>();
  again.text = "设置";
  auto& missing = object("新文字").addComponent<qv::Text>();
  missing.text = "没有译文";
  EXPECT_EQ(again.shown(), "Settings");
  // A text without a translation is shown as written.
  EXPECT_EQ(missing.shown(), "没有译文");
}

TEST_F(PlayerSettingsTest, StoredValuesOutOfRangeOrCorruptReadAsTheNearestValidOnceReported) {
  struct Case {
    const char* key;
    std::function<void(qv::Preferences&)> store;
    std::function<float(PlayerSettingsTest&)> used;
    float expected;
  };
  auto deadZone = [](PlayerSettingsTest& t) { return t.input().layout().stickDeadZone; };
  auto textScale = [](PlayerSettingsTest& t) { return t.game().system<qv::UiSystem>()->textScale; };
  // What every walker's steps play at.
  auto footsteps = [](PlayerSettingsTest& t) {
    return common::preference(t.game(), prefs::kFootstepVolume);
  };
  auto quality = [](PlayerSettingsTest& t) {
    return readSetting(t.game(), *findSetting(prefs::kQuality.name));
  };
  const Case cases[] = {
      {"摇杆死区", [](qv::Preferences& p) { p.setFloat("摇杆死区", 5); }, deadZone, 0.9f},
      {"摇杆死区", [](qv::Preferences& p) { p.setFloat("摇杆死区", -1); }, deadZone, 0},
      // Not a number: no dead zone of the player's, each stick keeps its own.
      {"摇杆死区", [](qv::Preferences& p) { p.setString("摇杆死区", "宽"); }, deadZone, -1},
      {"帧率上限", [](qv::Preferences& p) { p.setInt("帧率上限", 70); },
       [](PlayerSettingsTest& t) { return float(t.game().time().targetFrameRate); }, 60},
      {"语言", [](qv::Preferences& p) { p.setString("语言", "xx"); },
       [](PlayerSettingsTest& t) {
         return float(t.game().system<qv::StringTables>()->language() == "zh");
       },
       1},
      {"文字大小", [](qv::Preferences& p) { p.setFloat("文字大小", 40); }, textScale, 1.5f},
      {"音量", [](qv::Preferences& p) { p.setFloat("音量", std::nanf("")); }, footsteps, 1},
      {"音量", [](qv::Preferences& p) { p.setFloat("音量", -0.5f); }, footsteps, 0},
      {"画质", [](qv::Preferences& p) { p.setInt("画质", 7); }, quality, 1},
      {"画质", [](qv::Preferences& p) { p.setInt("画质", -3); }, quality, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    c.store(*prefs);
    restartGame();
    EXPECT_FLOAT_EQ(c.used(*this), c.expected);
    applyRunSettings(*run);
    int reports = 0;
    for (const std::string& line : run->log().lines())
      reports += line.find(std::string("\"") + c.key + "\"") != std::string::npos;
    EXPECT_EQ(reports, 1);
  }
}

TEST_F(PlayerSettingsTest, TheBatterySaverCapsTheFrameRateBelowTheStoredCap) {
  设置项& cap = row("帧率上限");
  EXPECT_EQ(run->time().targetFrameRate, -1);
  cap.切换();  // 0 -> 25
  cap.切换();  // -> 60
  EXPECT_EQ(run->time().targetFrameRate, 60);
  EXPECT_EQ(cap.数值->text, "60");
  row("省电模式").切换();
  EXPECT_EQ(run->time().targetFrameRate, kBatteryCap);
  restartGame();
  EXPECT_EQ(run->time().targetFrameRate, kBatteryCap);
  EXPECT_EQ(settings::renderQuality(*run).maxLights, settings::kBatterySaverRendering.maxLights);
}

}  // namespace
}  // namespace settings::test

namespace settings::test {
namespace {

// Over the fixture's input/bindings.json: E interacts, Q drinks, a interacts.
class KeyBindingTest : public PlayerSettingsTest {
 public:
  qv::GameObject* page = nullptr;
  qv::Text* note = nullptr;

  // The rows share a page, with its note line, as on the keys page.
  按键绑定项& row(const char* action) {
    if (!page) {
      page = &object("按键页");
      note = &object(按键绑定项::kNoteName, page).addComponent<qv::Text>();
    }
    qv::GameObject& o = object(std::string("绑定 ") + action, page);
    auto& r = o.addComponent<按键绑定项>();
    r.动作 = action;
    r.按键 = &object("按键", &o).addComponent<qv::Text>();
    r.手柄 = &object("手柄", &o).addComponent<qv::Text>();
    step();
    return r;
  }

  // The table the window binds: the defaults, then the player's.
  qv::InputBindings bound() {
    qv::InputBindings b;
    std::vector<std::string> faults;
    std::string defaults;
    EXPECT_TRUE(qv::readTextFile(
        std::filesystem::path(QV_SOURCE_DIR) / "tests/fixtures/settings/input/bindings.json",
        defaults));
    std::string own = prefs->getString("按键绑定", "");
    // The order matters: the player's table is read second, over the defaults. With nothing
    // stored, an empty object takes its place, because an empty text is not valid JSON.
    for (const std::string& text : {defaults, own.empty() ? std::string("{}") : own}) {
      qv::JsonValue table;
      qv::JsonParseError error;
      EXPECT_TRUE(qv::parseJson(text, table, error)) << text;
      b.read(table, "table", faults);
    }
    // The message is built only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    return b;
  }
};

TEST_F(KeyBindingTest, APressedKeyBecomesTheActionsOnlyKeyAtOnceAndTheDefaultComesBack) {
  按键绑定项& interact = row("interact");
  interact.绑定按键();
  EXPECT_EQ(input().awaitedBinding(), qv::InputSystem::Capture::Key);
  EXPECT_EQ(interact.按键->text, "请按键…");
  // The press is handed in by name, and the row picks it up in the next frame.
  input().bindingPressed("G");
  step();
  EXPECT_TRUE(input().takeBindingsChanged());
  qv::InputBindings b = bound();
  ASSERT_NE(b.forKey(SDL_SCANCODE_G), nullptr);
  EXPECT_EQ(b.forKey(SDL_SCANCODE_G)->name, "interact");
  // The new key replaces the default instead of joining it, and other actions such as drinking on
  // Q keep theirs.
  EXPECT_EQ(b.forKey(SDL_SCANCODE_E), nullptr);
  EXPECT_EQ(b.forKey(SDL_SCANCODE_Q)->name, "drink");
  EXPECT_EQ(interact.按键->text, "G");

  // Escape gives up the wait and binds nothing.
  interact.绑定手柄();
  input().bindingPressed("Escape");
  step();
  EXPECT_EQ(bound().forButton(SDL_CONTROLLER_BUTTON_A)->name, "interact");

  interact.恢复默认();
  EXPECT_EQ(bound().forKey(SDL_SCANCODE_G), nullptr);
  EXPECT_EQ(bound().forKey(SDL_SCANCODE_E)->name, "interact");
  // Going back to the defaults stores empty tables for both devices, so reading them over the
  // defaults changes nothing.
  EXPECT_EQ(prefs->getString("按键绑定", ""), R"({"keys":{},"controller":{}})");
}

}  // namespace
}  // namespace settings::test

namespace settings::test {
namespace {

// A key another action holds is swapped: each row shows what the game binds,
// the note says so, Default gives each action its own keys back, and a
// restart reads the same table.
TEST_F(KeyBindingTest, ATakenKeyIsSwappedAndDefaultRestoresBoth) {
  按键绑定项& interact = row("interact");
  按键绑定项& drink = row("drink");
  interact.绑定按键();
  input().bindingPressed("Q");
  step();
  qv::InputBindings b = bound();
  EXPECT_EQ(b.forKey(SDL_SCANCODE_Q)->name, "interact");
  ASSERT_NE(b.forKey(SDL_SCANCODE_E), nullptr);
  EXPECT_EQ(b.forKey(SDL_SCANCODE_E)->name, "drink");
  EXPECT_EQ(interact.按键->text, "Q");
  EXPECT_EQ(drink.按键->text, "E") << "the other row follows at once";
  EXPECT_EQ(interact.手柄->text, "Ａ") << "a pad button as the pad shows it, not its table name";
  EXPECT_EQ(note->text, "已互换：{}");
  EXPECT_EQ(note->value, "Q ⇄ E");

  const std::string table = prefs->getString("按键绑定", "");
  restartGame();
  page = nullptr;
  按键绑定项& interactAgain = row("interact");
  按键绑定项& drinkAgain = row("drink");
  EXPECT_EQ(prefs->getString("按键绑定", ""), table);
  EXPECT_EQ(interactAgain.按键->text, "Q");
  EXPECT_EQ(drinkAgain.按键->text, "E");

  drinkAgain.恢复默认();
  b = bound();
  EXPECT_EQ(b.forKey(SDL_SCANCODE_Q)->name, "drink");
  EXPECT_EQ(b.forKey(SDL_SCANCODE_E)->name, "interact");
  EXPECT_EQ(interactAgain.按键->text, "E");
  EXPECT_EQ(drinkAgain.按键->text, "Q");
}

// The ways to walk rebind like actions, in their own section, and trade
// keys with actions.
TEST_F(KeyBindingTest, WalkingKeysRebindAndSwapWithActions) {
  按键绑定项& forward = row("forward");
  按键绑定项& drink = row("drink");
  EXPECT_EQ(forward.按键->text, "W / Up");
  struct Case {
    const char* key;
    qv::WalkDirection wAfter;  // what W does then
    const char* drinkKeys;
  } cases[] = {
      {"G", qv::WalkDirection::None, "Q"},
      {"Q", qv::WalkDirection::None, "G"},  // Q was drink's: drink takes G
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    forward.绑定按键();
    input().bindingPressed(c.key);
    step();
    qv::InputBindings b = bound();
    EXPECT_EQ(forward.按键->text, c.key);
    EXPECT_EQ(b.walkForKey(SDL_GetScancodeFromName(c.key)), qv::WalkDirection::Forward);
    EXPECT_EQ(b.walkForKey(SDL_SCANCODE_W), c.wAfter);
    EXPECT_EQ(drink.按键->text, c.drinkKeys);
  }
  EXPECT_EQ(bound().forKey(SDL_SCANCODE_Q), nullptr) << "Q walks now, it drinks no more";
  forward.绑定手柄();
  EXPECT_EQ(input().awaitedBinding(), qv::InputSystem::Capture::None) << "the stick walks";
  forward.恢复默认();
  EXPECT_EQ(forward.按键->text, "W / Up");
  EXPECT_EQ(bound().walkForKey(SDL_SCANCODE_S), qv::WalkDirection::Backward);
}

}  // namespace
}  // namespace settings::test
