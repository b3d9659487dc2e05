#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

#include <cstdlib>

#include "platform/animation/animation_system.h"
#include "platform/animation/screen_effect_volume.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/render/detail/gl_window.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "settings/collision_display.h"
#include "settings/drawing_board.h"
#include "settings/highest_quality_only.h"
#include "settings/home_page.h"
#include "settings/orbit.h"
#include "settings/quality_material.h"
#include "settings/quality_presets.h"
#include "settings/reduced_flashing.h"
#include "settings/run_settings.h"
#include "settings/self_rotation.h"
#include "settings/soft_flash.h"
#include "settings_fixture.h"

namespace settings::test {
namespace {

// Mean luma, 0 to 255, of a box of pixels, rows from the top.
float meanLuma(const qv::Image& image, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
      sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      ++n;
    }
  }
  return n ? float(sum / n) : 0;
}

class FrontEndTest : public SettingsTest {
 protected:
  主页& homePage(const std::string& name = "主页") {
    qv::GameObject& o = object(name);
    auto& h = o.addComponent<主页>();
    h.播放器 = &o.addComponent<qv::AudioSource>();
    h.播放列表 = {&clip("画质切换"), &clip("返回"), &clip("点击")};
    return h;
  }
  bool lastSoundIs(const std::string& clipName) const {
    auto s = sounds();
    return !s.empty() && s.back().find("\"clip\":\"" + clipName + "\"") != std::string::npos;
  }
  qv::Material& material(const std::string& name) {
    auto m = std::make_unique<qv::Material>();
    m->name = name;
    return static_cast<qv::Material&>(run->assets().add(std::move(m)));
  }
  // A room of boxes under more lights than the saver keeps, in fog, seen
  // through a 160 x 120 offscreen window; null without GL.
  qv::Renderer* litRoom(std::unique_ptr<qv::GlWindow>& window) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    window =
        qv::GlWindow::open({.width = 160, .height = 120, .hidden = true, .vsync = false}, error);
    if (!window)
      return nullptr;
    qv::Renderer& renderer = qv::installRenderer(
        *run, window->gl(), {.contentDir = QV_SOURCE_DIR "/content", .fontFile = ""});
    renderer.setScreenSize(160, 120);
    auto box = [&](const char* name, qv::Vec3 at, qv::Vec3 size, qv::Color c) {
      qv::GameObject& o = object(name);
      o.transform().setPosition(at);
      o.transform().setLocalScale(size);
      auto& r = o.addComponent<qv::MeshRenderer>();
      r.mesh = "box";
      qv::Material& m = material(name);
      m.color = c;
      r.material = &m;
    };
    box("地", {0, -0.05f, 4}, {8, 0.1f, 12}, {0.8f, 0.8f, 0.8f, 1});
    box("墙", {0, 1.5f, 9}, {8, 3, 0.1f}, {0.9f, 0.85f, 0.6f, 1});
    box("箱", {0, 1, 3}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    const qv::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                                 {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    for (int i = 0; i < 6; ++i) {
      qv::GameObject& o = object("灯" + std::to_string(i));
      o.transform().setPosition({-3.5f + 1.4f * float(i), 2.5f, 1.5f * float(i)});
      auto& l = o.addComponent<qv::Light>();
      l.range = 6;
      l.color = colours[i];
    }
    qv::GameObject& eye = object("摄像机");
    eye.transform().setPosition({0, 1.5f, -3});
    eye.addComponent<qv::Camera>();
    qv::RenderSettings& look = run->activeScene().renderSettings;
    look.fog = true;
    look.fogStart = 2;
    look.fogEnd = 14;
    return &renderer;
  }
};

TEST_F(FrontEndTest, EachQualityChoiceIsStoredAndConfirmedWithTheSameSound) {
  homePage();
  struct Case {
    void (*choose)(qv::Run&);
    int stored;
  };
  for (Case c :
       {Case{&主页::切换最高画质, 2}, Case{&主页::切换高画质, 1}, Case{&主页::切换低画质, 0}}) {
    c.choose(*run);
    // The fallback -1 is not a quality, so a choice that was never stored cannot pass for low,
    // which is 0.
    EXPECT_EQ(prefs->getInt("画质", -1), c.stored);
    EXPECT_TRUE(lastSoundIs("画质切换"));
  }
  主页::播放返回音效(*run);
  EXPECT_TRUE(lastSoundIs("返回"));
  主页::播放点击音效(*run);
  EXPECT_TRUE(lastSoundIs("点击"));
}

TEST_F(FrontEndTest, TheFirstHomePageStaysTheInstanceAndASecondRemovesItself) {
  主页& first = homePage("主页1");
  主页& second = homePage("主页2");
  // A Ref turns false once its object is destroyed, which shows the removal without touching a
  // dead component.
  qv::Ref<主页> secondRef = &second;
  step();
  EXPECT_EQ(主页::管理(*run), &first);
  EXPECT_FALSE(secondRef);

  // A later scene's home page takes over; the earlier one went with its scene.
  scenes->loadScene(k菜单);
  // The scene changes during the frame; after it the old page is gone and no instance is left
  // until the next page has started.
  step();
  EXPECT_FALSE(主页::管理(*run));
  主页& next = homePage();
  step();
  EXPECT_EQ(主页::管理(*run), &next);
}

TEST_F(FrontEndTest, WithoutAnInstanceNothingPlaysButTheQualityIsStored) {
  homePage();
  // Lets the page become the instance in the old run, so the check after the restart means
  // something.
  step();
  restart();  // a new run: the last run's instance does not count
  EXPECT_FALSE(主页::管理(*run));
  主页::切换最高画质(*run);
  主页::播放点击音效(*run);
  EXPECT_EQ(prefs->getInt("画质", -1), 2);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(FrontEndTest, LoadTimeQualityComponentsFollowTheStoredValue) {
  struct Case {
    std::optional<int> stored;  // nullopt: never chosen
    bool betterMaterial;
    bool highOnlyKept;
  };
  // Only 0 and a missing value count as low and keep the authored material; odd values such as 7
  // and -1 get the better one. The highest-only object needs exactly 2. The never-chosen case must
  // come first, since storage outlives restart() and nothing here deletes the value.
  const Case cases[] = {{std::nullopt, false, false},
                        {0, false, false},
                        {1, true, false},
                        {2, true, true},
                        {7, true, false},
                        {-1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or(-100));
    if (c.stored)
      prefs->setInt("画质", *c.stored);
    qv::Material& authored = material("原材质");
    qv::Material& better = material("高材质");
    qv::GameObject& prop = object("道具");
    // Kept inactive while it is put together, so the component does its work on activation, when
    // the renderer, both materials and the stored value are in place.
    prop.setActive(false);
    // The renderer is on a child, so the swap has to reach below the object that carries the
    // component.
    qv::GameObject& mesh = object("网格", &prop);
    auto& renderer = mesh.addComponent<qv::MeshRenderer>();
    renderer.material = &authored;
    prop.addComponent<初始化材质>().材质 = &better;
    qv::GameObject& extra = object("装饰");
    extra.setActive(false);
    extra.addComponent<初始高品质显示>();

    prop.setActive(true);
    extra.setActive(true);
    EXPECT_EQ(renderer.material.get(), c.betterMaterial ? &better : &authored);
    EXPECT_EQ(extra.activeSelf(), c.highOnlyKept);
    // Ends the run with its objects and materials but keeps the stored value, which the next case
    // overwrites.
    restart();
  }
}

// A fresh installation, and any quality the player picks, sees the scene as
// authored: the quality swaps materials and extra objects only. The battery
// saver alone draws less, from the next scene on like the quality.
TEST_F(FrontEndTest, EveryPictureQualityDrawsTheSceneAsAuthoredAndOnlyTheBatterySaverLess) {
  std::unique_ptr<qv::GlWindow> window;
  qv::Renderer* shown = litRoom(window);
  if (!shown)
    GTEST_SKIP() << "no GL context on this machine";
  qv::Renderer& renderer = *shown;
  auto picture = [&] {
    step();
    return renderer.readPixels().rgba;
  };
  const std::vector<std::uint8_t> authored = picture();  // no preset has reached the renderer
  ASSERT_FALSE(authored.empty());

  QualityPresets& presets = installQualityPresets(*run);
  struct Case {
    const char* what;
    void (*store)(qv::Preferences&);
  };
  const Case asAuthored[] = {
      {"画质 absent", [](qv::Preferences&) {}},
      {"画质 0", [](qv::Preferences& p) { p.setInt("画质", kLowQuality); }},
      {"画质 1", [](qv::Preferences& p) { p.setInt("画质", kHighQuality); }},
      {"画质 2", [](qv::Preferences& p) { p.setInt("画质", kHighestQuality); }},
  };
  for (const Case& c : asAuthored) {
    SCOPED_TRACE(c.what);
    c.store(*prefs);
    presets.refresh();
    EXPECT_TRUE(picture() == authored);
    EXPECT_EQ(renderer.quality().maxLights, qv::RenderQuality{}.maxLights);
    EXPECT_EQ(renderer.quality().resolutionScale, 1);
  }

  prefs->setInt("省电模式", 1);
  presets.refresh();
  EXPECT_FALSE(picture() == authored);
  EXPECT_EQ(renderer.quality().maxLights, kBatterySaverRendering.maxLights);
  EXPECT_EQ(renderer.quality().resolutionScale, kBatterySaverRendering.resolutionScale);
  run.reset();  // GL objects go while the context lives
}

// The brightness is a gamma on the 3D picture alone: at 1, its default,
// every pixel stays as it was; above 1 the dark lifts and the UI drawn over
// it keeps its colour. The stored value reaches the next run's renderer.
TEST_F(FrontEndTest, TheBrightnessLiftsTheWorldButNotTheUiAndAtOneLeavesEveryPixel) {
  std::unique_ptr<qv::GlWindow> window;
  auto open = [&] {
    qv::Renderer* r = litRoom(window);
    if (!r)
      return r;
    qv::installUi(*run);
    qv::GameObject& ui = object("界面");
    ui.addComponent<qv::Canvas>();
    qv::GameObject& square = object("方块", &ui);
    auto& rect = square.addComponent<qv::Rect>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.size = {400, 400};
    square.addComponent<qv::UiImage>().color = {0.1f, 0.1f, 0.1f, 1};
    return r;
  };
  qv::Renderer* renderer = open();
  if (!renderer)
    GTEST_SKIP() << "no GL context on this machine";
  auto picture = [&] {
    step();
    return renderer->readPixels();
  };
  const qv::Image authored = picture();  // before any setting reached the renderer
  auto world = [](const qv::Image& i) { return meanLuma(i, 60, 10, 150, 80); };
  auto ui = [](const qv::Image& i) { return meanLuma(i, 2, 112, 8, 118); };
  ASSERT_GT(world(authored), 5);

  installQualityPresets(*run);
  for (bool stored : {false, true}) {
    if (stored)
      prefs->setFloat("亮度", 1);
    applyBrightness(*run);
    EXPECT_TRUE(picture().rgba == authored.rgba) << (stored ? "stored 1" : "absent");
  }
  prefs->setFloat("亮度", 2);
  applyBrightness(*run);
  const qv::Image lifted = picture();
  EXPECT_GT(world(lifted), world(authored) * 1.2f);
  EXPECT_NEAR(ui(lifted), ui(authored), 1);

  run.reset();  // GL objects go while the context lives
  window.reset();
  restart();
  installQualityPresets(*run);
  renderer = open();
  ASSERT_TRUE(renderer);
  EXPECT_NEAR(world(picture()), world(lifted), 1);
  run.reset();
}

struct Flashes {
  float perSecond = 0;    // the most in any one second
  float largestStep = 0;  // of relative luminance from one frame to the next
};

// The flashes of `frames` (drawn 1/60 s apart) in the worst of a 4 x 4 grid of
// patches: a flash is a pair of opposite changes of at least `swing` of the
// relative luminance (a tenth is the usual bar), the darker side below 0.8.
Flashes flashesOf(const std::vector<qv::Image>& frames, float swing) {
  auto linear = [](std::uint8_t v) {
    const float c = float(v) / 255;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  const int w = frames[0].width / 4, h = frames[0].height / 4;
  Flashes most;
  for (int patch = 0; patch < 16; ++patch) {
    std::vector<float> luminance;
    for (const qv::Image& f : frames) {
      double sum = 0;
      for (int y = patch / 4 * h; y < (patch / 4 + 1) * h; ++y) {
        for (int x = patch % 4 * w; x < (patch % 4 + 1) * w; ++x) {
          const std::uint8_t* p = &f.rgba[(std::size_t(y) * f.width + x) * 4];
          sum += 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
        }
      }
      luminance.push_back(float(sum / (w * h)));
    }
    std::vector<int> swings;  // the frame of each change
    float low = luminance[0], high = luminance[0];
    int direction = 0;
    for (int i = 1; i < int(luminance.size()); ++i) {
      const float l = luminance[i];
      most.largestStep = std::max(most.largestStep, std::abs(l - luminance[i - 1]));
      low = std::min(low, l), high = std::max(high, l);
      if (direction <= 0 && l - low >= swing && low < 0.8f) {
        swings.push_back(i), direction = 1, high = l;
      } else if (direction >= 0 && high - l >= swing && l < 0.8f) {
        swings.push_back(i), direction = -1, low = l;
      }
    }
    for (std::size_t a = 0; a < swings.size(); ++a) {
      std::size_t b = a;
      while (b < swings.size() && swings[b] - swings[a] < 60)
        ++b;
      most.perSecond = std::max(most.perSecond, float(b - a) / 2);
    }
  }
  return most;
}

// Every flash the game draws, for three seconds, with the setting off (as
// authored) and on: on, each stays below three flashes a second.
TEST_F(FrontEndTest, ReducedFlashingKeepsEveryFlashBelowThreeASecond) {
  std::unique_ptr<qv::GlWindow> window;
  qv::Renderer* renderer = litRoom(window);
  if (!renderer)
    GTEST_SKIP() << "no GL context on this machine";
  qv::installAnimation(*run, QV_SOURCE_DIR "/content");
  qv::installUi(*run);
  installReducedFlashing(*run);
  qv::GameObject& lamp = object("坏灯");
  lamp.transform().setPosition({0, 2, 0});
  auto& light = lamp.addComponent<qv::Light>();
  light.range = 14;
  light.intensity = 4;
  light.flickerAmount = 1;
  light.flickerSpeed = 18;
  lamp.setActive(false);
  qv::GameObject& glitch = object("干扰");
  glitch.addComponent<qv::ScreenEffectVolume>().effect = "glitch";
  glitch.setActive(false);
  qv::GameObject& ui = object("死亡界面");
  ui.addComponent<qv::Canvas>();
  qv::GameObject& flash = object("闪", &ui);
  auto& rect = flash.addComponent<qv::Rect>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  flash.addComponent<qv::UiImage>().color = {0.6f, 0.03f, 0.02f, 0.55f};
  flash.addComponent<闪光>();
  flash.setActive(false);

  // The glitch is seen on the room under a steady lamp; the death screen's
  // one flash is too dim to count as a flash, yet it is a jump.
  struct Case {
    const char* what;
    qv::GameObject* effect;
    float flicker;  // the lamp's while it shows
  };
  const Case cases[] = {
      {"a dying light", &lamp, 1}, {"a glitch", &glitch, 0}, {"a death screen's flash", &flash, 0}};
  for (const Case& c : cases) {
    for (int reduced : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + (reduced ? ", reduced" : ", as authored"));
      prefs->setInt("减少闪烁", reduced);
      applyReducedFlashing(*run);
      step();
      light.flickerAmount = c.flicker;
      lamp.setActive(c.effect != &flash);
      applyReducedFlashing(*run);
      step();
      c.effect->setActive(c.effect != &flash);
      std::vector<qv::Image> frames;
      for (int i = 0; i < 180; ++i) {
        // The death screen's animator shows its flash for its first 0.12 s.
        if (c.effect == &flash)
          flash.setActive(i < 7);
        step();
        frames.push_back(renderer->readPixels());
      }
      c.effect->setActive(false);
      lamp.setActive(false);
      // Held to a third of the usual bar, so softer swings count too.
      const Flashes f = flashesOf(frames, 0.1f), soft = flashesOf(frames, 0.03f);
      std::printf("%s%s: %.1f flashes a second (%.1f of a third the swing), largest step %.3f\n",
                  c.what, reduced ? " reduced" : "", double(f.perSecond), double(soft.perSecond),
                  double(f.largestStep));
      if (reduced)
        EXPECT_LT(soft.perSecond, 3);
      else if (c.effect != &flash)
        EXPECT_GE(soft.perSecond, 3);
      if (c.effect == &flash)
        EXPECT_EQ(f.largestStep > 0.005f, !reduced);
    }
  }
  light.flickerAmount = 1;
  lamp.setActive(true);
  prefs->setInt("减少闪烁", 0);
  applyReducedFlashing(*run);
  step();
  EXPECT_EQ(light.flickerSpeed, 18) << "the authored flicker comes back";
  EXPECT_EQ(light.flickerAmount, 1);
  run.reset();
}

TEST_F(FrontEndTest, TheDrawingBoardReplacesThePictureWithAClick) {
  // The click needs a home page instance to play through; without one the pictures would still be
  // swapped but no sound would be heard.
  homePage();
  qv::GameObject& board = object("画版");
  board.setActive(false);
  qv::GameObject& picture = object("主画");
  auto& b = object("按钮").addComponent<画板>();
  b.画版 = &board;
  b.主画 = &picture;
  step();
  b.onl();
  EXPECT_TRUE(board.activeSelf());
  EXPECT_FALSE(picture.activeSelf());
  EXPECT_TRUE(lastSoundIs("点击"));
}

class SceneEffectsTest : public SettingsTest {};

TEST_F(SceneEffectsTest, SelfRotationTurnsAboutTheOwnForwardAxisOnScaledTime) {
  qv::GameObject& fan = object("风扇");
  fan.transform().setLocalEulerAngles({0, 90, 0});  // its own z axis is world +x
  fan.addComponent<自传>().速度 = 90;
  // Four frames of 0.25 s at 90 degrees a second make 90 degrees. The forward axis stays on +x
  // while up swings from +y to +z.
  step(4, 0.25f);
  EXPECT_NEAR(qv::distance(fan.transform().forward(), {1, 0, 0}), 0, 1e-4f);
  EXPECT_NEAR(qv::distance(fan.transform().up(), {0, 0, 1}), 0, 1e-4f);  // a quarter turn
  // With time stopped, another second of frames must add no turn.
  run->time().timeScale = 0;
  step(4, 0.25f);
  EXPECT_NEAR(qv::distance(fan.transform().up(), {0, 0, 1}), 0, 1e-4f);
}

TEST_F(SceneEffectsTest, TheOrbitCirclesAtHeightOneFromPlusXTowardsPlusZAndWrapsAtAFullTurn) {
  qv::GameObject& centre = object("灯");
  centre.transform().setPosition({0, 5, 0});
  qv::GameObject& moth = object("飞蛾");
  auto& orbit = moth.addComponent<绕着著物体转>();
  orbit.center = &centre.transform();
  // A tiny first step keeps the angle near 0, so the object sits at radius 3 on the +x side. Its
  // height is 1 although the centre is at 5.
  step(1, 0.001f);
  qv::Vec3 p = moth.transform().position();
  EXPECT_NEAR(qv::distance(p, {3, 1, 0}), 0, 0.01f);
  step(1, 0.25f);
  EXPECT_GT(moth.transform().position().z, p.z);
  EXPECT_FLOAT_EQ(moth.transform().position().y, 1);

  // Past a full turn the angle wraps in radians: the object stays on course.
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  orbit.progress = kTurn - 0.1f;
  // The angle grows by one radian a second: a full turn less 0.1, plus 0.2, leaves 0.1 after the
  // wrap.
  step(1, 0.2f);
  EXPECT_NEAR(orbit.progress, 0.1f, 1e-4f);
  EXPECT_NEAR(
      qv::distance(moth.transform().position(), {3 * std::cos(0.1f), 1, 3 * std::sin(0.1f)}), 0,
      1e-4f);
}

TEST_F(SceneEffectsTest, CollisionDisplayAnswersOnlyThePlayerAndOnlyOneWay) {
  qv::GameObject& light = object("灯光");
  qv::GameObject& zone = object("区域");
  zone.addComponent<qv::BoxCollider>().isTrigger = true;
  auto& show = zone.addComponent<碰撞显示>();
  show.特效 = &light;
  // With false the zone switches its target off when the player enters.
  show.关闭与显示 = false;
  qv::GameObject& stranger = object("路人");
  // Both bodies start five units out, on opposite sides, so neither touches the zone in the first
  // frame.
  stranger.transform().setPosition({5, 0, 0});
  stranger.addComponent<qv::CharacterController>();
  qv::GameObject& body = object("角色");
  body.setTag("玩家");
  body.transform().setPosition({-5, 0, 0});
  body.addComponent<qv::CharacterController>();
  step();
  stranger.transform().setPosition({0, 0, 0});
  // A few frames give physics time to report the overlap. The stranger has a controller like the
  // player's but not the tag, so the light stays on.
  step(3);
  EXPECT_TRUE(light.activeSelf());
  body.transform().setPosition({0, 0, 0});
  step(3);
  EXPECT_FALSE(light.activeSelf());
  body.transform().setPosition({-5, 0, 0});  // leaving changes nothing
  step(3);
  EXPECT_FALSE(light.activeSelf());
}

}  // namespace
}  // namespace settings::test
