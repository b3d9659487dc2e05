#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "platform/render/image.h"
#include "temp_folder.h"

namespace qv::test {
namespace {

// Screens of the first road, drawn under SDL's offscreen driver. Where the
// machine gives no GL context the runner writes no picture and the test skips.
class ScreenshotTest : public ::testing::Test {
 protected:
  testfs::TempFolder dir{"screenshot"};

  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

  // False when no picture could be taken.
  bool shoot(const std::string& scene, const std::string& script, long long frames, Image& out) {
    RunnerOptions o;
    o.contentDir = QV_SOURCE_DIR "/content";
    o.scene = scene;
    o.frames = frames;
    if (!script.empty())
      o.inputFile = QV_SOURCE_DIR "/tests/fixtures/playthrough/" + script;
    // Scene and frame count together keep the runs apart: the three shots of 主线1, at 30, 180 and
    // 510 frames, each start with their own data folder.
    o.dataDir = (dir / ("data_" + scene + std::to_string(frames))).string();
    o.screenshot = (dir / "shot.png").string();
    // The shots share one file name, so the previous picture must go first; otherwise a run that
    // writes none would load the old one and return true.
    std::filesystem::remove(o.screenshot);
    EXPECT_EQ(runHeadless(o, gameRegistry()), 0);
    std::string error;
    return loadImage(o.screenshot, out, error);
  }

  // Not one flat colour: many distinct colours, and some light and some dark.
  static void expectDrawn(const Image& image, const char* what) {
    std::set<unsigned> colours;
    float darkest = 1, brightest = 0;
    for (int y = 0; y < image.height; y += 7) {
      for (int x = 0; x < image.width; x += 7) {
        Color c = image.pixel(x, y);
        // Packs each channel into 5 bits, so nearly equal shades count as one colour: 0.5 becomes
        // 15, and white becomes 32767. This relies on channels between 0 and 1, as do the starting
        // values of darkest and brightest.
        colours.insert(unsigned(c.r * 31) << 10 | unsigned(c.g * 31) << 5 | unsigned(c.b * 31));
        float l = (c.r + c.g + c.b) / 3;
        darkest = std::min(darkest, l);
        brightest = std::max(brightest, l);
      }
    }
    EXPECT_GT(colours.size(), 20u) << what;
    EXPECT_GT(brightest - darkest, 0.3f) << what;
  }
};

TEST_F(ScreenshotTest, TheFirstRoadsScreensAreDrawn) {
  struct Shot {
    const char* what;
    const char* scene;
    const char* script;
    long long frames;
  };
  // An empty script means no input file, so the title and the plain maze run without scripted
  // input.
  const Shot shots[] = {
      {"title", "标题", "", 5},
      {"maze with its display", "主线1", "", 30},
      {"open backpack", "主线1", "backpack.txt", 180},
      {"death screen", "主线1", "maze.txt", 510},
  };
  for (const Shot& s : shots) {
    Image image;
    if (!shoot(s.scene, s.script, s.frames, image))
      GTEST_SKIP() << "no GL context for screenshots";
    EXPECT_GT(image.width, 0) << s.what;
    expectDrawn(image, s.what);
  }
}

}  // namespace
}  // namespace qv::test
