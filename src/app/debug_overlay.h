#pragma once
// The F3 overlay of the windowed game: where the player stands and looks,
// the frame time, the scene, and what the crosshair points at. Built from
// ordinary UI objects in the active scene while it is shown, and costs
// nothing while it is hidden.

#include <string>

#include "platform/core/run.h"
#include "platform/core/system.h"
#include "platform/ui/text.h"

namespace qv {

class DebugOverlay : public System {
 public:
  void toggle() { shown_ = !shown_; }
  bool shown() const { return shown_; }

  // The overlay's lines for the run as it stands.
  static std::string describe(Run& run, float frameSeconds);

  void beginFrame(Run& run) override;
  // Before the renderer draws: the text shows this frame's state.
  void render(Run& run) override;

 private:
  void build(Run& run);
  void remove(Run& run);

  bool shown_ = false;
  Ref<GameObject> root_;
  Ref<Text> text_;
  float smoothedFrame_ = 0;
  double sinceRefresh_ = 1;
};

}  // namespace qv
