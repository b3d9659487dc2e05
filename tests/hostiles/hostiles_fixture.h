#pragma once
// The hostiles' tests run the small scenes of tests/fixtures/hostiles (a
// room with its navmesh, the player, one hostile each), the same scenes the
// headless runner plays.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"

namespace hostiles::test {

enum SceneIndex { k怪, k随机袭击, k切皮者, k电视 };

// A power of two, so sums of frames meet 5.0, 6.0 and 10.0 exactly.
constexpr float kDt = 1.0f / 64;

class HostilesTest : public ::testing::Test {
 protected:
  std::unique_ptr<qv::Run> run;

  // Loads the scene; its components start on the first step, so what a
  // test sets before that is what they start with.
  void load(SceneIndex scene, std::uint64_t seed = 5) {
    run = std::make_unique<qv::Run>(gametest::registry(),
                                    qv::RunOptions{.seed = seed, .echoLog = false});
    const std::filesystem::path dir =
        std::filesystem::path(QV_SOURCE_DIR) / "tests/fixtures/hostiles";
    qv::installInput(*run, 1000, 500);
    qv::installPhysics(*run);
    qv::installNavigation(*run);
    qv::installAnimation(*run, dir);
    qv::installAudio(*run, dir);
    ASSERT_TRUE(gametest::openContent(*run, "hostiles").loadSceneNow(scene));
  }

  void step(int frames = 1, float dt = kDt) { gametest::step(*run, frames, dt); }

  qv::GameObject& object(std::string_view path) {
    qv::GameObject* o = find(path);
    if (!o)
      throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
  // Inactive objects too, which searches skip; null once destroyed.
  qv::GameObject* find(std::string_view path) { return gametest::findInScene(*run, path); }
  template <class T>
  T& component(std::string_view path) {
    T* c = object(path).getComponent<T>();
    if (!c)
      throw std::runtime_error("no component on " + std::string(path));
    return *c;
  }

  qv::Transform& player() { return object("角色").transform(); }
  bool active(std::string_view path) {
    qv::GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  std::vector<std::string> events(std::string_view kind) { return run->trace().events(kind); }
};

}  // namespace hostiles::test
