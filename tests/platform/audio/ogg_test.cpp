/*
 * Checks Ogg Vorbis reading at three levels: whole files probed and decoded, a stream read in
 * pieces, and clips prepared by the audio system. The first two work on fixture files held in
 * memory and compare what is read with the frame count the file states. The last prepares clips
 * from a temporary content folder, where the stream threshold decides whether a clip is held as
 * samples or streamed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/ogg.h"
#include "platform/core/content_files.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/run.h"
#include "temp_folder.h"

namespace qv {
namespace {

// Short Ogg clips are read whole like a WAV; long ones stream; a broken or
// missing file is reported once and plays as silence.
std::vector<std::uint8_t> fixture(const char* name) {
  // A fixture that cannot be read fails the test through EXPECT, since ASSERT cannot be used in a
  // function that returns a value.
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(
      readContentFile(std::filesystem::path(QV_SOURCE_DIR) / "tests/fixtures/audio", name, bytes))
      << name;
  return bytes;
}

// Good files decode to their stated length; damaged ones are refused with a
// reason, never decoded past what the file states.
TEST(OggDecodeTest, GoodFilesDecodeDamagedOnesAreRefusedWithAReason) {
  struct Case {
    const char* file;
    bool opens;    // the headers read
    bool decodes;  // the whole sound reads
    const char* why;
  };
  const Case cases[] = {
      {"tone_mono.ogg", true, true, ""},
      {"tone_stereo.ogg", true, true, ""},
      {"comment_count.ogg", false, false, "header"},
      {"headers_only.ogg", false, false, ""},
      {"truncated.ogg", true, true, ""},
      {"understated.ogg", true, false, "more sound than"},
      {"bad_page.ogg", true, false, "damaged"},
      {"chained.ogg", false, false, "more than one stream"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = fixture(c.file);
    std::string error;
    auto info = probeOgg(bytes, error);
    EXPECT_EQ(info.has_value(), c.opens) << c.file << ": " << error;
    // Cleared so that a reason left by probeOgg cannot pass for one given by the decoding.
    error.clear();
    auto clip = decodeOgg(bytes, error);
    EXPECT_EQ(clip.has_value(), c.decodes) << c.file << ": " << error;
    EXPECT_EQ(checkOgg(bytes, error), c.decodes) << c.file;
    if (!c.decodes)
      EXPECT_NE(error.find(c.why), std::string::npos) << c.file << ": " << error;
    if (clip) {
      // Frames count once for all channels, so the stereo file too must come out as one mono
      // sample per frame.
      EXPECT_EQ(clip->samples.size(), info->frames) << c.file;
      EXPECT_EQ(clip->sampleRate, 22050) << c.file;
    }
  }
  std::string error;
  EXPECT_EQ(probeOgg(fixture("tone_mono.ogg"), error)->frames, 2 * 22050u);
  EXPECT_EQ(probeOgg(fixture("tone_stereo.ogg"), error)->channels, 2);
}

// A stream is read a piece at a time, seeks, and stops at its stated end.
TEST(OggDecodeTest, AStreamReadsInPiecesSeeksAndStopsAtItsEnd) {
  OggStream stream;
  std::string error;
  ASSERT_TRUE(stream.open(fixture("tone_stereo.ogg"), error)) << error;
  // Room for 1000 stereo frames, two floats each. The read returns frames and not floats, and zero
  // at the end stops the loop.
  std::vector<float> block(1000 * 2);
  std::size_t total = 0;
  while (std::size_t n = stream.read(block))
    total += n;
  EXPECT_EQ(total, stream.info().frames);
  EXPECT_FALSE(stream.runsPastEnd());
  // Placed 100 frames before the end, a block of 1000 can be filled with just 100.
  ASSERT_TRUE(stream.seek(stream.info().frames - 100));
  EXPECT_EQ(stream.read(block), 100u);
  EXPECT_FALSE(stream.seek(stream.info().frames + 1));
}

TEST(OggClipTest, ShortClipsAreReadWholeLongOnesStreamBrokenOnesAreReported) {
  namespace fs = std::filesystem;
  const testfs::TempFolder root{"ogg_content"};
  fs::copy_file(fs::path(QV_SOURCE_DIR) / "tests/fixtures/audio/tone_400hz.ogg", root / "tone.ogg",
                fs::copy_options::overwrite_existing);
  std::ofstream(root / "junk.ogg") << "OggS but nothing after it";

  qv::Run run{Registry{}, RunOptions{.echoLog = false}};
  AudioSystem& audio = installAudio(run, root);
  // Prepares the clip directly, without adding it to the run's assets or playing it.
  auto clip = [&](const char* file) {
    AudioClip c;
    c.name = file;
    c.file = file;
    audio.prepare(c, run.log());
    return c;
  };

  AudioClip whole = clip("tone.ogg");
  EXPECT_FALSE(whole.streamed());
  EXPECT_EQ(whole.sampleRate(), 48000);
  // 24000 samples at 48000 Hz are 0.5 s, which is below the threshold in force here.
  EXPECT_EQ(whole.samples().size(), 24000u);
  float peak = 0;
  for (float s : whole.samples())
    peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.5f, 0.05f);

  // Lowered to 0.25 s, so the same 0.5 s file now counts as long. Its length has to be known
  // without any samples held.
  audio.setStreamThreshold(0.25);
  AudioClip streamed = clip("tone.ogg");
  EXPECT_TRUE(streamed.streamed());
  EXPECT_TRUE(streamed.samples().empty());
  EXPECT_DOUBLE_EQ(streamed.length(), 0.5);

  // A clip that failed to load still counts as ready, with length 0.
  for (const char* bad : {"junk.ogg", "none.ogg"}) {
    AudioClip c = clip(bad);
    EXPECT_TRUE(c.ready());
    EXPECT_EQ(c.length(), 0) << bad;
  }
  EXPECT_TRUE(run.log().contains("audio clip 'junk.ogg': junk.ogg: not an Ogg Vorbis file"));
  EXPECT_TRUE(run.log().contains("audio clip 'none.ogg': cannot read content file 'none.ogg'"));
}

}  // namespace
}  // namespace qv
