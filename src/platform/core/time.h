#pragma once

namespace qv {

// The run's clocks. Every timer of the game reads `deltaTime`, which stops
// while `timeScale` is 0.
struct Time {
  // Scaled frame time; inside fixedUpdate it is the physics step.
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  // Scaled game time since the run started.
  double time = 0;
  double unscaledTime = 0;
  // Wall time since start-up in the window; the sum of frame times in headless runs.
  double realtimeSinceStartup = 0;
  long long frameCount = 0;
  // -1: as fast as the display allows.
  int targetFrameRate = -1;
  bool inFixedStep = false;

  // A frame longer than this is taken as this long, so a stall does not tunnel objects.
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;
  // The most scaled time one frame hands to the fixed steps, and the most
  // steps it runs: a large time scale or a tiny step never stalls a frame.
  static constexpr float kMaxAllowedTimestep = 1.0f / 3.0f;
  static constexpr int kMaxFixedStepsPerFrame = 400;
};

}  // namespace qv
