// Music and ambience beds through the loopback device: they fade in, cross
// at a change of scene and leave nothing of the old scene behind.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "audio_registry.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/detail/openal_backend.h"
#include "platform/audio/register_types.h"
#include "platform/audio/sound_bed.h"
#include "platform/core/run.h"
#include "platform/core/scene.h"

namespace qv {
namespace {

using test::audioRegistry;

constexpr int kRate = OpenAlBackend::kRate;
constexpr float kFrame = 1.0f / 60;
constexpr int kFrameSamples = kRate / 60;

// Each test gets its own run with an OpenAL loopback backend, so the sound can be pulled out block
// by block and measured.
class SoundBedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<OpenAlBackend>();
    // A skip in SetUp also keeps the test body from running, so the tests use `openal` and `audio`
    // without checking them for null.
    if (!backend->open(run.log(), OutputSettings{.hrtf = false, .mode = OutputMode::Stereo}, false))
      GTEST_SKIP() << "OpenAL's loopback device does not open on this machine";
    // Taken before the move below empties `backend`. This pointer does not own the backend.
    openal = backend.get();
    audio = &installAudio(run, {}, std::move(backend));
  }

  AudioClip& tone(const char* name, double hz) {
    auto c = std::make_unique<AudioClip>();
    c->name = name;
    std::vector<float> s(kRate);  // 1 s: whole periods of every tone used
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = 0.3f * float(std::sin(2 * std::numbers::pi * hz * double(i) / kRate));
    c->setSamples(std::move(s), kRate);
    return static_cast<AudioClip&>(run.assets().add(std::move(c)));
  }

  // Adding the component to an active object would start it before its clip is set, which logs "no
  // clip" as the last test shows. The object is therefore switched off until the fields are filled
  // in.
  SoundBed& bed(GameObject& o, AudioClip& clip, float volume = 1) {
    o.setActive(false);
    auto& b = o.addComponent<SoundBed>();
    b.clip = Ref<AudioClip>(&clip);
    b.volume = volume;
    o.setActive(true);
    return b;
  }

  // The level of `hz` in what the next `frames` frames play.
  double levelOf(double hz, int frames) {
    std::vector<float> block(std::size_t(kFrameSamples) * 2);
    double re = 0, im = 0;
    std::size_t n = 0;
    for (int i = 0; i < frames; ++i) {
      run.frame(kFrame);
      openal->render(block);
      // `n` runs on across blocks to keep the reference waves continuous. Over 45 frames, 0.75 s,
      // 300 Hz makes 225 whole periods and 700 Hz makes 525, so the tone not asked for cancels
      // out.
      for (std::size_t f = 0; f < block.size() / 2; ++f, ++n) {
        double w = 2 * std::numbers::pi * hz * double(n) / kRate;
        re += block[2 * f] * std::cos(w);
        im += block[2 * f] * std::sin(w);
      }
    }
    return 2 * std::sqrt(re * re + im * im) / double(n);
  }

  qv::Run run{audioRegistry(), RunOptions{.echoLog = false}};
  OpenAlBackend* openal = nullptr;
  AudioSystem* audio = nullptr;
};

TEST_F(SoundBedTest, OneScenesBedCrossesIntoTheNextAndTheOldIsSilentWithinTwoSeconds) {
  AudioClip& title = tone("title", 300);
  AudioClip& rain = tone("rain", 700);
  run.activateScene(std::make_unique<Scene>("first"));
  bed(run.createObject("music"), title);
  EXPECT_GT(levelOf(300, 60), 0.05) << "heard within a second";
  // Only passes another second, so that the fade-in is over before the level is read.
  levelOf(300, 60);
  EXPECT_NEAR(audio->bedLevel(title), 1, 1e-4);

  run.activateScene(std::make_unique<Scene>("second"));
  bed(run.createObject("ambience"), rain, 0.8f);
  // Halfway through the fade, both are heard.
  EXPECT_GT(levelOf(300, 45), 0.05);
  EXPECT_GT(levelOf(700, 45), 0.05);
  // With the two calls above, 45 + 45 + 30 frames make the two seconds since the change of scene.
  levelOf(300, 30);
  EXPECT_EQ(audio->bedCount(), 1u) << "the old bed is gone after its fade";
  EXPECT_LT(levelOf(300, 30), 1e-4) << "nothing of the old scene's music after 2 s";
  EXPECT_NEAR(audio->bedLevel(rain), 0.8, 1e-4);
}

TEST_F(SoundBedTest, ABedBothScenesLayPlaysOnAndAClipNobodyAsksForIsDropped) {
  AudioClip& hum = tone("hum", 300);
  GameObject& a = run.createObject("a");
  bed(a, hum);
  levelOf(300, 120);
  // The next scene's bed arrives before the old one leaves, as a load does.
  GameObject& b = run.createObject("b");
  bed(b, hum);
  // The clip is still wanted by `b` at this point, so its bed must carry on at full level.
  run.destroyImmediate(a);
  EXPECT_GT(levelOf(300, 120), 0.1);
  EXPECT_NEAR(audio->bedLevel(hum), 1, 1e-4) << "no dip at the change";

  run.destroyImmediate(b);
  levelOf(300, 120);
  EXPECT_EQ(audio->bedCount(), 0u);
  // The bed's voice must have stopped too, not just its entry gone.
  EXPECT_EQ(audio->playingCount(), 0u);

  GameObject& empty = run.createObject("no clip");
  empty.addComponent<SoundBed>();
  EXPECT_TRUE(run.log().contains("sound bed on 'no clip': no clip"));
}

}  // namespace
}  // namespace qv
