#pragma once
// F5 in the windowed game: the current scene is read again from its file,
// with the prefabs from theirs, and the player is put back where they stood
// and looked, so an author sees an edit without walking back to it.

#include <vector>

#include "platform/core/run.h"
#include "platform/core/system.h"
#include "platform/storage/save_format.h"

namespace qv {

class LiveReload : public System {
 public:
  // Now, between two frames. False (the running scene kept, its faults in
  // the log) when the files on disk do not load.
  bool reload(Run& run);

  // The player's place goes back after the new scene's first-frame set-up
  // (a restore there may have moved them) and before it is drawn.
  void render(Run& run) override;

 private:
  struct Placement {
    std::string path;
    TransformRecord local;
  };
  std::vector<Placement> placements_;
  // The look component's angles, as text that reads back exactly.
  std::vector<std::string> lookValues_;
  bool pending_ = false;
};

}  // namespace qv
