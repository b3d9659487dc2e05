/*
 * Draws canvases, screen effects and particles through the renderer and judges them by sampling
 * pixels of the frame and by the renderer's particle count. The UI fixtures build a canvas under
 * which tests place elements by screen position; the scaled variant reuses that setup, then
 * doubles the reference size so that authored sizes halve on screen. The effect fixture puts a
 * coloured wall before a camera, which gives a plain picture to compare against. run->frame()
 * steps the run by a given time, while the fixture's frame() returns a picture; renderer
 * statistics are read after the latter.
 */
#include "gl_fixture.h"
#include "platform/animation/particle_effect.h"
#include "platform/animation/screen_effect_volume.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/detail/ui_pass.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace qv::test {
namespace {

// Counts pixels whose red is above 0.5 in a half-open box: x1 and y1 are excluded, so adjoining
// boxes share no pixel. Testing red alone suffices because the text counted here is white.
int brightPixels(const Image& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x)
      n += image.pixel(x, y).r > 0.5f ? 1 : 0;
  }
  return n;
}

class UiDrawTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so it must be checked here
    // before run is used.
    if (IsSkipped())
      return;
    installInput(*run, kWidth, kHeight);
    installUi(*run);
    GameObject& root = run->createObject("画布");
    // Built inactive: a canvas takes its scale when it goes live.
    root.setActive(false);
    root.addComponent<Rect>();
    Canvas& c = root.addComponent<Canvas>();
    c.referenceWidth = kWidth;
    c.referenceHeight = kHeight;
    root.setActive(true);
    canvas = &root.transform();
  }
  // The centre is a world position in pixels from the lower left, while size is in canvas units
  // and follows the canvas scale. The Rect is in place before the caller adds the component that
  // draws.
  GameObject& element(const char* name, Vec2 centre, Vec2 size) {
    GameObject& o = run->createObject(name, canvas);
    Rect& r = o.addComponent<Rect>();
    r.size = size;
    o.transform().setPosition({centre.x, centre.y, 0});
    return o;
  }
  Transform* canvas = nullptr;
};

TEST_F(UiDrawTest, ChineseTextIsDrawnFromTheSystemFont) {
  if (!renderer->overlay().hasFont())
    GTEST_SKIP() << "no CJK font here (fonts-wqy-microhei)";
  Text& label = element("提示", {80, 60}, {150, 50}).addComponent<Text>();
  label.fontSize = 32;
  label.color = {1, 1, 1, 1};
  label.alignment = "MiddleCenter";

  label.text = "";
  EXPECT_EQ(brightPixels(frame(), 0, 0, kWidth, kHeight), 0);

  label.text = "已打开";
  Image image = frame();
  // Three glyphs of about 32 px side by side, centred: each third of the
  // text's span carries strokes, and nothing leaks far outside it.
  for (int glyph = 0; glyph < 3; ++glyph) {
    // Three 32 px glyphs are 96 px wide, so centred on x = 80 they run from 32 to 128 and the
    // windows start at 32, 64 and 96. Rows 44 to 76 reach 16 px either side of 60.
    int x0 = 32 + glyph * 32;
    EXPECT_GT(brightPixels(image, x0, 44, x0 + 32, 76), 40) << "glyph " << glyph;
  }
  EXPECT_EQ(brightPixels(image, 0, 0, kWidth, 30), 0);
  EXPECT_EQ(brightPixels(image, 0, 0, 20, kHeight), 0);
  EXPECT_FALSE(run->log().contains("font")) << "no font fault was logged";
}

TEST_F(UiDrawTest, ImagesFillTheirRectsInHierarchyOrder) {
  // Blue spans x 20 to 60 and red 40 to 60 over the same rows, so the window at 22 to 28 sees blue
  // alone and the one at 45 to 55 sees both. The windows stay clear of the rect edges.
  UiImage& back = element("back", {40, 30}, {40, 20}).addComponent<UiImage>();
  back.color = {0, 0, 1, 1};
  GameObject& front = element("front", {50, 30}, {20, 20});
  front.addComponent<UiImage>().color = {1, 0, 0, 1};
  Image image = frame();
  // Rect centred at (40, 30) px from the lower left: rows from the top are 110 - y.
  Color left = meanColor(image, 22, kHeight - 38, 28, kHeight - 22);
  Color overlap = meanColor(image, 45, kHeight - 38, 55, kHeight - 22);
  Color outside = meanColor(image, 70, kHeight - 38, 80, kHeight - 22);
  EXPECT_GT(left.b, 0.9f);
  EXPECT_GT(overlap.r, 0.9f) << "the later sibling is on top";
  EXPECT_LT(overlap.b, 0.1f);
  EXPECT_LT(outside.r + outside.b, 0.01f);

  front.setActive(false);
  overlap = meanColor(frame(), 45, kHeight - 38, 55, kHeight - 22);
  EXPECT_GT(overlap.b, 0.9f) << "an inactive element is not drawn";
}

// Content laid out for twice the screen draws at half its authored size.
class ScaledUiDrawTest : public UiDrawTest {
 protected:
  void SetUp() override {
    UiDrawTest::SetUp();
    if (IsSkipped())
      return;
    Canvas* c = canvas->gameObject().getComponent<Canvas>();
    c->referenceWidth = 2 * kWidth;
    c->referenceHeight = 2 * kHeight;
    // Draws once under the new reference size before a test places its elements.
    frame();
  }
};

TEST_F(ScaledUiDrawTest, ImagesCoverTheirScaledRects) {
  // At half scale 80 x 40 units become 40 x 20 px around (40, 30): x 20 to 60, y 20 to 40. The
  // windows below lie inside it, to its right and above it.
  element("image", {40, 30}, {80, 40}).addComponent<UiImage>().color = {0, 0, 1, 1};
  Image image = frame();
  EXPECT_GT(meanColor(image, 22, kHeight - 38, 58, kHeight - 22).b, 0.9f);
  EXPECT_LT(meanColor(image, 62, kHeight - 38, 80, kHeight - 22).b, 0.01f);
  EXPECT_LT(meanColor(image, 22, kHeight - 50, 58, kHeight - 42).b, 0.01f);
}

TEST_F(ScaledUiDrawTest, TextSizeScalesWithTheCanvas) {
  if (!renderer->overlay().hasFont())
    GTEST_SKIP() << "no CJK font here (fonts-wqy-microhei)";
  Text& label = element("提示", {80, 60}, {300, 100}).addComponent<Text>();
  // 64 units at half scale give 32 px, and the 300 x 100 box gives 150 x 50, so the glyph windows
  // of the unscaled test apply unchanged.
  label.fontSize = 64;
  label.color = {1, 1, 1, 1};
  label.alignment = "MiddleCenter";
  label.text = "已打开";
  Image image = frame();
  // As the unscaled 32 px line: one row of three glyphs in a 150 px box.
  for (int glyph = 0; glyph < 3; ++glyph) {
    int x0 = 32 + glyph * 32;
    EXPECT_GT(brightPixels(image, x0, 44, x0 + 32, 76), 40) << "glyph " << glyph;
  }
  EXPECT_EQ(brightPixels(image, 0, 0, kWidth, 30), 0);
  EXPECT_EQ(brightPixels(image, 0, 90, kWidth, kHeight), 0);
}

class EffectsTest : public GlTest {
 protected:
  // A camera facing a lit white wall.
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped())
      return;
    auto m = std::make_unique<Material>();
    m->name = "white";
    // Emission gives the wall its colour without a Light, and its unequal channels leave something
    // for the exhaustion effect to drain.
    m->emission = {0.8f, 0.5f, 0.3f, 1};
    Material& white = static_cast<Material&>(run->assets().add(std::move(m)));
    GameObject& wall = run->createObject("wall");
    wall.transform().setPosition({0, 0, 5});
    wall.transform().setLocalScale({40, 40, 0.1f});
    wall.addComponent<MeshRenderer>().material = &white;
    run->createObject("cam").addComponent<Camera>();
  }
};

// Spread between the strongest and weakest channel; grey gives 0. It isn't divided by brightness,
// so darkening lowers it too: (0.8, 0.5, 0.3) gives 0.5, and half as bright gives 0.25.
float saturation(Color c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

TEST_F(EffectsTest, ExhaustionWeightDarkensTheEdgesAndDrainsColour) {
  GameObject& volume = run->createObject("疲惫");
  auto& v = volume.addComponent<ScreenEffectVolume>();
  v.effect = "exhaustion";
  v.weight = 0;

  Image plain = frame();
  v.weight = 1;
  Image tired = frame();
  Color plainCorner = meanColor(plain, 0, 0, 8, 8), tiredCorner = meanColor(tired, 0, 0, 8, 8);
  Color plainMiddle = meanColor(plain, 76, 56, 84, 64),
        tiredMiddle = meanColor(tired, 76, 56, 84, 64);
  EXPECT_LT(tiredCorner.r + tiredCorner.g, 0.3f * (plainCorner.r + plainCorner.g));
  EXPECT_LT(saturation(tiredMiddle), 0.3f * saturation(plainMiddle));
  // Needed beside the saturation check, which plain darkening could also pass: the wall's emission
  // dimmed to 0.3 sums to 0.48 and would fail here.
  EXPECT_GT(tiredMiddle.r + tiredMiddle.g + tiredMiddle.b, 0.8f) << "the middle stays visible";

  v.weight = 7;  // game rules push past 1; the picture holds at full
  Image over = frame();
  EXPECT_EQ(meanColor(over, 0, 0, 8, 8).r, tiredCorner.r);
  volume.setActive(false);
  EXPECT_EQ(meanColor(frame(), 0, 0, 8, 8).r, plainCorner.r) << "an inactive volume shows nothing";

  auto& glitch = run->createObject("故障").addComponent<ScreenEffectVolume>();
  glitch.effect = "glitch";
  Image torn = frame();
  // Counts differing channel bytes, not pixels, against a limit of one twentieth of the buffer.
  // The exhaustion volume is off by now, so the plain picture is the right baseline.
  int changed = 0;
  for (std::size_t i = 0; i < torn.rgba.size(); ++i)
    changed += torn.rgba[i] != plain.rgba[i] ? 1 : 0;
  EXPECT_GT(changed, int(torn.rgba.size() / 20)) << "the glitch tears the picture";
}

TEST_F(EffectsTest, BillboardParticlesShowWhilePlaying) {
  GameObject& dust = run->createObject("dust");
  dust.transform().setPosition({0, 0, 2});
  auto& p = dust.addComponent<ParticleEffect>();
  p.color = {0, 1, 0, 1};
  p.size = 0.4f;
  p.speed = 0.3f;
  p.rate = 40;
  // Half a second at a rate of 40 emits about 20 particles, well over the 10 expected below.
  for (int i = 0; i < 30; ++i)
    run->frame(1.0f / 60);
  Image image = frame();
  EXPECT_GT(renderer->stats().particles, 10);
  // The wall's emission has more red than green, so green can lead only where particles cover it.
  Color middle = meanColor(image, 70, 50, 90, 70);
  EXPECT_GT(middle.g, middle.r) << "green particles over the orange wall";

  p.stop();
  frame();
  EXPECT_EQ(renderer->stats().particles, 0);
}

TEST_F(EffectsTest, ParticlesMadeWhileTheSceneRunsAreDrawnUntilTheyGo) {
  // Draws the scene before the effects exist, so they have to be picked up by a renderer already
  // at work.
  frame();
  GameObject& dust = run->createObject("dust");
  dust.transform().setPosition({0, 0, 2});
  auto& p = dust.addComponent<ParticleEffect>();
  p.color = {0, 1, 0, 1};
  p.size = 0.4f;
  p.rate = 40;
  GameObject& copy = run->instantiate(dust);
  for (int i = 0; i < 30; ++i)
    run->frame(1.0f / 60);
  frame();
  int both = renderer->stats().particles;
  // One emitter yields about 20 in this half second, so a higher count needs the instantiated copy
  // to emit as well.
  EXPECT_GT(both, 20);

  run->destroy(dust);
  run->frame(1.0f / 60);
  frame();
  EXPECT_GT(renderer->stats().particles, 10) << "the copy goes on";
  EXPECT_LT(renderer->stats().particles, both);
  run->destroy(copy);
  run->frame(1.0f / 60);
  frame();
  EXPECT_EQ(renderer->stats().particles, 0);
}

}  // namespace
}  // namespace qv::test
