#pragma once

namespace qv {

class Run;
class Scene;

// An engine service of the run (physics, audio, input, scene manager,
// storage, renderer). The run calls its hooks at fixed points of the frame.
class System {
 public:
  virtual ~System() = default;
  // Start of the frame: read input.
  virtual void beginFrame(Run&) {}
  // Each fixed step, after every fixedUpdate: step the world, report triggers.
  virtual void fixedStep(Run&) {}
  // After late update: draw.
  virtual void render(Run&) {}
  // End of the frame, after queued destruction: commit saves, change scenes.
  virtual void endFrame(Run&) {}
  // The run switched scenes (the new one is live).
  virtual void sceneActivated(Run&, Scene&) {}
  // The run is about to drop its active scene.
  virtual void sceneUnloading(Run&, Scene&) {}
  // The run ends: wait for pending work, release what this system holds.
  virtual void shutdown(Run&) {}
};

}  // namespace qv
