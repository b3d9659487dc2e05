/*
 * Registers lint checks by component type, runs them over a small object tree, and compares the
 * resulting error text and the number of components visited.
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
  checks.add<Probe>([](const Probe& p, LintReporter& report) {
    if (p.count < 0)
      report.error("count", "must not be negative");
  });
  int seen = 0;
  checks.add<Component>([&seen](const Component&, LintReporter&) { ++seen; });

  // The tree holds two Probes and one Marker, so the Component check counts three. Only the
  // child's count of -1 is below zero, which gives the single error.
  ContentErrors errors;
  checks.checkTree(root, "scenes/s.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(), "scenes/s.json: root/child: Probe.count: must not be negative");
  EXPECT_EQ(seen, 3);  // a check on a base type sees every derived one
}

}  // namespace
}  // namespace qv::test
