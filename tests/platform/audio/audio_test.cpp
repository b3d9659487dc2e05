/*
 * Checks sound playback and WAV decoding without a sound card. Playback tests put an AudioSource
 * on an object, advance the run by fixed frames and compare the source's state and time with what
 * the clip's length predicts; what was played or went wrong is read back from the run's trace and
 * log. The decoding tests build WAV files byte by byte and compare the samples or the reason for
 * refusal. The last test reads the sound files of the source tree themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "audio_registry.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_types.h"
#include "platform/audio/wav.h"
#include "platform/core/run.h"
#include "temp_folder.h"

namespace qv {
namespace {

using test::audioRegistry;

// Gives each test a fresh run with one source on a child object. The member order matters: the
// audio system, the objects and the source are all made from the run, so it has to be built before
// them, and it is destroyed after them.
class AudioTest : public ::testing::Test {
 protected:
  qv::Run run{audioRegistry(), RunOptions{.echoLog = false}};
  AudioSystem& audio = installAudio(run);
  GameObject& speaker = run.createObject("speaker");
  // The box hangs under the speaker, which gives it the path 'speaker/box' and lets a test switch
  // it off through its parent.
  GameObject& box = run.createObject("box", &speaker.transform());
  AudioSource& source = box.addComponent<AudioSource>();

  // Makes a clip of constant level with seconds * rate samples: 0.5 s at 1000 Hz gives 500. The
  // run's assets take the clip over, so the reference returned is good for as long as they keep
  // it.
  AudioClip& clip(const char* name, double seconds, int rate = 1000) {
    auto c = std::make_unique<AudioClip>();
    c->name = name;
    c->setSamples(std::vector<float>(std::size_t(seconds * rate), 0.25f), rate);
    return static_cast<AudioClip&>(run.assets().add(std::move(c)));
  }
  // Frames of 0.1 s make the expected times easy to add up: two frames are 0.2 s.
  void step(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i)
      run.frame(dt);
  }
};

TEST_F(AudioTest, IsPlayingFollowsTheClipInRealTime) {
  source.setClip(&clip("beep", 0.5));
  // The rows run in order on one source, so each starts where the row before left it. The playing
  // state and time are those expected after the action and then that many frames.
  struct Step {
    const char* what;
    std::function<void()> action;
    int frames;
    bool playing;
    float time;
  };
  auto none = [] {};
  const Step steps[] = {
      {"play", [&] { source.play(); }, 0, true, 0},
      {"runs", none, 2, true, 0.2f},
      {"pause", [&] { source.pause(); }, 10, false, 0.2f},
      {"unpause", [&] { source.unPause(); }, 2, true, 0.4f},
      {"one frame before the end", none, 0, true, 0.4f},
      {"the clip's end", none, 1, false, 0},
      {"unpause after the end", [&] { source.unPause(); }, 1, false, 0},
      {"play again", [&] { source.play(); }, 3, true, 0.3f},
      {"play restarts", [&] { source.play(); }, 1, true, 0.1f},
      {"stop", [&] { source.stop(); }, 0, false, 0},
      {"unpause after stop", [&] { source.unPause(); }, 1, false, 0},
      // Game time stopped (a document open) does not stop the sound.
      {"time scale 0",
       [&] {
         // The clip lasts 0.5 s, so five frames of 0.1 s bring it to its end even with game time
         // standing still. Had the sound followed the time scale, it would still be playing at 0.
         run.time().timeScale = 0;
         source.play();
       },
       5, false, 0},
      {"loop",
       [&] {
         // Game time is set going again for the rows that follow. Seven frames are 0.7 s, which is
         // once round the 0.5 s clip and 0.2 s into the second round.
         run.time().timeScale = 1;
         source.setLoop(true);
         source.play();
       },
       7, true, 0.2f},
      {"pause while looping", [&] { source.pause(); }, 3, false, 0.2f},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.action();
    step(s.frames);
    EXPECT_EQ(source.isPlaying(), s.playing);
    // The time is a sum of float steps, so it is compared with a small tolerance.
    EXPECT_NEAR(source.time(), s.time, 1e-5);
  }
}

TEST_F(AudioTest, VolumeIsKeptWithinZeroAndOne) {
  const std::pair<float, float> cases[] = {
      {0.5f, 0.5f}, {-1, 0}, {1.5f, 1}, {0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  // Limits are compared exactly, since a value inside the range must come back unchanged. NaN
  // fails every ordinary comparison, so a plain clamp could let it through; here it has to end as
  // 0.
  for (auto [set, kept] : cases) {
    source.setVolume(set);
    EXPECT_EQ(source.volume(), kept) << set;
  }
  // Loaded content goes through the same limit when the source wakes.
  GameObject& other = run.createObject("loud");
  // Switched off first, so that adding the component does not wake it yet. The 3 is then written
  // straight into the field, past setVolume, and the limit is applied when the object is switched
  // on.
  other.setActive(false);
  auto& loud = other.addComponent<AudioSource>();
  *static_cast<float*>(AudioSource::staticType().field("volume")->address(loud)) = 3;
  other.setActive(true);
  EXPECT_EQ(loud.volume(), 1);
}

TEST_F(AudioTest, EveryPlayIsASoundEventWithClipAndObjectPath) {
  source.setClip(&clip("拾取", 0.2));
  // The second play comes while the first still sounds and must be an event of its own, which
  // makes two in all.
  source.play();
  source.play();
  source.setClip(nullptr);
  source.play();  // nothing to play: no event, a logged fault
  auto events = run.trace().events("sound");
  ASSERT_EQ(events.size(), 2u);
  // The clip's name is expected in the trace as it stands, with its non-ASCII characters not
  // escaped.
  EXPECT_NE(events[0].find(R"("clip":"拾取")"), std::string::npos) << events[0];
  EXPECT_NE(events[0].find(R"("object":"speaker/box")"), std::string::npos) << events[0];
  EXPECT_TRUE(run.log().contains("audio source on 'speaker/box': play() with no clip"));
}

TEST_F(AudioTest, ChangingTheClipStopsButTheSameClipDoesNot) {
  AudioClip& walk = clip("walk", 1);
  // The underscore keeps the name apart from the fixture's run, which step() uses.
  AudioClip& run_ = clip("run", 1);
  source.setClip(&walk);
  source.play();
  step(2);
  // Setting the clip it already has must leave the sound going; the different clip below must stop
  // it.
  source.setClip(&walk);
  EXPECT_TRUE(source.isPlaying());
  source.setClip(&run_);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, SwitchingOffStopsAndPlayOnAwakeStartsAgain) {
  source.setClip(&clip("hum", 1));
  source.setPlayOnAwake(true);
  // The source is already awake when the flag is set, so the first play is asked for by hand.
  source.play();
  step(3);
  // The parent is switched off, not the box itself: the source has to notice that it is inactive
  // through the hierarchy.
  speaker.setActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.play();  // refused while inactive
  EXPECT_FALSE(source.isPlaying());
  speaker.setActive(true);
  EXPECT_TRUE(source.isPlaying());
  // The sound had reached 0.3 s before the switch; it starts afresh and does not resume there.
  EXPECT_EQ(source.time(), 0);
}

TEST_F(AudioTest, ACopyPlaysOnItsOwnVoice) {
  source.setClip(&clip("coin", 1));
  source.play();
  // Copied while the original is playing: the copy gets the clip, as its own play() below shows,
  // but not the playing state.
  GameObject& copy = run.instantiate(box);
  auto* twin = copy.getComponent<AudioSource>();
  ASSERT_NE(twin, nullptr);
  EXPECT_FALSE(twin->isPlaying());
  twin->play();
  step(3);
  source.stop();
  EXPECT_TRUE(twin->isPlaying());
  // Destroying the original after stopping it must not touch the twin's voice. The twin is 0.3 s
  // into a 1 s clip, so it cannot have ended by itself, and it is the one voice still counted.
  run.destroyImmediate(box);
  EXPECT_TRUE(twin->isPlaying());
  EXPECT_EQ(audio.playingCount(), 1u);
}

// Records what the audio system tells the speaker.
class RecordingBackend : public AudioBackend {
 public:
  void mix(std::span<Voice* const>, double seconds) override { mixed.push_back(seconds); }
  void setPaused(bool paused) override { pauses.push_back(paused); }
  std::vector<double> mixed;
  std::vector<bool> pauses;
};

// The window pauses the game on focus loss; the sound must hold where it was
// and go on from there, not skip the time away or replay it.
TEST(AudioPauseTest, PausingHoldsEverySourceAndTellsTheSpeakerOnce) {
  qv::Run run{audioRegistry(), RunOptions{.echoLog = false}};
  // The system takes the backend over, so the test gets at it again through audio.backend(). The
  // cast below is valid because this very type was handed in here.
  AudioSystem& audio = installAudio(run, {}, std::make_unique<RecordingBackend>());
  auto& speaker = static_cast<RecordingBackend&>(audio.backend());
  auto c = std::make_unique<AudioClip>();
  c->name = "drone";
  c->setSamples(std::vector<float>(1000, 0.25f), 1000);
  auto& clip = static_cast<AudioClip&>(run.assets().add(std::move(c)));
  auto& source = run.createObject("radio").addComponent<AudioSource>();
  source.setClip(&clip);
  source.play();
  for (int i = 0; i < 2; ++i)
    run.frame(0.1f);

  audio.setPaused(true);
  // Asking again for the state it is already in must not reach the backend, which is why one entry
  // is expected in pauses.
  audio.setPaused(true);
  std::size_t mixesBefore = speaker.mixed.size();
  // Nine frames are 0.9 s. Added to the 0.2 s already played they pass the end of the 1 s clip, so
  // a source that went on counting would have stopped.
  for (int i = 0; i < 9; ++i)
    run.frame(0.1f);
  EXPECT_EQ(speaker.pauses, std::vector<bool>{true});
  EXPECT_EQ(speaker.mixed.size(), mixesBefore) << "nothing is mixed while paused";
  EXPECT_NEAR(source.time(), 0.2, 1e-5);
  EXPECT_TRUE(source.isPlaying()) << "the one-shot would have ended in the time away";

  audio.setPaused(false);
  run.frame(0.1f);
  EXPECT_EQ(speaker.pauses, (std::vector<bool>{true, false}));
  EXPECT_NEAR(source.time(), 0.3, 1e-5);
  ASSERT_EQ(speaker.mixed.size(), mixesBefore + 1);
  // The first mix after the pause covers its own 0.1 s frame, without the 0.9 s spent paused.
  EXPECT_NEAR(speaker.mixed.back(), 0.1, 1e-5);
}

// A WAV file in memory.
std::vector<std::uint8_t> wav(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t bits, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  // Appends the low bytes of a number, lowest first, as RIFF stores them: 0x4000 in two bytes
  // becomes 00 40.
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out.push_back(std::uint8_t(v >> (8 * i)));
  };
  // Takes exactly four characters, leaving out the string's terminating zero.
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size counts what follows it: the WAVE tag, the format chunk with its 8-byte header,
  // the data chunk's header and the data. Two bytes of data give 38, in a file of 46.
  put(4 + 8 + 16 + 8 + std::uint32_t(data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(encoding, 2);
  put(channels, 2);
  put(rate, 4);
  put(rate * channels * bits / 8, 4);
  put(channels * bits / 8, 2);
  put(bits, 2);
  tag("data");
  put(std::uint32_t(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(WavTest, DecodesTheCommonFormatsToMono) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::vector<float> samples;
  };
  // The expected levels follow from full scale. In 16 bits 0x4000 is 16384 of 32768, so 0.5.
  // Eight-bit samples are unsigned around 128: 255 and 1 cancel out, and 192 is 64 above the
  // middle, about 0.5. In 24 bits 0x400000 is half of 0x800000. As floats, 0x7F800000 is infinity
  // and 0x40000000 is 2.
  const Case cases[] = {
      {"16-bit", wav(1, 1, 8000, 16, {0x00, 0x40, 0x00, 0xC0}), {0.5f, -0.5f}},
      {"8-bit stereo averaged", wav(1, 2, 8000, 8, {255, 1, 192, 192}), {0.0f, 0.5f}},
      {"24-bit", wav(1, 1, 8000, 24, {0x00, 0x00, 0x40}), {0.5f}},
      {"float", wav(3, 1, 8000, 32, {0x00, 0x00, 0x00, 0x3F}), {0.5f}},
      // Found by fuzzing: an infinity passed as a sample and poisoned the mix.
      {"float infinity silenced, past full scale clipped",
       wav(3, 1, 8000, 32, {0x00, 0x00, 0x80, 0x7F, 0x00, 0x00, 0x00, 0x40}),
       {0.0f, 1.0f}},
      {"odd trailing byte ignored", wav(1, 1, 8000, 16, {0x00, 0x40, 0x11}), {0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto data = readWav(c.bytes, error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->sampleRate, 8000);
    ASSERT_EQ(data->samples.size(), c.samples.size());
    // The tolerance leaves room for 8-bit scaling by 127 or by 128, which differ by less than 0.01
    // here.
    for (std::size_t i = 0; i < c.samples.size(); ++i)
      EXPECT_NEAR(data->samples[i], c.samples[i], 1e-2);
  }
}

// The buffer ends with the last 24-bit sample, as a file read to its exact
// size does: decoding must not read past it (the sanitiser watches).
TEST(WavTest, TheLast24BitSampleIsReadWithinTheFile) {
  auto file = wav(1, 1, 8000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0});
  // Copied to an array of exactly the file's size. A vector may own spare room behind its last
  // element, where a read past the end could go unnoticed.
  auto bytes = std::make_unique<std::uint8_t[]>(file.size());
  std::copy(file.begin(), file.end(), bytes.get());
  std::string error;
  auto data = readWav(std::span<const std::uint8_t>(bytes.get(), file.size()), error);
  ASSERT_TRUE(data) << error;
  ASSERT_EQ(data->samples.size(), 2u);
  EXPECT_NEAR(data->samples[0], 0.5f, 1e-6);
  EXPECT_NEAR(data->samples[1], -0.5f, 1e-6);
}

TEST(WavTest, RefusesWhatItCannotPlayWithAReason) {
  auto good = wav(1, 1, 8000, 16, {0, 0});
  // The format chunk's body covers bytes 20 to 35. Cutting at 30 ends the file inside it, and
  // cutting at 36 keeps it whole but drops the data chunk. The sizes in the headers still state
  // the full file.
  auto truncated = good;
  truncated.resize(30);  // inside the format chunk
  auto noData = good;
  noData.resize(36);
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE file"},
      {wav(2, 1, 8000, 4, {0, 0}), "unsupported encoding 2"},
      {wav(1, 1, 8000, 12, {0, 0}), "unsupported sample size of 12 bits"},
      {wav(1, 0, 8000, 16, {0, 0}), "implausible format"},
      {truncated, "runs past the end"},
      {noData, "no data chunk"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(readWav(c.bytes, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(AudioClipTest, AMissingOrBrokenFileIsLoggedAndPlaysAsSilence) {
  namespace fs = std::filesystem;
  const testfs::TempFolder root{"audio_content"};
  fs::create_directories(root / "sounds");
  std::ofstream(root / "sounds" / "broken.wav") << "RIFF....WAVEjunk";
  auto good = wav(1, 1, 1000, 16, std::vector<std::uint8_t>(400, 0));  // 0.2 s
  std::ofstream(root / "sounds" / "good.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));

  qv::Run run{audioRegistry(), RunOptions{.echoLog = false}};
  installAudio(run, root);
  auto add = [&](const char* name, const char* file) -> AudioClip& {
    auto c = std::make_unique<AudioClip>();
    c->name = name;
    c->file = file;
    return static_cast<AudioClip&>(run.assets().add(std::move(c)));
  };
  AudioClip& ok = add("ok", "sounds/good.wav");
  AudioClip& broken = add("broken", "sounds/broken.wav");
  AudioClip& missing = add("missing", "sounds/none.wav");
  // Joining an absolute path to a folder with std::filesystem drops the folder, so such a name has
  // to be refused before it is opened.
  AudioClip& outside = add("outside", "/etc/passwd");
  auto& s = run.createObject("player").addComponent<AudioSource>();
  // One source plays all four in turn. No frame runs in between, so the good clip cannot have
  // ended by the time it is checked.
  for (AudioClip* c : {&ok, &broken, &missing, &outside}) {
    s.setClip(c);
    s.play();
    EXPECT_EQ(s.isPlaying(), c == &ok) << c->name;
  }
  EXPECT_DOUBLE_EQ(ok.length(), 0.2);
  EXPECT_TRUE(run.log().contains("audio clip 'broken': sounds/broken.wav: "));
  EXPECT_TRUE(
      run.log().contains("audio clip 'missing': cannot read content file 'sounds/none.wav'"));
  EXPECT_TRUE(
      run.log().contains("audio clip 'outside': cannot read content file '/etc/passwd' "
                         "(not a path inside the content folder)"));
  EXPECT_EQ(run.trace().events("sound").size(), 4u);  // a silent clip is still a play
}

// The game's own sounds, as the synthesiser writes them.
TEST(ContentSoundsTest, EverySoundLoadsAndTheSetStaysSmall) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(QV_SOURCE_DIR) / "content" / "sounds";
  const char* required[] = {"footstep_carpet_walk",
                            "footstep_carpet_run",
                            "footstep_metal_walk",
                            "footstep_metal_run",
                            "pick_up",
                            "error",
                            "door_opened",
                            "paper",
                            "keypad_cleared",
                            "keypad_digit",
                            "keypad_accepted",
                            "elevator_in",
                            "elevator_out",
                            "elevator_ride",
                            "chase",
                            "breathing",
                            "ui_click",
                            "ui_back",
                            "quality_change",
                            "page_turn",
                            "coin",
                            "drink"};
  for (const char* name : required)
    EXPECT_TRUE(fs::exists(dir / (std::string(name) + ".wav"))) << name;
  std::uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    total += bytes.size();
    std::string error;
    auto data = readWav(bytes, error);
    ASSERT_TRUE(data) << entry.path().filename() << ": " << error;
    // Samples are already mixed to mono, so their count over the rate is the length in seconds,
    // whatever the file's channel count.
    double seconds = double(data->samples.size()) / data->sampleRate;
    EXPECT_GT(seconds, 0.02) << entry.path().filename();
    EXPECT_LT(seconds, 8.0) << entry.path().filename();
    float peak = 0;
    for (float s : data->samples)
      peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.05f) << entry.path().filename() << " is silent";
  }
  // A phone download: the whole road's sounds, uncompressed, under 3 MB.
  EXPECT_LT(total, 3u * 1024 * 1024);
}

}  // namespace
}  // namespace qv
