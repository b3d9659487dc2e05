/*
 * Runs lint checks over small hand-built object trees and compares the exact error texts. Checks
 * come from two sources: functions added for a component type, and the ranges registered with the
 * fields themselves. Both go through checkTree, which starts at one object, descends to its
 * children and appends to the caller's error list.
 */
#include <gtest/gtest.h>

#include "platform/scene/lint_checks.h"
#include "scene_test_types.h"

namespace qv::test {
namespace {

TEST(LintChecksTest, RunOnEveryComponentOfTheirTypeAndNameItsPlace) {
  Scene scene("s");
  GameObject& root = scene.createObject("root");
  GameObject& child = scene.createObject("child", &root.transform());
  root.addComponent<Probe>().count = 1;
  child.addComponent<Probe>().count = -1;
  child.addComponent<Marker>();

  LintChecks checks;
  // The root's count of 1 passes and the child's -1 does not, so the single error also proves that
  // the walk reaches children.
  checks.add<Probe>([](const Probe& p, LintReporter& report) {
    if (p.count < 0)
      report.error("count", "must not be negative");
  });
  int seen = 0;
  // Counts two Probes and one Marker, hence 3 below.
  checks.add<Component>([&seen](const Component&, LintReporter&) { ++seen; });

  ContentErrors errors;
  checks.checkTree(root, "scenes/s.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(), "scenes/s.json: root/child: Probe.count: must not be negative");
  EXPECT_EQ(seen, 3);  // a check on a base type sees every derived one
}

// The registry's ranges hold without a check of their own, on every element
// of a list, a strict bound kept strict.
TEST(LintChecksTest, RegisteredRangesAreCheckedOnEveryComponent) {
  Scene scene("s");
  Probe& p = scene.createObject("root").addComponent<Probe>();
  p.speed = -0.5f;
  p.numbers = {3, 0, 1};
  ContentErrors errors;
  // No check is added here, so both errors come from the registered ranges.
  LintChecks().checkTree(p.gameObject(), "scenes/s.json", errors);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].text(), "scenes/s.json: root: Probe.speed: must not be negative");
  EXPECT_EQ(errors[1].text(), "scenes/s.json: root: Probe.numbers[1]: must be greater than 0");

  errors.clear();
  // Zero passes for speed, whose bound is inclusive, though the same value failed in numbers.
  p.speed = 0;
  p.numbers = {1};
  LintChecks().checkTree(p.gameObject(), "scenes/s.json", errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Probe::staticType().sourceFile, "tests/platform/scene/scene_test_types.cpp");
  EXPECT_EQ(Probe::staticType().field("speed")->unit, "m/s");
}

}  // namespace
}  // namespace qv::test
