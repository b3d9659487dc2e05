#include "app/pause_menu.h"

#include <utility>

#include "common/scene_requests.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"

QV_DEFINE_TYPE(qv::PauseMenu, "PauseMenu", qv::Component)

namespace qv {

void PauseMenu::reflect(TypeBuilder<PauseMenu>& type) {
  type.field("titleScene", &PauseMenu::titleScene)
      .field("settingsButton", &PauseMenu::settingsButton)
      .action("resume", &PauseMenu::resume)
      .action("openSettings", &PauseMenu::openSettings)
      .action("backToTitle", &PauseMenu::backToTitle)
      .action("quitGame", &PauseMenu::quitGame);
}

void PauseMenu::resume() {
  if (PauseControl* control = run().system<PauseControl>())
    control->close(run());
}

void PauseMenu::openSettings() {
  if (InputSystem* input = run().system<InputSystem>())
    input->pressBound({settingsButton});
}

// The scene change and the quit both happen at the end of the frame, after
// every store's write of this frame was handed to the writer, which the run
// finishes before it ends.
void PauseMenu::backToTitle() {
  common::loadScene(*this, titleScene);
}

void PauseMenu::quitGame() {
  run().quit();
}

namespace {

// The prefab's buttons by name and the menu action each one runs.
constexpr std::pair<const char*, const char*> kButtons[] = {
    {"继续", "resume"},
    {"设置", "openSettings"},
    {"回到标题", "backToTitle"},
    {"退出", "quitGame"},
};

void bindButtons(Run& run, GameObject& menu) {
  for (const auto& [path, action] : kButtons) {
    Transform* t = menu.transform().find(path);
    Button* button = t ? t->gameObject().getComponent<Button>() : nullptr;
    if (!button) {
      run.log().errorOnce(std::string("pause-menu:") + path,
                          std::string("prefabs/pause_menu.json: no button at \"") + path + "\"");
      continue;
    }
    button->addBinding(menu, "PauseMenu", action);
  }
}

void setSoundPaused(Run& run, bool paused) {
  if (AudioSystem* audio = run.system<AudioSystem>())
    audio->setPaused(paused);
}

}  // namespace

bool PauseControl::open(Run& run) {
  if (open_)
    return true;
  const GameObject* prefab = run.assets().prefab(kPrefab);
  const SceneManager* scenes = run.system<SceneManager>();
  if (!prefab || (scenes && scenes->activeSceneIndex() == 0))
    return false;
  GameObject& menu = run.instantiate(*prefab);
  menu.setName("暂停菜单");
  bindButtons(run, menu);
  menu_ = Ref<GameObject>(&menu);
  timeScale_ = run.time().timeScale;
  run.time().timeScale = 0;
  setSoundPaused(run, true);
  open_ = true;
  run.log().info("pause: menu open");
  return true;
}

void PauseControl::restore(Run& run) {
  open_ = false;
  run.time().timeScale = timeScale_;
  setSoundPaused(run, false);
}

void PauseControl::close(Run& run) {
  if (!open_)
    return;
  if (GameObject* menu = menu_.get())
    run.destroy(*menu);
  menu_ = {};
  restore(run);
  run.log().info("pause: resumed");
}

void PauseControl::toggle(Run& run) {
  if (open_)
    close(run);
  else
    open(run);
}

void PauseControl::endFrame(Run& run) {
  if (open_)
    run.time().timeScale = 0;
}

// Back to the title: the menu goes with its scene, time and sound come back.
void PauseControl::sceneUnloading(Run& run, Scene&) {
  if (!open_)
    return;
  menu_ = {};
  restore(run);
}

PauseControl& installPauseControl(Run& run) {
  if (PauseControl* existing = run.system<PauseControl>())
    return *existing;
  return run.addSystem(std::make_unique<PauseControl>());
}

}  // namespace qv
