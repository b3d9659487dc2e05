#pragma once
// A tiny level for the player's tests: the player root with its camera pivot
// and ground point, the main canvas with the joystick, the HUD holder, a
// floor. Each test adds the components it is about.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/animation/animator.h"
#include "platform/animation/register_types.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_types.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/input/register_types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"
#include "platform/ui/joystick.h"
#include "platform/ui/register_types.h"
#include "platform/ui/slider.h"
#include "player/register_types.h"

namespace player::test {

inline const qv::Registry& playerRegistry() {
  return gametest::registry();
}

constexpr float kDt = 1.0f / 60;
constexpr int kGroundLayer = 8;
constexpr int kMetalLayer = 9;

class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() : physics(qv::installPhysics(run)), input(qv::installInput(run, 1000, 500)) {
    qv::installAudio(run);
  }

  qv::Run run{playerRegistry(), qv::RunOptions{.seed = 7, .echoLog = false}};
  qv::PhysicsWorld& physics;
  qv::InputSystem& input;

  void step(int frames = 1, float dt = kDt) { gametest::step(run, frames, dt); }

  // An object that stays inactive until `live` is called, so components
  // are configured before they wake.
  qv::GameObject& object(std::string name, qv::GameObject* parent = nullptr) {
    qv::GameObject& o = run.createObject(std::move(name), parent ? &parent->transform() : nullptr);
    o.setActive(false);
    return o;
  }

  qv::BoxCollider& ground(qv::Vec3 centre, int layer, float half = 20) {
    qv::GameObject& o = object("ground");
    o.setLayer(layer);
    o.transform().setPosition(centre - qv::Vec3{0, 0.5f, 0});
    auto& b = o.addComponent<qv::BoxCollider>();
    b.size = {2 * half, 1, 2 * half};
    o.setActive(true);
    return b;
  }

  // "角色" with "角色/空/摄像机" (child 0) and the ground point (child 1).
  qv::GameObject& playerRoot(qv::Vec3 feet = {}) {
    qv::GameObject& root = object("角色");
    root.setTag("玩家");
    root.transform().setPosition(feet);
    qv::GameObject& pivot = run.createObject("空", &root.transform());
    pivot.transform().setLocalPosition({0, 1.6f, 0});
    run.createObject("摄像机", &pivot.transform());
    run.createObject("地面", &root.transform());
    auto& c = root.addComponent<qv::CharacterController>();
    c.center = {0, 1, 0};
    root.addComponent<qv::AudioSource>();
    return root;
  }

  // "画布" with the joystick below it.
  qv::GameObject& canvas() {
    qv::GameObject& c = object("画布");
    qv::GameObject& stick = run.createObject("摇杆", &c.transform());
    stick.addComponent<qv::Joystick>().deadZone = 0;
    return c;
  }

  qv::Slider& slider(qv::GameObject& on, float max, float value) {
    auto& s = on.addComponent<qv::Slider>();
    s.maxValue = max;
    s.setValue(value);
    return s;
  }

  qv::AudioClip& clip(std::string name) {
    auto c = std::make_unique<qv::AudioClip>();
    c->name = name;
    c->setSamples(std::vector<float>(8000, 0.1f), 8000);
    return static_cast<qv::AudioClip&>(run.assets().add(std::move(c)));
  }

  // The states and bools the player's components use, none with tracks.
  qv::Animator& animator(qv::GameObject& on) {
    auto c = std::make_unique<qv::AnimatorController>();
    c->name = "animator" + std::to_string(++assetCount_);
    c->definition = R"({"parameters": [{"name": "p", "type": "bool"},
                                        {"name": "qqq", "type": "bool"}],
                        "default": "Idle",
                        "states": [{"name": "Idle"}, {"name": "回头"}, {"name": "转回"},
                                   {"name": "躲藏"}, {"name": "取消躲藏"}, {"name": "喝掉他"}]})";
    auto& controller = static_cast<qv::AnimatorController&>(run.assets().add(std::move(c)));
    auto& a = on.addComponent<qv::Animator>();
    a.controller = &controller;
    return a;
  }

  std::vector<std::string> deaths() { return run.trace().events("death"); }

 private:
  int assetCount_ = 0;
};

}  // namespace player::test
