/*
 * Runs the first level headless for five frames on two screen shapes, then reads back the layout
 * file the run wrote, one JSON object per line. Lines are counted by frame and indexed by element
 * path, so the checks cover the watched frames, the record's shape and a few known HUD elements.
 */
#include "app/layout_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/game_registry.h"
#include "app/headless_runner.h"

#include "temp_folder.h"

namespace qv::test {
namespace {

// `--layout` on the first level: one line per drawn element at each watched
// frame, on the screen `--size` gives, in the language and text size of the
// preferences.
TEST(LayoutReportTest, ReportsEveryDrawnElementAtTheWatchedFrames) {
  testfs::TempFolder folder{"layout_report"};
  const std::filesystem::path& dir = folder.path();
  struct Case {
    int width, height;
  };
  for (Case screen : {Case{1280, 720}, Case{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    RunnerOptions o;
    o.headless = true;
    o.contentDir = QV_SOURCE_DIR "/content";
    o.dataDir = (dir / "data").string();
    o.scene = "主线1";
    o.frames = 5;
    o.width = screen.width;
    o.height = screen.height;
    o.prefs = {{"语言", "en"}, {"文字大小", "1.5"}};
    o.layoutFile = (dir / "layout.jsonl").string();
    std::string error;
    // With five frames to run, "end" means frame 5, so the report should cover frames 3 and 5.
    ASSERT_TRUE(parseWatchFrames("3,end", o.watchAt, error)) << error;
    ASSERT_EQ(runHeadless(o, gameRegistry()), 0);

    std::ifstream in(o.layoutFile);
    std::map<long long, int> perFrame;
    // A later line for the same path replaces the earlier one.
    std::map<std::string, nlohmann::ordered_json> last;
    for (std::string line; std::getline(in, line);) {
      nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);
      std::vector<std::string> keys;
      for (auto& [key, value] : j.items())
        keys.push_back(key);
      // Only the leading five keys and their order are fixed; a shorter record is padded with
      // empty strings and fails the comparison.
      keys.resize(5);
      EXPECT_EQ(keys, (std::vector<std::string>{"event", "frame", "path", "kind", "rect"}));
      EXPECT_EQ(j["event"], "layout");
      ++perFrame[j["frame"].get<long long>()];
      last[j["path"].get<std::string>()] = j;
    }
    // Checked before the lookups below, since operator[] would add a missing frame with a count of
    // zero.
    EXPECT_EQ(perFrame.size(), 2u);
    EXPECT_EQ(perFrame[3], perFrame[5]);

    const nlohmann::ordered_json& backpack = last["画布/背包按钮"];
    EXPECT_EQ(backpack["kind"], "button");
    // The English caption shows that the language preference reached the run.
    EXPECT_EQ(backpack["lines"], nlohmann::json::array({"Backpack"}));
    // From the top-left corner: the button sits at the top right.
    const auto& r = backpack["rect"];
    // The rect is x, y, width, height: at 1280x720 the top must be above 180 and the right edge
    // between 960 and 1280.
    EXPECT_LT(r[1].get<float>(), screen.height / 4.0f);
    EXPECT_GT(r[0].get<float>() + r[2].get<float>(), screen.width * 0.75f);
    EXPECT_LE(r[0].get<float>() + r[2].get<float>(), screen.width);
    EXPECT_EQ(last["画布/摇杆"]["kind"], "joystick");
    EXPECT_EQ(last["画布/san值"]["kind"], "slider");
    EXPECT_EQ(last["画布/喝水/文字"]["kind"], "text");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv::test
