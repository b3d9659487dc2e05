#pragma once
// A tiny physics scene builder shared by the physics tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/run.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"

namespace qv::test {

inline const Registry& physicsRegistry() {
  static Registry r = [] {
    Registry reg;
    registerPhysicsTypes(reg);
    return reg;
  }();
  return r;
}

// Writes "enter:<other>" / "exit:<other>" for each trigger call on its object.
class TriggerLog : public Component {
  QV_TYPE(TriggerLog)
 public:
  std::vector<std::string> calls;
  std::function<void(Collider&)> onEnter;
  void onTriggerEnter(Collider& other) override {
    calls.push_back("enter:" + other.gameObject().name());
    if (onEnter)
      onEnter(other);
  }
  void onTriggerExit(Collider& other) override {
    calls.push_back("exit:" + other.gameObject().name());
  }
};

// Shapes are read when a collider enters the world, so each object is
// configured while inactive and then switched on.
inline BoxCollider& makeBox(Run& run, std::string name, Vec3 position, Vec3 size, int layer = 0,
                            bool isTrigger = false) {
  GameObject& o = run.createObject(std::move(name));
  o.setActive(false);
  o.setLayer(layer);
  o.transform().setPosition(position);
  auto& b = o.addComponent<BoxCollider>();
  b.size = size;
  b.isTrigger = isTrigger;
  o.setActive(true);
  return b;
}

// Feet at `feet`: a capsule 2 m tall, 0.5 m radius.
inline CharacterController& makeController(Run& run, Vec3 feet, std::string name = "player") {
  GameObject& o = run.createObject(std::move(name));
  o.setActive(false);
  o.transform().setPosition(feet);
  auto& c = o.addComponent<CharacterController>();
  c.center = {0, 1, 0};
  o.setActive(true);
  return c;
}

class PhysicsTest : public ::testing::Test {
 protected:
  explicit PhysicsTest(PhysicsSettings settings = {}) : world(installPhysics(run, settings)) {}

  qv::Run run{physicsRegistry(), RunOptions{.echoLog = false}};
  PhysicsWorld& world;

  BoxCollider& box(std::string name, Vec3 position, Vec3 size, int layer = 0,
                   bool isTrigger = false) {
    return makeBox(run, std::move(name), position, size, layer, isTrigger);
  }
  // The floor's top face is at y = 0.
  BoxCollider& floor(float half = 20) {
    return box("floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half});
  }

  GameObject& inactive(std::string name, Vec3 position) {
    GameObject& o = run.createObject(std::move(name));
    o.setActive(false);
    o.transform().setPosition(position);
    return o;
  }
  CharacterController& controller(Vec3 feet, std::string name = "player") {
    return makeController(run, feet, std::move(name));
  }
  void step(int frames = 1, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i)
      run.frame(dt);
  }
};

}  // namespace qv::test
