#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "temp_folder.h"

namespace qv::test {
namespace {

// The hostiles' test rooms play through the headless runner with the game's
// own registry, each to the end its hostile brings.
TEST(HostileRooms, EachRoomPlaysHeadlessToItsHostilesEnd) {
  const testfs::TempFolder dir{"hostile_rooms"};
  struct Case {
    const char* scene;
    const char* end;
  } cases[] = {
      {"怪", R"("by":"death camera","object":"死亡界面")"},
      {"随机袭击", R"("by":"random attacker","object":"复活界面")"},
      {"切皮者", R"("event":"quit")"},
      {"电视", R"("by":"tv watcher","object":"涂脸")"},
  };
  for (const Case& c : cases) {
    RunnerOptions o;
    o.contentDir = QV_SOURCE_DIR "/tests/fixtures/hostiles";
    o.scene = c.scene;
    o.seed = 1;
    o.frames = 900;
    o.traceFile = (dir / "trace.jsonl").string();
    o.dataDir = (dir / "data").string();
    ASSERT_EQ(runHeadless(o, gameRegistry()), 0) << c.scene;
    std::ifstream in(o.traceFile);
    std::ostringstream trace;
    trace << in.rdbuf();
    EXPECT_NE(trace.str().find(c.end), std::string::npos) << c.scene << "\n" << trace.str();
  }
}

}  // namespace
}  // namespace qv::test
