#pragma once
// A run with storage in a fresh folder and the two empty scenes of
// tests/fixtures/settings; `restart` ends the run and starts another on the
// same folder, as a player closing and reopening the game.

#include <memory>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/storage.h"
#include "player/touch_look.h"

namespace settings::test {

enum SceneIndex { k菜单, k关卡 };

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { startRun(); }
  void TearDown() override { run.reset(); }

  void startRun() {
    run = std::make_unique<qv::Run>(gametest::registry(),
                                    qv::RunOptions{.seed = 1, .echoLog = false});
    qv::installPhysics(*run);
    qv::installAudio(*run);
    qv::installInput(*run, 1000, 500);
    prefs = &qv::installStorage(*run, qv::UserFolders::inOne(data.path()),
                                {.fileOps = nullptr, .logFile = false})
                 .preferences;
    scenes = &gametest::openContent(*run, "settings");
    ASSERT_TRUE(scenes->loadSceneNow(k关卡));
  }
  // Leaving the run waits for its writes, as quitting the game does.
  void restart() {
    run.reset();
    startRun();
  }

  void step(int frames = 1, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i)
      run->frame(dt);
  }

  qv::GameObject& object(std::string name, qv::GameObject* parent = nullptr) {
    return run->createObject(std::move(name), parent ? &parent->transform() : nullptr);
  }

  // "角色/空/摄像机" with its touch look.
  滑动& player() {
    qv::GameObject& root = object("角色");
    qv::GameObject& pivot = object("空", &root);
    return object("摄像机", &pivot).addComponent<滑动>();
  }

  qv::AudioClip& clip(const std::string& name) {
    auto c = std::make_unique<qv::AudioClip>();
    c->name = name;
    c->setSamples(std::vector<float>(800, 0.1f), 8000);
    return static_cast<qv::AudioClip&>(run->assets().add(std::move(c)));
  }

  std::vector<std::string> sounds() const { return run->trace().events("sound"); }

  gametest::DataFolder data{"settings"};
  std::unique_ptr<qv::Run> run;
  qv::Preferences* prefs = nullptr;
  qv::SceneManager* scenes = nullptr;
};

}  // namespace settings::test
