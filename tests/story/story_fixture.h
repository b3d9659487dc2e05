#pragma once
// The story's tests run the two small scenes of tests/fixtures/story: a
// guidance field (a task behind a wall, two subtitle zones sharing a panel,
// a tip, the hiding images, a delayed reveal) and a story room (a story
// trigger and a cut-scene trigger beside a random attacker).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "game_fixture.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"

namespace storytest {

enum Scene { k引导, k剧情 };

// A power of two, so sums of frames meet 0.5, 3.0 and 4.0 exactly.
constexpr float kDt = 1.0f / 64;

class StoryTest : public ::testing::Test {
 public:  // the content-check cases spoil the scene through these
  std::unique_ptr<qv::Run> run;

  // The scene's components start on the first step, so what a test sets
  // before that is what they start with.
  void load(Scene scene, std::uint64_t seed = 3) {
    run = std::make_unique<qv::Run>(gametest::registry(),
                                    qv::RunOptions{.seed = seed, .echoLog = false});
    const auto dir = std::filesystem::path(QV_SOURCE_DIR) / "tests/fixtures/story";
    qv::installPhysics(*run);
    qv::installAnimation(*run, dir);
    qv::installAudio(*run, dir);
    ASSERT_TRUE(gametest::openContent(*run, "story").loadSceneNow(scene));
  }
  void step(int frames = 1) { gametest::step(*run, frames, kDt); }

  // Inactive objects too, which searches skip; null once destroyed.
  qv::GameObject* find(std::string_view path) { return gametest::findInScene(*run, path); }
  qv::GameObject& object(std::string_view path) {
    qv::GameObject* o = find(path);
    if (!o)
      throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
  template <class T>
  T& component(std::string_view path) {
    T* c = object(path).getComponent<T>();
    if (!c)
      throw std::runtime_error("no component on " + std::string(path));
    return *c;
  }
  bool active(std::string_view path) {
    qv::GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  // Puts a body exactly there, its controller off during the move.
  void place(std::string_view path, qv::Vec3 at) {
    auto* controller = object(path).getComponent<qv::CharacterController>();
    if (controller)
      controller->setEnabled(false);
    object(path).transform().setPosition(at);
    if (controller)
      controller->setEnabled(true);
  }
};

}  // namespace storytest
