/*
 * Shows the notice prefab while the screen is upright and the preference asks for landscape, and
 * destroys it once either stops being so. beginFrame() tests both anew each frame, so turning the
 * device or changing the preference needs no event.
 */
#include "app/portrait_notice.h"

#include <memory>

#include "app/pause_menu.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/storage/preferences.h"

namespace qv {

void PortraitNotice::show(Run& run) {
  const GameObject* prefab = run.assets().prefab(kPrefab);
  if (!prefab) {
    // Stays set, so beginFrame() does not retry and log this error on every frame.
    missing_ = true;
    run.log().error(std::string("portrait: no prefabs/") + kPrefab + ".json to ask for landscape");
    return;
  }
  GameObject& notice = run.instantiate(*prefab);
  notice.setName("横屏提示");
  notice_ = Ref<GameObject>(&notice);
  if (PauseControl* pause = run.system<PauseControl>())
    pause->open(run);
  run.log().info("portrait: asking for landscape");
}

void PortraitNotice::beginFrame(Run& run) {
  const InputSystem* input = run.system<InputSystem>();
  if (!input)
    return;
  // Strictly taller than wide: a square 800x800 screen shows no notice.
  bool portrait = input->screenHeight() > input->screenWidth() && landscapeOnly(run);
  if (portrait && !notice_.get() && !missing_) {
    show(run);
  } else if (!portrait && notice_.get()) {
    run.destroy(*notice_.get());
    notice_ = {};
  }
}

bool PortraitNotice::landscapeOnly(const Run& run) {
  const Preferences* prefs = run.system<Preferences>();
  return prefs && prefs->getInt(kLandscapeOnly, 0) != 0;
}

PortraitNotice& installPortraitNotice(Run& run) {
  if (PortraitNotice* existing = run.system<PortraitNotice>())
    return *existing;
  return run.addSystem(std::make_unique<PortraitNotice>());
}

}  // namespace qv
