/*
 * Runs the content checks for hostiles over loaded fixture scenes and compares the text of the
 * faults they report. Each test loads a scene, in most cases spoils one or two fields in memory,
 * and then walks the scene's roots again, so no step is needed between the change and the check.
 * The scenes as authored must give no text at all, which lets the other tests blame a fault on
 * their own change.
 */
#include "hostiles/hostiles_lint.h"
#include "hostiles/hostiles_load_checks.h"
#include "hostiles/monster.h"
#include "hostiles/random_attacker.h"
#include "hostiles/tv_level_switch.h"
#include "hostiles_fixture.h"
#include "platform/animation/animator.h"

namespace hostiles::test {
namespace {

class HostilesLint : public HostilesTest {
 protected:
  // Takes the function that registers the checks, so the same walk serves the lint rules and the
  // load-time rules. The faults come back one per line; an empty string means none.
  std::string lint(void (*add)(qv::LintChecks&) = addHostilesLintChecks) {
    qv::LintChecks checks;
    add(checks);
    qv::ContentErrors errors;
    for (const auto& root : run->activeScene().roots())
      checks.checkTree(*root, "scene", errors);
    std::string all;
    for (const auto& e : errors)
      all += e.text() + "\n";
    return all;
  }
};

TEST_F(HostilesLint, TheFixtureScenesAreClean) {
  for (SceneIndex scene : {k怪, k随机袭击, k切皮者, k电视}) {
    load(scene);
    EXPECT_EQ(lint(), "") << scene;
  }
}

TEST_F(HostilesLint, RefusesAnAppearanceRadiusWithNoOffsetToDraw) {
  load(k随机袭击);
  auto& attacker = component<随机袭击模式>("袭击模式");
  struct Case {
    float radius;
    // The bound is strict: 1.5 itself is refused, 1.51 passes.
    bool refused;
  } cases[] = {{1.0f, true}, {1.5f, true}, {1.51f, false}};
  for (const Case& c : cases) {
    attacker.位置半径 = c.radius;
    EXPECT_EQ(lint().find("随机袭击模式.位置半径: must be greater than 1.5") != std::string::npos,
              c.refused)
        << c.radius;
  }
}

TEST_F(HostilesLint, RefusesAMonsterWithoutWaypointsAndASwitchThatWouldRepeat) {
  load(k怪);
  component<怪>("怪").父物体 = &object("后处理").transform();
  run->createObject("沙发").addComponent<电视关卡临时脚本>().销毁物体 = &object("后处理");
  const std::string faults = lint();
  EXPECT_NE(faults.find("怪.父物体: needs at least one waypoint child"), std::string::npos);
  EXPECT_NE(faults.find("电视关卡临时脚本.销毁物体: must be this object or one that contains it"),
            std::string::npos);
}

TEST_F(HostilesLint, AtLoadAnimatorsMustHaveTheBoolsTheirHostilesSet) {
  load(k电视);
  EXPECT_EQ(lint(addHostilesLoadChecks), "");
  auto controller = std::make_unique<qv::AnimatorController>();
  controller->name = "只会跑";
  ASSERT_TRUE(controller->parse(
      R"({"parameters": [{"name": "run", "type": "bool"}], "default": "A", "states": [{"name": "A"}]})",
      "test", run->log()));
  // The run's assets take ownership of the controller; the animator only gets a pointer, which
  // must outlive this statement.
  component<qv::Animator>("跟随者").controller =
      &static_cast<qv::AnimatorController&>(run->assets().add(std::move(controller)));
  EXPECT_NE(
      lint(addHostilesLoadChecks).find("追踪摄像机.动画: controller '只会跑' has no bool 'qqq'"),
      std::string::npos);
}

}  // namespace
}  // namespace hostiles::test
