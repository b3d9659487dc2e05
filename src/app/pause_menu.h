#pragma once
// The pause menu over a level (resume, settings, back to the title, quit):
// while it is open no game time passes and no sound plays.

#include <string>

#include "platform/core/run.h"
#include "platform/core/system.h"

namespace qv {

// The menu's own buttons call these; the prefab's root carries it.
class PauseMenu : public Component {
  QV_TYPE(PauseMenu)
 public:
  std::string titleScene = "标题";
  // The level's own settings button, pressed as a finger would.
  std::string settingsButton = "画布/设置按钮";

  void resume();
  void openSettings();
  void backToTitle();
  void quitGame();
};

class PauseControl : public System {
 public:
  static constexpr const char* kPrefab = "pause_menu";

  bool isOpen() const { return open_; }
  // False where there is nothing to pause: the title, or content without the
  // menu prefab.
  bool open(Run& run);
  void close(Run& run);
  void toggle(Run& run);

  // A panel closing under the menu sets time going again; the menu holds it.
  void endFrame(Run& run) override;
  void sceneUnloading(Run& run, Scene&) override;

 private:
  void restore(Run& run);

  Ref<GameObject> menu_;
  float timeScale_ = 1;
  bool open_ = false;
};

PauseControl& installPauseControl(Run& run);

}  // namespace qv
