#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/scene/scene_manager.h"
#include "scene_test_types.h"

namespace qv::test {
namespace {

class SceneManagerTest : public ::testing::Test {
 protected:
  qv::Run run{sceneTestRegistry(), RunOptions{.echoLog = false}};
  SceneManager* scenes = nullptr;

  void SetUp() override {
    ContentLibrary content;
    ContentErrors errors;
    ASSERT_TRUE(content.open(QV_SOURCE_DIR "/tests/fixtures/scenes/manager", errors));
    scenes = &installSceneManager(run, std::move(content));
    // Shared content is loaded before the first scene, as scenes may refer to it. The loadSceneNow
    // call switches at once and needs no frame.
    ASSERT_TRUE(scenes->loadShared(errors));
    ASSERT_TRUE(scenes->loadSceneNow(0));
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      run.frame(1.0f / 60);
  }
  // Frames until the worker has built the scene; bounded so a hang fails.
  void stepUntilReady(AsyncLoad& load) {
    // A held load stops at 0.9, and comparing with 0.89 leaves room for float rounding. The 500
    // passes sleep 2 ms each, so the wait gives up after roughly a second or more.
    for (int i = 0; i < 500 && load.progress() < 0.89f; ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

TEST_F(SceneManagerTest, LoadsByNameOrIndexAtTheEndOfTheFrame) {
  EXPECT_FLOAT_EQ(run.time().fixedDeltaTime, 0.025f);
  EXPECT_EQ(scenes->activeSceneName(), "first");
  ASSERT_NE(run.find("one"), nullptr);

  // Two requests for the same scene within a frame lead to one change: the trace below has a
  // single line for "second".
  scenes->loadScene("second");
  scenes->loadScene("second");
  EXPECT_EQ(scenes->activeSceneIndex(), 0);
  step();
  EXPECT_EQ(scenes->activeSceneIndex(), 1);
  EXPECT_EQ(scenes->activeSceneName(), "second");
  EXPECT_EQ(run.find("one"), nullptr);
  ASSERT_NE(run.find("two/inner"), nullptr);
  EXPECT_TRUE(run.activeScene().renderSettings.fog);
  EXPECT_EQ(run.activeScene().renderSettings.fogEnd, 12.0f);
  // The first scene is recorded at frame 0, and the second after one frame of 1/60 s, which prints
  // as 0.0167.
  EXPECT_EQ(run.trace().events("scene"),
            (std::vector<std::string>{
                R"({"event":"scene","frame":0,"t":0.0000,"name":"first","index":0})",
                R"({"event":"scene","frame":1,"t":0.0167,"name":"second","index":1})"}));

  scenes->loadScene(0);
  step();
  EXPECT_EQ(scenes->activeSceneName(), "first");
}

TEST_F(SceneManagerTest, RefusedScenesAndUnknownNamesLeaveTheActiveSceneInPlace) {
  scenes->loadScene("主线1");
  scenes->loadScene(7);
  step();
  EXPECT_TRUE(run.log().contains("\"主线1\" is not in the build list"));
  EXPECT_TRUE(run.log().contains("no scene with build index 7"));

  scenes->loadScene("broken");
  step();
  EXPECT_EQ(scenes->activeSceneName(), "first");
  EXPECT_NE(run.find("one"), nullptr);
  EXPECT_TRUE(run.log().contains("scenes/broken.json:4: bad: type: unknown component type"));

  auto load = scenes->loadSceneAsync("broken");
  ASSERT_TRUE(load);
  stepUntilReady(*load);
  step();
  EXPECT_TRUE(load->failed());
  // A refused load sets failed() and leaves isDone() false, so code that waits for isDone() alone
  // would wait for ever.
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(scenes->activeSceneName(), "first");
  EXPECT_EQ(scenes->loadSceneAsync("nowhere"), nullptr);
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyUntilAllowedThenSwitchesOnTheMainThread) {
  std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id preparedOn;
  std::string preparedScene;
  // The hook runs on the loader thread and writes these locals there; the test reads them only
  // after waiting for the load below.
  scenes->addPrepareHook([&](Scene& s) {
    preparedOn = std::this_thread::get_id();
    preparedScene = s.name();
  });

  auto load = scenes->loadSceneAsync(1);
  ASSERT_TRUE(load);
  load->allowSceneActivation = false;
  stepUntilReady(*load);
  // Five more frames show that the load really holds and is not just one frame late.
  step(5);
  EXPECT_GE(load->progress(), 0.89f);
  EXPECT_LT(load->progress(), 1.0f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(scenes->activeSceneName(), "first");
  EXPECT_EQ(preparedScene, "second");
  EXPECT_NE(preparedOn, mainThread);

  load->allowSceneActivation = true;
  // Setting the flag does not switch the scene by itself; that takes the next frame.
  EXPECT_FALSE(load->isDone());
  step();
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(scenes->activeSceneName(), "second");
  EXPECT_NE(run.find("two/inner"), nullptr);
}

// A long bake on the loader thread moves the loading bar between the build
// (first half) and 0.9.
TEST_F(SceneManagerTest, PrepareWorkReportsItsShareOnTheLoadingBar) {
  // These are atomic because the hook uses them on the loader thread while the test uses them on
  // the main thread.
  std::atomic<bool> halfway{false}, release{false};
  scenes->addPrepareHook([&](Scene&, const SceneManager::Progress& progress) {
    progress(0.5f);
    halfway = true;
    while (!release)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  auto load = scenes->loadSceneAsync(1);
  ASSERT_TRUE(load);
  for (int i = 0; i < 2000 && !halfway; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(halfway);
  step();
  // The build fills the bar up to 0.45 and the prepare work covers the next 0.45, so half of that
  // work gives 0.45 + 0.225 = 0.675.
  EXPECT_FLOAT_EQ(load->progress(), 0.45f + 0.5f * 0.45f);
  EXPECT_FALSE(load->isDone());
  // The hook loops until this is set, so the load could not finish without it.
  release = true;
  stepUntilReady(*load);
  step();
  EXPECT_TRUE(load->isDone());
}

TEST_F(SceneManagerTest, DeterministicLoadsArriveOnTheSameFrameEveryTime) {
  scenes->setDeterministic(true);
  auto load = scenes->loadSceneAsync(1);
  ASSERT_TRUE(load);
  load->allowSceneActivation = false;
  // Within the frame that asked, every reader sees the same progress.
  EXPECT_EQ(load->progress(), 0.0f);
  // In this mode a single frame brings the load to its hold at 0.9, so the test needs no polling
  // or sleeping.
  step();
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  load->allowSceneActivation = true;
  step();
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(scenes->activeSceneName(), "second");
}

// Held loads nobody can release any more: one whose scene a plain load
// replaced, and one whose requester let go of it. Neither may hold up a
// later background load.
TEST_F(SceneManagerTest, AHeldLoadThatCanNeverBeReleasedDoesNotBlockLaterLoads) {
  for (bool superseded : {true, false}) {
    SCOPED_TRACE(superseded ? "replaced by a plain load" : "let go of");
    // The pass before leaves "second" active, so each pass first goes back to scene 0; otherwise
    // the last check could succeed without a switch.
    ASSERT_TRUE(scenes->loadSceneNow(0));
    auto held = scenes->loadSceneAsync(1);
    ASSERT_TRUE(held);
    held->allowSceneActivation = false;
    stepUntilReady(*held);
    if (superseded) {
      scenes->loadScene("first");
      step();
      EXPECT_TRUE(held->cancelled());
    } else {
      held.reset();
    }
    auto later = scenes->loadSceneAsync(1);
    ASSERT_TRUE(later);
    stepUntilReady(*later);
    step();
    EXPECT_TRUE(later->isDone());
    EXPECT_EQ(scenes->activeSceneName(), "second");
    // In the pass that let go of the load, held is empty and there is nothing to ask.
    if (held) {
      EXPECT_FALSE(held->isDone());
    }
  }
}

// A held load let go of after its scene is built (its owner switched off)
// is dropped quietly: the scene playing stays, and no fallback is taken.
TEST_F(SceneManagerTest, AHeldLoadLetGoOfAfterItIsBuiltLeavesTheSceneInPlace) {
  scenes->setFallbackScene(0);
  // With scene 1 playing, a wrongly taken fallback to scene 0 would show in the active name.
  ASSERT_TRUE(scenes->loadSceneNow(1));
  auto held = scenes->loadSceneAsync(1);
  ASSERT_TRUE(held);
  held->allowSceneActivation = false;
  stepUntilReady(*held);
  held.reset();
  step(5);
  EXPECT_EQ(scenes->activeSceneName(), "second");  // the fallback is "first"
}

// Each way a scene change can fail ends in the fallback scene, which learns why.
TEST_F(SceneManagerTest, AChangeThatCannotHappenGoesToTheFallbackWithItsFault) {
  // The function makes the request and returns the handle of a background load. It returns null
  // for a plain load, and also for a background load of an unknown name, so the loop waits only if
  // there is a handle.
  struct Case {
    const char* what;
    std::function<std::shared_ptr<AsyncLoad>()> ask;
    const char* fault;
  };
  const Case cases[] = {
      {"unknown name",
       [&] {
         scenes->loadScene("主线1");
         return nullptr;
       },
       "\"主线1\" is not in"},
      {"index outside the list",
       [&] {
         scenes->loadScene(7);
         return nullptr;
       },
       "build index 7"},
      {"refused scene",
       [&] {
         scenes->loadScene("broken");
         return nullptr;
       },
       "\"broken\" was refused"},
      {"background, unknown name", [&] { return scenes->loadSceneAsync("nowhere"); },
       "\"nowhere\" is not in"},
      {"background, index outside the list", [&] { return scenes->loadSceneAsync(-1); },
       "build index -1"},
      {"background, refused scene",
       [&] {
         auto load = scenes->loadSceneAsync("broken");
         // The load is not allowed to activate, yet its refusal must still lead to the fallback: a
         // fault does not wait for permission.
         load->allowSceneActivation = false;
         return load;
       },
       "\"broken\" was refused during a background load"},
  };
  scenes->setFallbackScene(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(scenes->loadSceneNow(1));
    // Loading a scene normally clears the fault of the case before, so the text found below
    // belongs to this case.
    EXPECT_EQ(scenes->fallbackFault(), "");
    std::shared_ptr<AsyncLoad> load = c.ask();
    if (load)
      stepUntilReady(*load);
    step();
    EXPECT_EQ(scenes->activeSceneName(), "first");
    EXPECT_NE(scenes->fallbackFault().find(c.fault), std::string::npos) << scenes->fallbackFault();
  }

  // A fallback that is refused itself leaves the player where they are.
  scenes->setFallbackScene(2);
  ASSERT_TRUE(scenes->loadSceneNow(1));
  scenes->loadScene(7);
  step(2);
  EXPECT_EQ(scenes->activeSceneName(), "second");
}

TEST(SceneManagerRunEnd, EndingTheRunDuringABackgroundLoadWaitsForTheWorker) {
  std::shared_ptr<AsyncLoad> load;
  {
    qv::Run run{sceneTestRegistry(), RunOptions{.echoLog = false}};
    ContentLibrary content;
    ContentErrors errors;
    ASSERT_TRUE(content.open(QV_SOURCE_DIR "/tests/fixtures/scenes/manager", errors));
    SceneManager& scenes = installSceneManager(run, std::move(content));
    ASSERT_TRUE(scenes.loadShared(errors));
    ASSERT_TRUE(scenes.loadSceneNow(0));
    load = scenes.loadSceneAsync(1);
    load->allowSceneActivation = false;
    // The run ends here with the worker possibly still building.
  }
  // The ended run holds the load no more: its worker was joined first (a
  // worker outliving the run's registry is caught by the address sanitizer),
  // and the scene never came in.
  EXPECT_EQ(load.use_count(), 1);
  EXPECT_FALSE(load->isDone());
  EXPECT_LT(load->progress(), 1.0f);
}

}  // namespace
}  // namespace qv::test
