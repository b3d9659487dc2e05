#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/run.h"
#include "temp_folder.h"

namespace qv {
namespace {

// Short Ogg clips are read whole like a WAV; long ones stream; a broken or
// missing file is reported once and plays as silence.
TEST(OggClipTest, ShortClipsAreReadWholeLongOnesStreamBrokenOnesAreReported) {
  namespace fs = std::filesystem;
  const testfs::TempFolder root{"ogg_content"};
  fs::copy_file(fs::path(QV_SOURCE_DIR) / "tests/fixtures/audio/tone_400hz.ogg", root / "tone.ogg",
                fs::copy_options::overwrite_existing);
  std::ofstream(root / "junk.ogg") << "OggS but nothing after it";

  qv::Run run{Registry{}, RunOptions{.echoLog = false}};
  AudioSystem& audio = installAudio(run, root);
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
  EXPECT_EQ(whole.samples().size(), 24000u);
  float peak = 0;
  for (float s : whole.samples())
    peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.5f, 0.05f);

  audio.setStreamThreshold(0.25);
  AudioClip streamed = clip("tone.ogg");
  EXPECT_TRUE(streamed.streamed());
  EXPECT_TRUE(streamed.samples().empty());
  EXPECT_DOUBLE_EQ(streamed.length(), 0.5);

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
