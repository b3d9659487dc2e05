#include "app/engine_setup.h"

#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/storage/storage.h"
#include "platform/storage/user_folders.h"
#include "platform/ui/ui_system.h"

namespace qv {

void installEngineSystems(Run& run, const std::filesystem::path& contentDir,
                          const std::filesystem::path& dataDir) {
  installUi(run);
  installAnimation(run, contentDir);
  installAudio(run, contentDir);
  installStorage(run, UserFolders::resolve(dataDir));
}

}  // namespace qv
