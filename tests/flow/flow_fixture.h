/*
 * Each test gets its own folder and run, opens a level by index, steps frames and looks up objects
 * by path. The raw pointers `scenes`, `saves` and `flag` belong to the current run and are set
 * again by startRun(), so nothing taken from a run may be used after restart().
 */
#pragma once
// A run over tests/fixtures/flow with storage in a fresh folder, physics and
// the scene manager, as the app sets them up. `restart` ends the run (pending
// writes reach the disk) and starts a new one on the same folder.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "common/keys.h"
#include "flow/register_types.h"
#include "flow/save_flag.h"
#include "game_fixture.h"
#include "items/interaction_ray.h"
#include "platform/audio/audio_system.h"
#include "platform/core/run.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/storage.h"
#include "player/global_references.h"

namespace flowtest {

// The values are passed to loadSceneNow() as scene indices, so their order has to match the scene
// order of the flow content.
enum Scene { k标题, k加载, k关卡A, k关卡B, k主线1, k过场, k小游戏2, k关卡C };

using gametest::registry;

class FlowTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  std::unique_ptr<gametest::DataFolder> data;
  std::filesystem::path dataDir;
  std::unique_ptr<qv::Run> run;
  qv::SceneManager* scenes = nullptr;
  qv::SaveStore* saves = nullptr;
  新游戏全局判定* flag = nullptr;
  // Background loads of "主线1" wait here while it is closed.
  std::shared_ptr<std::atomic<bool>> gateOpen = std::make_shared<std::atomic<bool>>(true);
  // Counts builds of "主线1" that got past the gate. Both values are atomic and shared because the
  // prepare hook holds its own copies and can run on a loading thread.
  std::shared_ptr<std::atomic<int>> builtMainLine = std::make_shared<std::atomic<int>>(0);

  void SetUp() override {
    data = std::make_unique<gametest::DataFolder>("flow");
    dataDir = data->path();
    startRun();
  }
  void TearDown() override {
    // The gate opens first, or a load waiting at it would spin on while the run is torn down. The
    // run then ends before its folder is removed.
    gateOpen->store(true);
    run.reset();
    data.reset();
  }

  void startRun(int configuredFlag = 0) {
    run = std::make_unique<qv::Run>(registry(), qv::RunOptions{.echoLog = false});
    qv::installPhysics(*run);
    qv::installAudio(*run);
    saves = &qv::installStorage(*run, qv::UserFolders::inOne(dataDir),
                                {.fileOps = nullptr, .logFile = false})
                 .saves;
    scenes = &gametest::openContent(*run, "flow");
    flag = run->assets().find<新游戏全局判定>("存档标记");
    ASSERT_NE(flag, nullptr);
    // Set before primeSaveFlag() below, which needs the storage and the content in place; with a
    // save on disk the flag reads 1 afterwards.
    flag->是否有存档 = configuredFlag;
    scenes->addPrepareHook([gate = gateOpen, built = builtMainLine](qv::Scene& s) {
      if (s.name() != "主线1")
        return;
      while (!gate->load())
        std::this_thread::yield();
      ++*built;
    });
    primeSaveFlag(*run);
  }
  void restart(int configuredFlag = 0) {
    gateOpen->store(true);
    run.reset();
    startRun(configuredFlag);
  }

  void open(Scene index) { ASSERT_TRUE(scenes->loadSceneNow(index)); }
  void step(int frames = 1, float dt = kFrame) { gametest::step(*run, frames, dt); }
  int active() const { return scenes->activeSceneIndex(); }

  // For paths that must exist and be active, as the result is a reference. anyObject() returns
  // null on a miss.
  qv::GameObject& object(const char* path) {
    qv::GameObject* o = run->find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Inactive objects too, which searches skip.
  qv::GameObject* anyObject(std::string_view path) {
    qv::GameObject* o = gametest::findInScene(*run, path);
    if (!o)
      ADD_FAILURE() << "no object " << path;
    return o;
  }
  template <class T>
  T& component(const char* path) {
    T* c = object(path).getComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  射线检测& backpack() { return component<射线检测>("背包"); }
};

}  // namespace flowtest
