/*
 * Checks what a restart makes of the flag 是否有存档, depending on whether the save file holds a scene
 * index, and how 死亡载入存档 reports that flag. The save is written or deleted before each restart,
 * because the restart is what looks at it.
 */
#include "flow_fixture.h"

#include "flow/death_save_reload.h"

namespace flowtest {
namespace {

using SaveFlagTest = FlowTest;

// A save left by an earlier run is offered again instead of overwritten unseen.
TEST_F(SaveFlagTest, RestartRaisesTheFlagOnlyWhenTheSavedSceneIndexReads) {
  struct Case {
    const char* name;
    bool writeIndex;
    int configured;
    int expected;
  } cases[] = {
      {"saved index on disk", true, 0, 1},
      {"no save file", false, 0, 0},
      {"no save file keeps the configured value", false, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.writeIndex)
      saves->saveInt(saveFile::kSceneIndex, k关卡A);
    else
      saves->deleteFile(saveFile::kName);
    restart(c.configured);
    // Without a file both 0 and 7 come back as configured, which tells a flag left alone from one
    // that is set to 0.
    EXPECT_EQ(flag->是否有存档, c.expected);
  }
}

TEST_F(SaveFlagTest, ASaveWithoutTheSceneIndexLeavesTheFlagAlone) {
  saves->saveInts(saveFile::kBackpackIds, {1, 2});
  restart();
  EXPECT_EQ(flag->是否有存档, 0);
}

TEST_F(SaveFlagTest, TheCheckReadsZeroWithoutAFlagAndTheFlagOtherwise) {
  open(k加载);
  auto& reload = run->createObject("死亡").addComponent<死亡载入存档>();
  EXPECT_EQ(reload.存档判定(), 0);
  reload.存档判定数值 = flag;
  flag->是否有存档 = 5;
  EXPECT_EQ(reload.存档判定(), 5);
}

}  // namespace
}  // namespace flowtest
