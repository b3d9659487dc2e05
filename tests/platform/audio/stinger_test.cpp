// Stingers: fired by cue, once within their cooldown, and only while on.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio_registry.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_types.h"
#include "platform/audio/stinger.h"
#include "platform/core/run.h"

namespace qv {
namespace {

using test::audioRegistry;

TEST(StingerTest, ACueFiresItsStingerOnceWithinTheCooldown) {
  qv::Run run{audioRegistry(), RunOptions{.echoLog = false}};
  installAudio(run);
  auto owned = std::make_unique<AudioClip>();
  owned->name = "sting";
  owned->setSamples(std::vector<float>(48000, 0.5f), 48000);
  auto& clip = static_cast<AudioClip&>(run.assets().add(std::move(owned)));

  GameObject& o = run.createObject("sting");
  // Switched off while the clip, cue and cooldown are set, so the stinger becomes active fully set
  // up.
  o.setActive(false);
  auto& source = o.addComponent<AudioSource>();
  source.setClip(&clip);
  auto& stinger = o.addComponent<Stinger>();
  stinger.cue = "threat.seen";
  stinger.cooldown = 5;
  o.setActive(true);

  EXPECT_FALSE(playStinger(run, "door.opened")) << "another cue";
  EXPECT_TRUE(playStinger(run, "threat.seen"));
  EXPECT_TRUE(source.isPlaying());
  // One second of frames, well inside the cooldown of five.
  for (int i = 0; i < 60; ++i)
    run.frame(1.0f / 60);
  EXPECT_FALSE(playStinger(run, "threat.seen")) << "within the cooldown";
  // Five more seconds make six since the stinger fired, clear of the cooldown's edge.
  for (int i = 0; i < 5 * 60; ++i)
    run.frame(1.0f / 60);
  EXPECT_TRUE(playStinger(run, "threat.seen")) << "after it";

  o.setActive(false);
  EXPECT_FALSE(playStinger(run, "threat.seen")) << "switched off";
  o.setActive(true);
  // `source` dangles from here on and must not be used again.
  run.destroyImmediate(source);
  // No frame has run since the stinger last fired, so its cooldown would refuse the cue by itself.
  // At zero, the refusal has to come from the missing source, which the log line confirms.
  stinger.cooldown = 0;
  EXPECT_FALSE(playStinger(run, "threat.seen"));
  EXPECT_TRUE(run.log().contains("stinger on 'sting': no AudioSource with a clip"));
}

}  // namespace
}  // namespace qv
