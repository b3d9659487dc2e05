#pragma once
// A run with storage in a fresh folder and the two empty scenes of
// tests/fixtures/settings; `restart` ends the run and starts another on the
// same folder, as a player closing and reopening the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_types.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/input/register_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"
#include "platform/render/register_types.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/storage.h"
#include "platform/ui/register_types.h"
#include "player/register_types.h"
#include "player/touch_look.h"
#include "settings/register_types.h"

namespace settings::test {

inline const qv::Registry& registry() {
  static const qv::Registry r = [] {
    qv::Registry reg;
    qv::registerPhysicsTypes(reg);
    qv::registerAudioTypes(reg);
    qv::registerInputTypes(reg);
    qv::registerUiTypes(reg);
    qv::registerRenderTypes(reg);
    registerPlayerTypes(reg);
    registerSettingsTypes(reg);
    return reg;
  }();
  return r;
}

enum SceneIndex { k菜单, k关卡 };

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dataDir = std::filesystem::temp_directory_path() /
              ("qv_settings_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
               std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    startRun();
  }
  void TearDown() override {
    run.reset();
    std::filesystem::remove_all(dataDir);
  }

  void startRun() {
    run = std::make_unique<qv::Run>(registry(), qv::RunOptions{.seed = 1, .echoLog = false});
    qv::installPhysics(*run);
    qv::installAudio(*run);
    qv::installInput(*run, 1000, 500);
    prefs = &qv::installStorage(*run, qv::UserFolders::inOne(dataDir),
                                {.fileOps = nullptr, .logFile = false})
                 .preferences;
    qv::ContentLibrary content;
    qv::ContentErrors errors;
    ASSERT_TRUE(
        content.open(std::filesystem::path(QV_SOURCE_DIR) / "tests/fixtures/settings", errors));
    scenes = &qv::installSceneManager(*run, std::move(content));
    ASSERT_TRUE(scenes->loadShared(errors));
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

  std::filesystem::path dataDir;
  std::unique_ptr<qv::Run> run;
  qv::Preferences* prefs = nullptr;
  qv::SceneManager* scenes = nullptr;
};

}  // namespace settings::test
