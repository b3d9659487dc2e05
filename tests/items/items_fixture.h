/*
 * Provides ItemsTest, the base of the item tests, which starts a run, builds the level on request
 * and reads results back. SetUp() stops at the loaded scene; a test calls buildLevel(), places
 * objects with prop() or ahead(), and calls step() so that the scan finds them. Results come from
 * the live objects, from the backpack lists on `ray`, and from the run's trace for hints and
 * sounds. The level pointers refer to the latest buildLevel(), so a test that loads the scene
 * again must build again before using them.
 */
#pragma once
// A tiny level for the item tests, built in code inside the empty scene
// "关卡" of tests/fixtures/items: the player root with its camera (the main
// camera, at eye height looking along +z), the HUD canvas, the holder of the
// global references, and the interaction component with its markers, hint
// template, backpack panel, slot templates and paper view. Storage lives in
// a fresh folder, so the preferences start empty.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "flow/register_types.h"
#include "game_fixture.h"
#include "items/arcade_cabinet.h"
#include "items/document_view.h"
#include "items/elevator_code.h"
#include "items/elevator_refuel.h"
#include "items/interaction_ray.h"
#include "items/item_presence.h"
#include "items/key_door_trigger.h"
#include "items/key_holder.h"
#include "items/ladder_count.h"
#include "items/paper_drag.h"
#include "items/password_door_settings.h"
#include "items/register_types.h"
#include "items/vending_machine.h"
#include "platform/animation/animator.h"
#include "platform/animation/register_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_types.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/input/register_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_types.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/register_types.h"
#include "platform/storage/storage.h"
#include "platform/ui/canvas.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"
#include "player/first_person_movement.h"
#include "player/global_references.h"
#include "player/register_types.h"
#include "player/run_and_sanity.h"
#include "player/touch_look.h"

namespace items::test {

// The values are scene indices, passed to loadSceneNow() and stored in ray->CG, so their order
// must match the scene list of the "items" content.
enum SceneIndex { k关卡, k梯子CG, k电视过度场景, k目的地, k小游戏2 };

using gametest::registry;

constexpr float kDt = 1.0f / 60;
// Props are placed relative to this point, which puts an offset along z on the camera's axis.
constexpr qv::Vec3 kEye{0, 1.6f, 0};

class ItemsTest : public ::testing::Test {
 protected:
  std::unique_ptr<gametest::DataFolder> data;
  std::filesystem::path dataDir;
  std::unique_ptr<qv::Run> run;
  // Borrowed from `run`, like the level pointers below: startRun() sets these four, and they end
  // with the run.
  qv::SceneManager* scenes = nullptr;
  qv::Preferences* prefs = nullptr;
  qv::SaveStore* saves = nullptr;
  qv::InputSystem* input = nullptr;

  // The level.
  qv::GameObject* player = nullptr;
  qv::GameObject* eye = nullptr;
  qv::GameObject* hud = nullptr;
  qv::GameObject* drinkAnimation = nullptr;
  射线检测* ray = nullptr;
  qv::GameObject* marker1 = nullptr;
  qv::GameObject* marker2 = nullptr;
  qv::GameObject* panel = nullptr;
  qv::GameObject* slots = nullptr;
  qv::GameObject* paperView = nullptr;
  纸质拖动* drag = nullptr;
  qv::MeshRenderer* page = nullptr;

  void SetUp() override {
    data = std::make_unique<gametest::DataFolder>("items");
    dataDir = data->path();
    startRun();
  }
  void TearDown() override {
    // The run goes before the folder, because its storage works inside it.
    run.reset();
    data.reset();
  }

  // Uses the existing `dataDir`, so another call would start a new run on the same folder. The
  // level pointers would then be stale until buildLevel().
  void startRun() {
    // A fixed seed keeps random choices the same from one test run to the next.
    run = std::make_unique<qv::Run>(registry(), qv::RunOptions{.seed = 3, .echoLog = false});
    qv::installPhysics(*run);
    qv::installAudio(*run);
    input = &qv::installInput(*run, 1000, 500);
    qv::Storage storage = qv::installStorage(*run, qv::UserFolders::inOne(dataDir),
                                             {.fileOps = nullptr, .logFile = false});
    prefs = &storage.preferences;
    saves = &storage.saves;
    scenes = &gametest::openContent(*run, "items");
    // GoogleTest skips the test body after a fatal failure in SetUp(), though a derived SetUp()
    // still runs on.
    ASSERT_TRUE(scenes->loadSceneNow(k关卡));
  }

  void step(int frames = 1, float dt = kDt) { gametest::step(*run, frames, dt); }
  // Adding 0.5 rounds to the nearest frame: 0.2 s at 1/60 is 12 frames, which plain truncation
  // could make 11.
  void stepSeconds(double seconds, float dt = kDt) { step(int(seconds / dt + 0.5), dt); }

  // Objects join the live scene at once; their start waits for the next
  // frame, so what a test sets before its first step is what they start with.
  qv::GameObject& object(std::string name, qv::GameObject* parent = nullptr) {
    qv::GameObject& o = run->createObject(std::move(name), parent ? &parent->transform() : nullptr);
    return o;
  }

  qv::AudioClip& clip(const std::string& name) {
    auto c = std::make_unique<qv::AudioClip>();
    c->name = name;
    // 800 samples at 8000 per second make a clip of 0.1 s. Its name is what lastSoundIs() looks
    // for.
    c->setSamples(std::vector<float>(800, 0.1f), 8000);
    return static_cast<qv::AudioClip&>(run->assets().add(std::move(c)));
  }
  qv::Material& material(const std::string& name) {
    auto m = std::make_unique<qv::Material>();
    m->name = name;
    return static_cast<qv::Material&>(run->assets().add(std::move(m)));
  }

  // An object with a first child carrying a text: hint and slot templates.
  qv::GameObject& labelled(std::string name, qv::GameObject* parent) {
    qv::GameObject& o = object(std::move(name), parent);
    // The text must be on child 0, where the tests read the hint text and the slot counts.
    object("文字", &o).addComponent<qv::Text>();
    return o;
  }

  // The whole level, live. `slotTemplates`: item numbers 1..n have templates.
  void buildLevel(int slotTemplates = 10) {
    player = &object("角色");
    player->setTag("玩家");
    qv::GameObject& pivot = object("空", player);
    eye = &object("摄像机", &pivot);
    // The height sits on the pivot and the camera stays at its origin, so turning the pivot turns
    // the view without moving the eye.
    pivot.transform().setLocalPosition(kEye);
    eye->setTag("MainCamera");
    eye->addComponent<qv::Camera>();
    eye->addComponent<滑动>();
    object("地面", player);
    auto& movement = player->addComponent<移动>();
    movement.摄像机 = &eye->transform();
    auto& sanity = player->addComponent<跑步和san值组件>();
    drinkAnimation = &object("喝水动画", player);
    drinkAnimation->setActive(false);
    sanity.喝掉杏仁水动画 = drinkAnimation;

    hud = &object("HUD");
    hud->addComponent<qv::Canvas>();
    qv::GameObject& holder = object("玩家画布");
    auto& globals = holder.addComponent<全局变量>();
    globals.画布 = hud;

    qv::GameObject& rayObject = object("交互");
    rayObject.addComponent<qv::AudioSource>();
    ray = &rayObject.addComponent<射线检测>();
    globals.背包 = ray;
    // The comparison is strict: a prop at 2.999 is a candidate and one at 3 is not.
    ray->射线检测距离 = 3;
    marker1 = &object("标记1", hud);
    marker2 = &object("标记2", hud);
    // Markers start hidden, so an active one was switched on by the ray.
    marker1->setActive(false);
    marker2->setActive(false);
    ray->跟随物体1 = marker1;
    ray->跟随物体2 = marker2;
    ray->拾取声音 = &clip("拾取");
    ray->错误声音 = &clip("错误");
    // Position matters, since the component is given a plain list: refusal, door, paper.
    ray->音效合集 = {&clip("拒绝"), &clip("开门"), &clip("纸张")};
    ray->画布 = hud;
    qv::GameObject& templates = object("模板");
    // An inactive parent keeps the templates out of the live level; a hint appears as a copy under
    // the HUD.
    templates.setActive(false);
    ray->提示信息 = &labelled("提示", &templates);
    // Numbers start at 1. Passing 9 leaves item 10 without a template, which the panel test relies
    // on.
    for (int n = 1; n <= slotTemplates; ++n)
      ray->对象池.emplace_back(&labelled(slotName(n), &templates));
    panel = &object("背包面板");
    panel->setActive(false);
    slots = &object("显示器", panel);
    ray->背包 = panel;
    ray->显示器 = slots;
    paperView = &object("纸质显示");
    paperView->setActive(false);
    drag = &object("纸页", paperView).addComponent<纸质拖动>();
    qv::GameObject& paper = object("纸质", paperView);
    page = &paper.addComponent<qv::MeshRenderer>();
    ray->纸质显示 = paperView;
    ray->纸质 = &paper;
    ray->纸质材质 = {&material("第一页"), &material("第二页")};
    // Eight flags, so a 物品编号 used in a test must lie from 0 to 7.
    ray->可拾取物品存在判定.assign(8, false);
    ray->CG = k梯子CG;
  }

  // A slot template is named after its item where the code numbers it.
  static std::string slotName(int n) {
    for (const items::FixedItem& item : items::kFixedItems) {
      // A number missing from kFixedItems falls through to a name such as "格3", so each requested
      // template still gets a name.
      if (item.number == n)
        return std::string(item.slotName);
    }
    return "格" + std::to_string(n);
  }

  // An interactable (tag "道具") at a world position.
  qv::GameObject& prop(std::string name, qv::Vec3 at) {
    qv::GameObject& o = object(std::move(name));
    // The scan goes by this tag: an object set to "Untagged" loses its slot at the next scan.
    o.setTag("道具");
    o.transform().setPosition(at);
    return o;
  }
  // Straight ahead of the camera, well within range.
  qv::GameObject& ahead(std::string name, float distance = 1.5f) {
    // At angle 0 the cone never matters, so distance alone decides; it must stay above 0 and below
    // the range of 3.
    return prop(std::move(name), kEye + qv::Vec3{0, 0, distance});
  }

  std::vector<std::string> candidates() const {
    std::vector<std::string> names;
    for (const auto& c : ray->可拾取的物体)
      names.push_back(c ? c->name() : "<gone>");
    return names;
  }
  // Item number -> count, in backpack order.
  std::vector<std::pair<int, int>> backpack() const {
    std::vector<std::pair<int, int>> entries;
    for (std::size_t k = 0; k < ray->id.size(); ++k)
      entries.emplace_back(ray->id[k], k < ray->数量.size() ? ray->数量[k] : -1);
    return entries;
  }
  // Holds the hints since the run started, so hinted() also finds one from an earlier press.
  std::vector<std::string> hints() const { return run->trace().events("hint"); }
  std::vector<std::string> sounds() const { return run->trace().events("sound"); }
  bool lastSoundIs(const std::string& clipName) const {
    auto s = sounds();
    // The closing quote is part of the search, so a clip whose name merely begins with `clipName`
    // does not match.
    return !s.empty() && s.back().find("\"clip\":\"" + clipName + "\"") != std::string::npos;
  }
  bool hinted(const std::string& text) const {
    for (const auto& h : hints()) {
      if (h.find("\"text\":\"" + text + "\"") != std::string::npos)
        return true;
    }
    return false;
  }
  // Looking and moving are separate flags on separate components: the paper view stops the first
  // and leaves the second on.
  bool lookOn() const { return eye->getComponent<滑动>()->是否滑动; }
  bool playerMoves() const { return player->getComponent<移动>()->是否移动; }
  // After a press that loads a scene, the new name shows once a step has run.
  const std::string& activeScene() const { return scenes->activeSceneName(); }
};

}  // namespace items::test
