#pragma once
// The HUD is laid out for upright screens too, and on some phones' shells
// the game cannot ask for landscape, so it plays as the phone is held. A
// player who wants landscape only says so in the preference kLandscapeOnly:
// then, on a screen taller than wide, the game asks to be turned, over
// everything, with the level paused behind (the pause menu waits there when
// it turns back).

#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace qv {

class GameObject;

class PortraitNotice : public System {
 public:
  static constexpr const char* kPrefab = "portrait_notice";
  // 1: landscape only. 0 (the default): upright too.
  static constexpr const char* kLandscapeOnly = "只横屏";

  bool isShown() const { return notice_.get() != nullptr; }

  void beginFrame(Run& run) override;
  // The notice goes with its scene; the next frame puts it over the new one.
  void sceneUnloading(Run&, Scene&) override { notice_ = {}; }

 private:
  void show(Run& run);
  static bool landscapeOnly(const Run& run);

  Ref<GameObject> notice_;
  bool missing_ = false;
};

PortraitNotice& installPortraitNotice(Run& run);

}  // namespace qv
