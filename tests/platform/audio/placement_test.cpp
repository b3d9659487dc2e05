// Where a hostile is, heard through the loopback device with the settings a
// player starts with: a walk past one on either side, with the game's own
// clips, must put clearly more of it in the nearer ear.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio_registry.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/detail/openal_backend.h"
#include "platform/audio/register_types.h"
#include "platform/core/run.h"

namespace qv {
namespace {

using test::audioRegistry;

constexpr float kFrame = 1.0f / 60;
constexpr int kFrameSamples = OpenAlBackend::kRate / 60;

struct Energy {
  double left = 0, right = 0;
};

// The listener walks down +z along x = 0, past an emitter `side` metres to
// its right (negative: to its left), at 1.5 m/s as the player walks.
Energy walkPast(const char* file, float side, OutputSettings output) {
  Run run{audioRegistry(), RunOptions{.echoLog = false}};
  auto backend = std::make_unique<OpenAlBackend>();
  if (!backend->open(run.log(), output, false))
    return {-1, -1};
  OpenAlBackend* openal = backend.get();
  installAudio(run, QV_SOURCE_DIR "/content", std::move(backend));
  GameObject& ears = run.createObject("camera");
  ears.setTag("MainCamera");

  auto owned = std::make_unique<AudioClip>();
  owned->name = file;
  owned->file = file;
  AudioClip& clip = static_cast<AudioClip&>(run.assets().add(std::move(owned)));
  run.system<AudioSystem>()->prepare(clip, run.log());

  GameObject& hostile = run.createObject("hostile");
  hostile.transform().setPosition({side, 1.6f, 0});
  auto& source = hostile.addComponent<AudioSource>();
  source.setClip(&clip);
  source.setLoop(true);
  // As the level places a hostile's breath.
  source.setSpatial(
      Spatial{.minDistance = 1.5f, .maxDistance = 12, .attenuation = Attenuation::Linear});
  source.play();

  Energy e;
  std::vector<float> block(std::size_t(kFrameSamples) * 2);
  const float speed = 1.5f;
  for (float z = -6; z < 6; z += speed * kFrame) {
    ears.transform().setPosition({0, 1.6f, z});
    run.frame(kFrame);
    openal->render(block);
    for (std::size_t f = 0; f < block.size() / 2; ++f) {
      e.left += double(block[2 * f]) * block[2 * f];
      e.right += double(block[2 * f + 1]) * block[2 * f + 1];
    }
  }
  return e;
}

TEST(PlacementTest, AWalkPastAHostileIsHeardOnItsSide) {
  struct Case {
    const char* what;
    const char* file;  // under content/
    bool hrtf;
  };
  // Headphone spatialisation is on by default, and it places low sounds
  // by timing more than by level: every hostile clip has to carry enough
  // above the drone to be heard on its side.
  const Case cases[] = {
      {"breath, default output", "sounds/breathing.wav", true},
      {"chase, default output", "sounds/chase.wav", true},
      {"attacker, default output", "sounds/attacker_appears.wav", true},
      {"watcher, default output", "sounds/watcher_arrives.wav", true},
      {"chase, speakers", "sounds/chase.wav", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OutputSettings output;
    output.hrtf = c.hrtf;
    Energy left = walkPast(c.file, -2, output);
    if (left.left < 0)
      GTEST_SKIP() << "OpenAL's loopback device does not open on this machine";
    Energy right = walkPast(c.file, 2, output);
    ASSERT_GT(left.left + left.right, 1.0) << "the walk is heard at all";
    EXPECT_GT(left.left / left.right, 2);
    EXPECT_GT(right.right / right.left, 2);
  }
}

}  // namespace
}  // namespace qv
