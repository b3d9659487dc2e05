#include <gtest/gtest.h>

#include "platform/core/run.h"
#include "platform/render/camera.h"
#include "platform/render/register_types.h"

namespace qv {
namespace {

Registry& registry() {
  // Built once, on first use, and kept to the end of the program, so it outlives the runs that the
  // tests create from it.
  static Registry r = [] {
    Registry reg;
    registerRenderTypes(reg);
    return reg;
  }();
  return r;
}

class CameraTest : public ::testing::Test {
 protected:
  qv::Run run{registry(), RunOptions{.echoLog = false}};
  Camera& makeCamera(const char* name, Vec3 position, Vec3 euler) {
    GameObject& o = run.createObject(name);
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    Camera& c = o.addComponent<Camera>();
    // The tangent of half of 90 degrees is 1, so half the view's height equals the depth.
    c.fieldOfView = 90;
    return c;
  }
};

TEST_F(CameraTest, WorldToScreenOfKnownPoints) {
  // 90 degrees vertical on a 200x100 screen: at depth d the view spans
  // [-d, d] vertically and [-2d, 2d] horizontally.
  Camera& c = makeCamera("cam", {1, 2, 3}, {0, 0, 0});
  const Vec2 screen{200, 100};
  struct Case {
    Vec3 world;
    Vec3 expected;
  } cases[] = {
      {{1, 2, 13}, {100, 50, 10}},      // straight ahead: the centre
      {{1, 12, 13}, {100, 100, 10}},    // top edge
      {{-19, 2, 13}, {0, 50, 10}},      // left edge
      {{6, -3, 8}, {150, 0, 5}},        // right half, bottom edge
      {{1, 2, -7}, {-200, -100, -10}},  // behind: off the screen, negative depth
      {{3, 4, -1}, {-200, -100, -4}},   // behind and aside: never mirrored into view
      {{1, 2, 3}, {-200, -100, 0}},     // on the camera plane
  };
  for (const Case& k : cases) {
    Vec3 s = c.worldToScreenPoint(k.world, screen);
    EXPECT_NEAR(s.x, k.expected.x, 1e-3f) << k.world.x << "," << k.world.y << "," << k.world.z;
    EXPECT_NEAR(s.y, k.expected.y, 1e-3f) << k.world.x << "," << k.world.y << "," << k.world.z;
    EXPECT_NEAR(s.z, k.expected.z, 1e-3f) << k.world.x << "," << k.world.y << "," << k.world.z;
  }
}

TEST_F(CameraTest, WorldToScreenFollowsYawAndPitch) {
  // A positive yaw turns right, a positive pitch looks down.
  Camera& yawed = makeCamera("yawed", {}, {0, 90, 0});
  Vec3 s = yawed.worldToScreenPoint({10, 0, 0}, {100, 100});
  EXPECT_NEAR(s.x, 50, 1e-3f);
  EXPECT_NEAR(s.z, 10, 1e-3f);
  // Facing +x, the camera has +z on its left. The point is 5 to the left at depth 10, which lands
  // at 50 - 50 * 5 / 10 = 25.
  Vec3 ahead = yawed.worldToScreenPoint({10, 0, 5}, {100, 100});
  EXPECT_LT(ahead.x, 50) << "a point at the old forward is now on the left";

  Camera& pitched = makeCamera("pitched", {}, {45, 0, 0});
  Vec3 p = pitched.worldToScreenPoint({0, -10, 10}, {100, 100});
  EXPECT_NEAR(p.x, 50, 1e-3f);
  EXPECT_NEAR(p.y, 50, 1e-3f);
  // Depth is measured along the view direction: the point lies on the tilted axis, sqrt(10 * 10 +
  // 10 * 10) from the camera.
  EXPECT_NEAR(p.z, std::sqrt(200.0f), 1e-3f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOnAnActiveTaggedObject) {
  EXPECT_EQ(mainCamera(run), nullptr);
  Camera& untagged = makeCamera("untagged", {}, {});
  EXPECT_EQ(mainCamera(run), nullptr) << "a camera without the tag is never the main one";

  // The disabled camera is made before the other tagged ones, so it would win if its state were
  // ignored.
  Camera& off = makeCamera("off", {}, {});
  off.gameObject().setTag("MainCamera");
  off.setEnabled(false);
  Camera& second = makeCamera("second", {}, {});
  second.gameObject().setTag("MainCamera");
  Camera& third = makeCamera("third", {}, {});
  third.gameObject().setTag("MainCamera");
  EXPECT_EQ(mainCamera(run), &second) << "the disabled first one is passed over";

  second.gameObject().setActive(false);
  EXPECT_EQ(mainCamera(run), &third);
  off.setEnabled(true);
  // Enabled last, yet first again: the choice follows the order of the objects and not the order
  // in which cameras were switched on.
  EXPECT_EQ(mainCamera(run), &off);
  (void)untagged;
}

}  // namespace
}  // namespace qv
