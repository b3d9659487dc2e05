#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/audio/sdl_backend.h"
#include "platform/core/log.h"

namespace qv {
namespace {

// The real device path, on SDL's dummy driver so it runs without speakers.
TEST(SdlBackendTest, QueuesWhatTheAudibleVoicesPlay) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Log log;
  log.setEcho(false);
  SdlBackend backend;
  if (!backend.open(log))
    GTEST_SKIP() << "no SDL audio driver here";
  AudioClip clip;
  clip.setSamples(std::vector<float>(2205, 0.5f), 22050);
  Voice v;
  v.clip = Ref<AudioClip>(&clip);
  v.playing = true;
  Voice* audible[] = {&v};
  for (int frame = 0; frame < 3; ++frame)
    backend.mix(audible, 1.0 / 60);
  // Three frames of the clip went out, resampled to the device's rate.
  EXPECT_NEAR(v.mixCursor, 3.0 / 60, 1.0 / backend.outputRate());
}

// Resuming after a pause must not play what was queued before it.
TEST(SdlBackendTest, PauseStopsTheDeviceAndDropsItsQueue) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Log log;
  log.setEcho(false);
  SdlBackend backend;
  if (!backend.open(log))
    GTEST_SKIP() << "no SDL audio driver here";
  AudioClip clip;
  clip.setSamples(std::vector<float>(22050, 0.5f), 22050);
  Voice v;
  v.clip = Ref<AudioClip>(&clip);
  v.playing = true;
  Voice* audible[] = {&v};
  backend.mix(audible, 1.0 / 60);
  EXPECT_GT(backend.queuedSeconds(), 0);

  backend.setPaused(true);
  EXPECT_TRUE(backend.isPaused());
  EXPECT_EQ(backend.queuedSeconds(), 0);
  double cursor = v.mixCursor;
  backend.mix(audible, 1.0 / 60);
  EXPECT_EQ(backend.queuedSeconds(), 0) << "a paused device does not drain";
  EXPECT_EQ(v.mixCursor, cursor);

  backend.setPaused(false);
  backend.mix(audible, 1.0 / 60);
  EXPECT_GT(backend.queuedSeconds(), 0);
  EXPECT_NEAR(v.mixCursor, cursor + 1.0 / 60, 1.0 / backend.outputRate());
}

}  // namespace
}  // namespace qv
