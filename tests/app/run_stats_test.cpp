/*
 * Feeds known frame times in seconds to RunStats and checks its summary, in milliseconds, for a
 * shuffled run, a single frame and no frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "app/run_stats.h"

namespace qv::test {
namespace {

TEST(RunStatsTest, PercentilesAreNearestRankOverFramesInAnyOrder) {
  std::vector<double> ms;
  for (int i = 1; i <= 200; ++i)
    ms.push_back(i * 0.5);
  std::shuffle(ms.begin(), ms.end(), std::mt19937(3));
  RunStats stats;
  stats.reserve(200);
  for (double m : ms)
    stats.addFrame(m / 1e3);
  RunStats::Summary s = stats.summary();
  EXPECT_EQ(s.frames, 200);
  EXPECT_NEAR(s.mean, 50.25, 1e-9);
  EXPECT_NEAR(s.p50, 50.0, 1e-9);
  // Nearest rank returns a real sample: of 200 values, rank 0.9 * 200 = 180 holds 180 * 0.5 = 90
  // ms.
  EXPECT_NEAR(s.p90, 90.0, 1e-9);
  EXPECT_NEAR(s.p99, 99.0, 1e-9);
  EXPECT_NEAR(s.max, 100.0, 1e-9);

  RunStats one;
  one.addFrame(0.004);
  EXPECT_NEAR(one.summary().p99, 4.0, 1e-9);
  EXPECT_NEAR(one.summary().p50, 4.0, 1e-9);
  EXPECT_EQ(RunStats().summary().frames, 0);
}

}  // namespace
}  // namespace qv::test
