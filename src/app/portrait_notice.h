#pragma once
// On a screen taller than wide the HUD, laid out for landscape, does not
// fit: as phone games do, the game asks to be turned, over everything, with
// the level paused behind (the pause menu waits there when it turns back).

#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace qv {

class GameObject;

class PortraitNotice : public System {
 public:
  static constexpr const char* kPrefab = "portrait_notice";

  bool isShown() const { return notice_.get() != nullptr; }

  void beginFrame(Run& run) override;
  // The notice goes with its scene; the next frame puts it over the new one.
  void sceneUnloading(Run&, Scene&) override { notice_ = {}; }

 private:
  void show(Run& run);

  Ref<GameObject> notice_;
  bool missing_ = false;
};

PortraitNotice& installPortraitNotice(Run& run);

}  // namespace qv
