/*
 * Runs the components that lead from one scene to the next and checks on which frame the active
 * scene changes. Each test opens a scene, adds the component, sets its fields before the first
 * step and then counts frames. Loads of "主线1" are built in real time and can be held by a gate, so
 * those tests step close to the hand-over, wait for the build and only then take the deciding
 * frames. Waiting first makes sure that the game time or the skip, and not a slow build, decides
 * the result.
 */
#include "flow_fixture.h"

#include "flow/async_scene_loading.h"
#include "flow/async_timed_loading.h"
#include "flow/auto_skip_on_time.h"
#include "flow/cutscene_transition.h"
#include "flow/scene_loading.h"
#include "flow/scene_switch.h"
#include "flow/tv_cutscene_transition.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/slider.h"

namespace flowtest {
namespace {

class SceneLoadingTest : public FlowTest {
 protected:
  template <class T>
  T& add(const char* name = "流程") {
    return run->createObject(name).addComponent<T>();
  }
  // Lets frames pass in real time until the held load of "主线1" is built.
  void waitForMainLineBuilt() {
    // There is no time limit here: the load must already be under way and the gate open, or the
    // test hangs.
    while (builtMainLine->load() == 0)
      std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};

TEST_F(SceneLoadingTest, LoadingSceneGoesOnByTheFlag) {
  struct Case {
    int flag;
    bool saved;
    int expected;
  } cases[] = {
      {0, true, k过场},  // the save file is not read
      {1, true, k关卡B},
      {2, true, k加载},  // other values wait for good
      {1, false, k加载},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    saves->deleteFile(saveFile::kName);
    if (c.saved)
      saves->saveInt(saveFile::kSceneIndex, k关卡B);
    open(k加载);
    auto& loader = add<场景加载>();
    loader.存档判定数值 = flag;
    flag->是否有存档 = c.flag;
    loader.加载时长 = 1;
    loader.无存档加载场景序号 = k过场;
    // The wait of 1 s is not over after 59 default frames and is over after 61. The exact frame is
    // left open, since summed frame times may round.
    step(59);
    EXPECT_EQ(active(), k加载);
    step(2);
    EXPECT_EQ(active(), c.expected);
  }
}

TEST_F(SceneLoadingTest, LoadingSceneRetriesAFailingReadAndLoadsAtOnceWithNoWait) {
  open(k加载);
  auto& loader = add<场景加载>();
  loader.存档判定数值 = flag;
  flag->是否有存档 = 1;
  loader.加载时长 = 0;
  // Nothing has been saved in this test, so the read fails on all three frames. The loader has to
  // try again on each frame, which the switch right after the save is written shows.
  step(3);
  EXPECT_EQ(active(), k加载);
  saves->saveInt(saveFile::kSceneIndex, k关卡B);
  step();
  EXPECT_EQ(active(), k关卡B);

  open(k加载);
  auto& fresh = add<场景加载>();
  fresh.存档判定数值 = flag;
  flag->是否有存档 = 0;
  // 加载时长 is left unset on this loader, and one frame is still enough.
  fresh.无存档加载场景序号 = k过场;
  step();
  EXPECT_EQ(active(), k过场);
}

// 0.25 s frames add up exactly, so 56.0 is met on frame 224.
TEST_F(SceneLoadingTest, CutsceneHandsOverAtFiftySixSecondsWithoutSkip) {
  open(k过场);
  add<时间一到自动跳过>();
  // 222 frames make 55.5 s, the next one 55.75 and the one after it 56.0, so the last two single
  // steps stand on either side of the bound.
  step(222, 0.25f);
  waitForMainLineBuilt();
  step(1, 0.25f);
  EXPECT_EQ(active(), k过场);
  step(1, 0.25f);
  EXPECT_EQ(active(), k主线1);
}

TEST_F(SceneLoadingTest, CutsceneSkipWaitsOnlyForTheLoad) {
  // Closing the gate before the load can start leaves the load as the only thing that holds the
  // switch once the skip has been asked for.
  gateOpen->store(false);
  open(k过场);
  auto& skip = add<时间一到自动跳过>();
  step(30);
  skip.提前跳过1();
  step(60);
  EXPECT_EQ(active(), k过场) << "a slow load holds the hand-over";
  gateOpen->store(true);
  waitForMainLineBuilt();
  step();
  EXPECT_EQ(active(), k主线1);
}

TEST_F(SceneLoadingTest, TimedLoaderAllowsActivationOnlyPastItsTimeInPhysicsSteps) {
  open(k过场);
  auto& timed = add<异步加载时间版>();
  timed.场景 = "主线1";
  timed.加载时间 = 2;
  // Eight 0.25 s physics steps make exactly 2 s: not yet more than 2.
  run->time().fixedDeltaTime = 0.25f;
  // Frames as long as the physics step run one step each: seven make 1.75, the eighth makes 2.0
  // and the ninth passes the bound with 2.25.
  step(7, 0.25f);
  waitForMainLineBuilt();
  step(1, 0.25f);
  ASSERT_EQ(active(), k过场);
  EXPECT_EQ(timed.时间, 2.0f);
  step(1, 0.25f);
  EXPECT_EQ(active(), k主线1);
}

TEST_F(SceneLoadingTest, MiniGameLoaderStartsOnActivationAndShowsProgress) {
  open(k关卡B);
  qv::GameObject& loaderObject = run->createObject("加载小游戏");
  // Switched off before the component is added, so that the three frames below cannot start the
  // load.
  loaderObject.setActive(false);
  auto& loader = loaderObject.addComponent<异步加载场景>();
  auto& bar = run->createObject("进度").addComponent<qv::Slider>();
  loader.灵敏度 = &bar;
  step(3);
  EXPECT_EQ(active(), k关卡B);
  loaderObject.setActive(true);
  // Progress shown while the build runs; the switch once only activation is left.
  float shown = -1;
  // The build takes real time, so the number of frames is unknown; 600 rounds bound the wait. The
  // bar is part of the scene being left, so it is read before each step and not after the switch.
  for (int i = 0; i < 600 && active() == k关卡B; ++i) {
    shown = bar.value();
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(active(), k小游戏2);
  EXPECT_GE(shown, 0.0f);
  EXPECT_LE(shown, 0.9f);
}

TEST_F(SceneLoadingTest, TimedCutsceneLoadsByTimeOrSkip) {
  open(k过场);
  auto& cg = add<CG转场>();
  cg.CGtime = 2;
  cg.场景序号 = k关卡B;
  // Seven frames make 1.75 s and the eighth makes exactly 2.0, which already loads: the bound is
  // included here, unlike in the timed loader above.
  step(7, 0.25f);
  EXPECT_EQ(active(), k过场);
  step(1, 0.25f);
  EXPECT_EQ(active(), k关卡B);

  open(k过场);
  auto& skipped = add<CG转场>();
  // A time far out of reach, so that only the skip can cause the load.
  skipped.CGtime = 100;
  skipped.场景序号 = k主线1;
  step();
  skipped.跳过();
  step();
  EXPECT_EQ(active(), k主线1);

  open(k过场);
  add<场景转换>().场景序号 = k标题;
  run->find("流程")->getComponent<场景转换>()->onload();
  step();
  EXPECT_EQ(active(), k标题);
}

TEST_F(SceneLoadingTest, SightTriggerNeedsStrictRangeAndAHit) {
  // The rows separate the two conditions: at exactly 5 both colliders are there and the distance
  // alone refuses, while at 4.99 a hit on the wall is enough even though the player has no body.
  struct Case {
    const char* name;
    float playerZ;
    bool blocker;
    bool body;
    bool loads;
  } cases[] = {
      {"exactly at range", 5.0f, true, true, false},
      {"just inside, body on the ray", 4.99f, false, true, true},
      {"just inside, something else on the ray", 4.99f, true, false, true},
      {"just inside, nothing on the ray", 4.99f, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(k过场);
    qv::GameObject& player = run->createObject("角色");
    player.transform().setPosition({0, 0, c.playerZ});
    if (c.body)
      player.addComponent<qv::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    if (c.blocker) {
      qv::GameObject& wall = run->createObject("墙");
      wall.transform().setPosition({0, 0, 2});
      wall.addComponent<qv::BoxCollider>().size = {3, 3, 0.2f};
    }
    qv::GameObject& tv = run->createObject("电视");
    auto& trigger = tv.addComponent<电视临时CG转>();
    qv::GameObject& eye = run->createObject("眼", &tv.transform());
    // From the eye, 1 m up, a player at z 4.99 is about 5.09 away, beyond the range of 5. The rows
    // that load therefore pass only if the range is not measured from the eye.
    eye.transform().setLocalPosition({0, 1, 0});
    trigger.自身 = &eye.transform();
    trigger.玩家 = &player.transform();
    trigger.射线检测距离 = 5;
    trigger.场景序号 = k关卡B;
    step(2);
    EXPECT_EQ(active(), c.loads ? k关卡B : k过场);
  }
}

}  // namespace
}  // namespace flowtest
