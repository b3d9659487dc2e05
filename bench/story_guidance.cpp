// A 100 m floor scattered with guidance: task spots and subtitle zones,
// most far from the player and a few in range, their sight rays cast each
// frame the player stands in them. What guidance costs a frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "platform/core/run.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"
#include "story/area_subtitle.h"
#include "story/register_types.h"
#include "story/task_system.h"

namespace qv::bench {
namespace {

const Registry& registry() {
  static const Registry r = [] {
    Registry reg;
    registerPhysicsTypes(reg);
    registerUiTypes(reg);
    registerStoryTypes(reg);
    return reg;
  }();
  return r;
}

constexpr float kHalf = 50, kDt = 1.0f / 60;

struct Field {
  std::unique_ptr<Run> run;
  Transform* player = nullptr;

  explicit Field(int spots) {
    run = std::make_unique<Run>(registry(), RunOptions{.seed = 4, .echoLog = false});
    installPhysics(*run);
    auto scene = std::make_unique<Scene>("引导", 0);
    GameObject& floor = scene->createObject("地面");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {2 * kHalf, 1, 2 * kHalf};
    GameObject& body = scene->createObject("角色");
    body.setTag("玩家");
    body.transform().setPosition({0, 1, 0});
    body.addComponent<CharacterController>();
    player = &body.transform();
    GameObject& panel = scene->createObject("字幕");
    auto& text = panel.addComponent<Text>();
    GameObject& taskPanel = scene->createObject("任务面板");
    auto& taskText = taskPanel.addComponent<Text>();

    // One spot in eight stands within its radius of the player's circle.
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> far(-kHalf, kHalf), near(-2, 2);
    for (int i = 0; i < spots; ++i) {
      const bool close = i % 8 == 0;
      const Vec3 at{close ? near(rng) : far(rng), 1, close ? near(rng) : far(rng)};
      GameObject& spot = scene->createObject(i % 2 ? "字幕区" : "任务点");
      spot.transform().setPosition(at);
      GameObject& eye = scene->createObject("眼", &spot.transform());
      if (i % 2) {
        auto& zone = spot.addComponent<区域字幕>();
        zone.自身 = &eye.transform();
        zone.射线检测距离 = 4;
        zone.玩家 = player;
        zone.字幕 = &panel;
        zone.字幕文字 = &text;
        zone.字幕内容 = "灯在嗡嗡响。";
      } else {
        auto& task = spot.addComponent<任务系统>();
        task.任务总组件 = &taskPanel;
        task.任务文本 = &taskText;
        task.任务内容 = "找到出去的门";
        task.自身 = &eye.transform();
        task.射线检测距离 = 4;
      }
    }
    run->activateScene(std::move(scene));
    for (int i = 0; i < 60; ++i)
      frame();
  }
  // The player walks a circle of 1 m around the centre.
  void frame() {
    const double t = run->time().time;
    player->setPosition(Vec3{float(std::cos(t)), 1, float(std::sin(t))});
    run->frame(kDt);
  }
};

// Whole frames: against an empty field, the difference is guidance's share.
void BM_GuidanceFrame(benchmark::State& state) {
  Field field(int(state.range(0)));
  for (auto _ : state)
    field.frame();
}
BENCHMARK(BM_GuidanceFrame)->Arg(0)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv::bench
