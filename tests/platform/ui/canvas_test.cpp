#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace qv::test {
namespace {

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// Content laid out for 800 x 600 shown on a 1000 x 500 screen, matching the
// height: a reference unit is 5/6 of a pixel and the canvas 1200 units wide.
TEST(CanvasResize, ElementsFollowTheirAnchorsWhenTheScreenDiffers) {
  Registry registry;
  registerUiTypes(registry);
  qv::Run run{registry, RunOptions{.echoLog = false}};
  installUi(run);
  // Set before the canvas goes live, so that the first layout already sees a screen unlike the
  // reference.
  run.system<InputSystem>()->setScreenSize(1000, 500);

  // Built inactive, so the canvas first meets the screen once it is whole.
  GameObject& root = run.createObject("画布");
  root.setActive(false);
  auto& canvas = root.addComponent<Canvas>();
  canvas.referenceWidth = 800;
  canvas.referenceHeight = 600;
  canvas.matchWidthOrHeight = 1;
  auto add = [&](const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    GameObject& o = run.createObject(name, &root.transform());
    auto& r = o.addComponent<Rect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.size = size;
    o.transform().setLocalPosition({position.x, position.y, 0});
  };
  // Positions are authored in the 800 x 600 reference. The corner element sits 100 units in from
  // the upper right on both axes, so on the 1200 x 600 canvas it belongs at (1100, 500) units, or
  // about (917, 417) px.
  add("corner", {1, 1}, {1, 1}, {700, 500}, {50, 50});
  add("middle", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {50, 50});
  // Its anchors span the full width, so it keeps margins rather than size: 800 - 760 = 40 units in
  // all, which makes it 1200 - 40 = 1160 wide on the wider canvas.
  add("band", {0, 0}, {1, 0}, {400, 40}, {760, 80});
  // An inactive canvas has no size yet.
  EXPECT_EQ(canvas.size(), (Vec2{0, 0}));
  root.setActive(true);

  auto at = [&](const char* path) {
    Vec3 p = run.find(std::string("画布/") + path)->transform().position();
    return Vec2{p.x, p.y};
  };
  expectNear(canvas.size(), {1200, 600}, "canvas");
  expectNear(at("corner"), {1100 * 5 / 6.0f, 500 * 5 / 6.0f}, "corner");
  expectNear(at("middle"), {500, 250}, "middle");
  expectNear(at("band"), {500, 40 * 5 / 6.0f}, "band");
  expectNear(run.find("画布/band")->getComponent<Rect>()->size, {1160, 80}, "band size");

  // Going back to the reference screen must restore the authored numbers, which shows that layout
  // works from the authored values and not from the last result.
  run.system<InputSystem>()->setScreenSize(800, 600);
  run.frame(1.0f / 60);
  EXPECT_EQ(canvas.size(), (Vec2{800, 600}));
  expectNear(at("corner"), {700, 500}, "corner back");
  expectNear(run.find("画布/band")->getComponent<Rect>()->size, {760, 80}, "band size back");
}

// A HUD authored for 1920 x 1080, laid out on other screens: each element
// keeps its margins to its anchors as a share of the reference, times the
// canvas's scale.
TEST(CanvasScale, ElementsKeepTheirPlaceAndProportionOnEveryScreen) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;  // worked out by hand from the log blend
    bool fitInside = false;
  };
  // Upright, the blend would give 1 (and 1.118 on 1080x2400): the
  // reference's width is kept instead. Fitted inside, the smaller scale.
  const Case cases[] = {
      {{1920, 1080}, 0.5f, 1},
      {{1280, 720}, 0.5f, 2 / 3.0f},
      {{2400, 1080}, 0.5f, 1.118034f},
      {{2400, 1080}, 0, 1.25f},
      {{2400, 1080}, 1, 1},
      {{1080, 1920}, 0.5f, 0.5625f},
      {{1080, 2400}, 0.5f, 0.5625f},
      {{3840, 2160}, 0.5f, 2},
      {{2400, 1080}, 0.5f, 1, true},
      {{1024, 768}, 0.5f, 1024 / 1920.0f, true},
      {{1920, 1080}, 0.5f, 1},
  };
  Registry registry;
  registerUiTypes(registry);
  qv::Run run{registry, RunOptions{.echoLog = false}};
  installUi(run);
  InputSystem& input = *run.system<InputSystem>();

  auto makeHud = [&](const std::string& name, float match, bool fitInside) -> Canvas& {
    GameObject& root = run.createObject(name);
    root.setActive(false);
    auto& canvas = root.addComponent<Canvas>();
    canvas.matchWidthOrHeight = match;
    canvas.fitInside = fitInside;
    auto add = [&](const char* child, Vec2 anchor, Vec2 anchorMax, Vec2 position, Vec2 size) {
      GameObject& o = run.createObject(child, &root.transform());
      auto& r = o.addComponent<Rect>();
      r.anchorMin = anchor;
      r.anchorMax = anchorMax;
      r.size = size;
      o.transform().setLocalPosition({position.x, position.y, 0});
    };
    add("run", {1, 0}, {1, 0}, {1720, 190}, {180, 180});
    add("label", {0, 1}, {0, 1}, {90, 1020}, {120, 40});
    add("middle", {0.5f, 0.5f}, {0.5f, 0.5f}, {1060, 540}, {200, 100});
    add("band", {0, 0}, {1, 0}, {960, 40}, {1840, 80});
    root.setActive(true);
    return canvas;
  };
  // One canvas lives through every screen in turn; the other meets each fresh.
  Canvas& lasting = makeHud("lasting", 0.5f, false);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    input.setScreenSize(int(c.screen.x), int(c.screen.y));
    lasting.matchWidthOrHeight = c.match;
    lasting.fitInside = c.fitInside;
    Canvas& fresh = makeHud("fresh" + std::to_string(i), c.match, c.fitInside);
    run.frame(1.0f / 60);
    for (Canvas* canvas : {&lasting, &fresh}) {
      float s = c.scale;
      float w = c.screen.x, h = c.screen.y;
      EXPECT_NEAR(canvas->transform().lossyScale().x, s, 1e-4f);
      auto rect = [&](const char* child) {
        return canvas->transform().find(child)->gameObject().getComponent<Rect>()->screenRect();
      };
      ScreenRect button = rect("run");
      expectNear(button.min, {w - 290 * s, 100 * s}, "run min");
      expectNear(button.max, {w - 110 * s, 280 * s}, "run max");
      ScreenRect label = rect("label");
      expectNear(label.min, {30 * s, h - 80 * s}, "label min");
      expectNear(label.max, {150 * s, h - 40 * s}, "label max");
      ScreenRect middle = rect("middle");
      expectNear(middle.min, {w / 2, h / 2 - 50 * s}, "middle min");
      expectNear(middle.max, {w / 2 + 200 * s, h / 2 + 50 * s}, "middle max");
      ScreenRect band = rect("band");
      expectNear(band.min, {40 * s, 0}, "band min");
      expectNear(band.max, {w - 40 * s, 80 * s}, "band max");
    }
  }
}

class ScaledCanvasTest : public UiTest {
 protected:
  // Content for 1200 x 900 on the 800 x 600 screen: two thirds of a pixel a unit.
  void SetUp() override {
    // 800 / 1200 and 600 / 900 are both 2/3, so the match setting makes no difference here. The
    // canvas is already live, so it needs the frame to take the new scale.
    canvas.referenceWidth = 1200;
    canvas.referenceHeight = 900;
    frame();
  }
};

TEST_F(ScaledCanvasTest, AButtonIsHitOverItsScaledRectOnly) {
  // 300 x 150 units from (400, 300) px: 200 x 100 px on screen.
  GameObject& b = element("按钮", {400, 300}, {300, 150});
  b.addComponent<UiImage>();
  journal(b, "b");
  struct Case {
    Vec2 at;
    bool hits;
  };
  const Case cases[] = {
      {{401, 301}, true},  {{599, 399}, true},  {{500, 350}, true},
      {{601, 350}, false}, {{500, 401}, false}, {{650, 420}, false},  // inside unscaled size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    lines.clear();
    EXPECT_EQ(ui.hit(c.at), c.hits ? &b : nullptr);
    tap(0, c.at);
    // A hit leaves two lines, the down and the up.
    EXPECT_EQ(lines.size(), c.hits ? 2u : 0u);
  }
}

TEST_F(ScaledCanvasTest, AMarkerPlacedAtAPixelStaysOnThatPixel) {
  GameObject& marker = run.createObject("标记", &canvas.transform());
  marker.addComponent<Rect>().size = {120, 120};
  marker.addComponent<UiImage>();
  marker.addComponent<Button>();
  const Vec3 pixel{317, 211, 4.5f};
  // World positions are in pixels whatever the canvas scale, and the frame that follows must not
  // move the marker.
  marker.transform().setPosition(pixel);
  frame();
  Vec3 p = marker.transform().position();
  EXPECT_NEAR(p.x, pixel.x, 1e-3f);
  EXPECT_NEAR(p.y, pixel.y, 1e-3f);
  ScreenRect r = marker.getComponent<Rect>()->screenRect();
  // 120 units at 2/3 are 80 px, so the marker reaches 40 px to each side of (317, 211).
  expectNear(r.min, {277, 171}, "marker min");
  expectNear(r.max, {357, 251}, "marker max");
  EXPECT_EQ(ui.hit({317, 211}), &marker);
}

}  // namespace
}  // namespace qv::test
