#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "platform/core/content_files.h"
#include "platform/render/image.h"
#include "platform/scene/build_list.h"
#include "temp_folder.h"

// Every scene of the build list drawn as scripts/screenshots draws it, at the
// frame docs/screenshots/shots.txt gives, must show something: the README's
// pictures are these.

namespace qv::test {
namespace {

const std::filesystem::path kRoot = QV_SOURCE_DIR;

// The defaults hold for a scene that has no row in the table: 300 frames and no input script.
struct Shot {
  std::string scene;
  long long frames = 300;
  std::string script;
};

// Keeps the build list's order, because a scene's index becomes part of its picture's name: the
// third scene X is 2_X.png. Table rows only replace entries already in the list, so a row for
// another scene has no effect, and of two rows for one scene the later wins.
std::vector<Shot> shots() {
  std::string text;
  BuildList list;
  ContentErrors errors;
  EXPECT_TRUE(readTextFile(kRoot / "content/build.json", text));
  EXPECT_TRUE(parseBuildList(text, "build.json", list, errors));
  std::vector<Shot> out;
  for (const std::string& scene : list.scenes)
    out.emplace_back().scene = scene;
  std::ifstream table(kRoot / "docs/screenshots/shots.txt");
  for (std::string line; std::getline(table, line);) {
    std::istringstream words(line);
    Shot row;
    // The empty test must come before line[0]. A row needs a scene and a frame count; the script
    // may be missing and then stays empty.
    if (line.empty() || line[0] == '#' || !(words >> row.scene >> row.frames))
      continue;
    words >> row.script;
    for (Shot& s : out) {
      if (s.scene == row.scene)
        s = row;
    }
  }
  return out;
}

// The spread of the pixels' brightness: 0 for a flat picture.
double brightnessVariance(const Image& image) {
  double sum = 0, squares = 0;
  long long n = 0;
  // Every third pixel each way is enough: 1280 by 720 gives 427 * 240 = 102480 samples.
  for (int y = 0; y < image.height; y += 3) {
    for (int x = 0; x < image.width; x += 3) {
      Color c = image.pixel(x, y);
      double l = (c.r + c.g + c.b) / 3.0;
      sum += l;
      squares += l * l;
      ++n;
    }
  }
  // Mean of the squares minus the square of the mean: half black and half white gives 0.5 - 0.25 =
  // 0.25. An image without pixels gives NaN, which fails the caller's comparison.
  double mean = sum / double(n);
  return squares / double(n) - mean * mean;
}

// A scene that holds nothing to look at yet: no camera and no canvas.
bool placeholder(const std::string& scene) {
  std::string text;
  readTextFile(kRoot / "content/scenes" / (scene + ".json"), text);
  return text.find("\"Camera\"") == std::string::npos &&
         text.find("\"Canvas\"") == std::string::npos;
}

TEST(ScenePictures, EverySceneShowsSomethingAndHasItsPicture) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const testfs::TempFolder dir{"scene_pictures"};
  std::vector<Shot> all = shots();
  ASSERT_FALSE(all.empty());
  std::string unfinished;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Shot& s = all[i];
    std::string name = std::to_string(i) + "_" + s.scene + ".png";
    EXPECT_TRUE(std::filesystem::exists(kRoot / "docs/screenshots" / name))
        << "run scripts/screenshots: docs/screenshots/" << name << " is missing";
    RunnerOptions o;
    o.contentDir = (kRoot / "content").string();
    o.scene = s.scene;
    o.frames = s.frames;
    o.seed = 1;
    o.width = 1280;
    o.height = 720;
    if (!s.script.empty())
      o.inputFile = (kRoot / s.script).string();
    o.dataDir = (dir / std::to_string(i)).string();
    o.screenshot = (dir / name).string();
    ASSERT_EQ(runHeadless(o, gameRegistry()), 0) << s.scene;
    Image image;
    std::string error;
    if (!loadImage(o.screenshot, image, error))
      GTEST_SKIP() << "no GL context here: no picture of " << s.scene;
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);
    if (placeholder(s.scene)) {
      unfinished += " " + s.scene;
      continue;
    }
    // A line of subtitles on black gives about 2e-3; a flat screen 0.
    EXPECT_GT(brightnessVariance(image), 2e-4) << s.scene << " at frame " << s.frames;
  }
  if (!unfinished.empty())
    GTEST_SKIP() << "scenes with nothing to draw yet:" << unfinished;
}

// A headless picture is drawn as the player set it up: the stored brightness
// lifts the world, though the renderer is made only after the last frame.
TEST(ScenePictures, AHeadlessPictureTakesTheStoredBrightness) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const testfs::TempFolder dir{"scene_brightness"};
  double mean[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    RunnerOptions o;
    o.contentDir = (kRoot / "content").string();
    o.scene = "level1";
    o.frames = 30;
    o.seed = 1;
    o.width = 320;
    o.height = 180;
    o.prefs = {{"亮度已校准", "1"}, {"亮度", i == 0 ? "1" : "2"}};
    o.dataDir = (dir / std::to_string(i)).string();
    o.screenshot = (dir / (std::to_string(i) + ".png")).string();
    // Each in a child: two GL contexts made and dropped in one process leave
    // the driver's thread-local blocks behind for the leak checker to trip on.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
      ::_exit(runHeadless(o, gameRegistry()));
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Image image;
    std::string error;
    if (!loadImage(o.screenshot, image, error))
      GTEST_SKIP() << "no GL context here";
    for (int y = 0; y < image.height; y += 2) {
      for (int x = 0; x < image.width; x += 2) {
        Color c = image.pixel(x, y);
        mean[i] += (c.r + c.g + c.b) / 3.0;
      }
    }
  }
  EXPECT_GT(mean[1], mean[0] * 1.2);
}

}  // namespace
}  // namespace qv::test
