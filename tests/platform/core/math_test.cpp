#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace qv {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
  Vec3 in;
  Vec3 readBack;
};

TEST(MathTest, EulerRoundTripsAndNormalises) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 0, -30}, {0, 0, 330}},  // a door swung back reads 330, not
                                   // -30
      {{10, 20, 30}, {10, 20, 30}},
      {{-45, 0, 0}, {315, 0, 0}},
      {{0, 370, 0}, {0, 10, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{60, 180, 0}, {60, 180, 0}},
      {{359.5f, 0, 0}, {359.5f, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    expectNear(Quat::euler(c.in).eulerAngles(), c.readBack);
  }
}

TEST(MathTest, AxesFollowTheLeftHandedConvention) {
  // Positive yaw turns right; positive pitch looks down.
  expectNear(Quat::euler({0, 90, 0}) * Vec3::forward(), {1, 0, 0});
  expectNear(Quat::euler({90, 0, 0}) * Vec3::forward(), {0, -1, 0});
  // z is applied first, then x, then y.
  Quat composed = Quat::euler({0, 90, 0}) * Quat::euler({30, 0, 0}) * Quat::euler({0, 0, 45});
  expectNear(Quat::euler({30, 90, 45}) * Vec3{1, 2, 3}, composed * Vec3{1, 2, 3});
}

TEST(MathTest, LookRotationAndRightSetter) {
  Quat q = Quat::lookRotation({1, 0, 1});
  expectNear(q * Vec3::forward(), Vec3{1, 0, 1}.normalized());
  expectNear(q * Vec3::up(), {0, 1, 0});
  expectNear(q.eulerAngles(), {0, 45, 0});
  // Straight up has no yaw to keep: still faces the target.
  expectNear(Quat::lookRotation({0, 1, 0}) * Vec3::forward(), {0, 1, 0});

  Quat r = Quat::fromTo(Vec3::right(), {0, 1, 0});
  expectNear(r * Vec3::right(), {0, 1, 0});
  expectNear(r * Vec3::forward(), {0, 0, 1});  // shortest: the z axis stays
  expectNear(Quat::fromTo(Vec3::right(), {-1, 0, 0}) * Vec3::right(), {-1, 0, 0});
}

TEST(MathTest, SharedHelpers) {
  EXPECT_FLOAT_EQ(distance({0, 0, 0}, {3, 4, 0}), 5.0f);
  EXPECT_NEAR(angle(Vec3{1, 0, 0}, Vec3{0, 0, 1}), 90.0f, 1e-4);
  EXPECT_NEAR(angle(Vec3{1, 0, 0}, Vec3{-2, 0, 0}), 180.0f, 1e-3);
  EXPECT_EQ(angle(Vec3{0, 0, 0}, Vec3{0, 0, 1}), 0.0f);
  EXPECT_EQ(angle(Vec3{1e-8f, 0, 0}, Vec3{1e-8f, 0, 0}), 0.0f);  // below 1e-15
  expectNear(moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  EXPECT_EQ(moveTowards(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 3), (Vec3{1, 0, 0}));
  EXPECT_EQ(normalizeDegrees(-1e-7f), 0.0f);
  EXPECT_EQ(normalizeDegrees(720), 0.0f);
}

TEST(MathTest, GlideStepClosesAShareOfTheGapAndStopsOnAStillClock) {
  // 10 away, rate 0.5 per 0.1 s frame: a step of 50, so it lands.
  EXPECT_EQ(glideStep({0, 0, 0}, {10, 0, 0}, 0.5f, 0.1f), (Vec3{10, 0, 0}));
  // A step of a tenth of the gap.
  expectNear(glideStep({0, 0, 0}, {10, 0, 0}, 0.01f, 0.1f), {1, 0, 0});
  EXPECT_EQ(glideStep({1, 2, 3}, {5, 0, 0}, 1, 0), (Vec3{1, 2, 3}));
  EXPECT_EQ(glideStep({1, 2, 3}, {5, 0, 0}, 1, -0.1f), (Vec3{1, 2, 3}));
  // Within the "same" threshold the glide has arrived and does not move.
  const Vec3 near{1e-6f, 0, 0};
  EXPECT_TRUE(same(near, {0, 0, 0}));
  EXPECT_EQ(glideStep(near, {0, 0, 0}, 1, 0.1f), near);
  EXPECT_FALSE(same({1e-4f, 0, 0}, {0, 0, 0}));
}

}  // namespace
}  // namespace qv
