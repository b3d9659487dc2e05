#include "ui_fixture.h"

namespace qv::test {
namespace {

// Content laid out for 800 x 600 shown on a 1000 x 500 screen.
TEST(CanvasResize, ElementsFollowTheirAnchorsWhenTheScreenDiffers) {
  Registry registry;
  registerUiTypes(registry);
  qv::Run run{registry, RunOptions{.echoLog = false}};
  installUi(run);
  run.system<InputSystem>()->setScreenSize(1000, 500);

  // Built inactive, so the canvas first meets the screen once it is whole.
  GameObject& root = run.createObject("画布");
  root.setActive(false);
  auto& canvas = root.addComponent<Canvas>();
  canvas.referenceWidth = 800;
  canvas.referenceHeight = 600;
  auto add = [&](const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    GameObject& o = run.createObject(name, &root.transform());
    auto& r = o.addComponent<Rect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.size = size;
    o.transform().setLocalPosition({position.x, position.y, 0});
  };
  add("corner", {1, 1}, {1, 1}, {700, 500}, {50, 50});
  add("middle", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {50, 50});
  add("band", {0, 0}, {1, 0}, {400, 40}, {760, 80});
  EXPECT_EQ(canvas.size(), (Vec2{0, 0}));
  root.setActive(true);

  auto at = [&](const char* path) {
    return run.find(std::string("画布/") + path)->transform().position();
  };
  EXPECT_EQ(canvas.size(), (Vec2{1000, 500}));
  EXPECT_EQ(at("corner"), (Vec3{900, 400, 0}));
  EXPECT_EQ(at("middle"), (Vec3{500, 250, 0}));
  EXPECT_EQ(at("band"), (Vec3{500, 40, 0}));
  EXPECT_EQ(run.find("画布/band")->getComponent<Rect>()->size, (Vec2{960, 80}));

  run.system<InputSystem>()->setScreenSize(800, 600);
  run.frame(1.0f / 60);
  EXPECT_EQ(canvas.size(), (Vec2{800, 600}));
  EXPECT_EQ(at("corner"), (Vec3{700, 500, 0}));
  EXPECT_EQ(run.find("画布/band")->getComponent<Rect>()->size, (Vec2{760, 80}));
}

}  // namespace
}  // namespace qv::test
