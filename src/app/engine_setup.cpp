#include "app/engine_setup.h"

#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/ui_system.h"

namespace qv {

void installEngineSystems(Run& run, const std::filesystem::path& contentDir) {
  installUi(run);
  installAnimation(run, contentDir);
  installAudio(run, contentDir);
}

}  // namespace qv
