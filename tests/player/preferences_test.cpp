/*
 * Checks when stored preferences take effect on the player. Values are written to storage in a
 * temporary folder before the player is activated, then a scripted joystick starts and stops the
 * walk. The sensitivity must reach the look component within one frame, the volume the audio
 * source as walking begins.
 */
#include <unistd.h>

#include <filesystem>

#include "platform/storage/storage.h"
#include "player/first_person_movement.h"
#include "player/touch_look.h"
#include "player_fixture.h"
#include "temp_folder.h"

namespace player::test {
namespace {

// A base ahead of PlayerTest: the folder goes after the run and its storage
// writer have ended.
struct OwnFolder {
  testfs::TempFolder folder{"player_prefs"};
};

class PreferencesTest : protected OwnFolder, public PlayerTest {
 protected:
  // The initialiser uses both the folder and the run, which exist by then because bases are built
  // before members.
  PreferencesTest()
      : prefs(qv::installStorage(run, qv::UserFolders::inOne(folder),
                                 {.fileOps = nullptr, .logFile = false})
                  .preferences) {}

  qv::Preferences& prefs;
};

TEST_F(PreferencesTest, SensitivityOnFirstFrameVolumeEachTimeFootstepsStart) {
  prefs.setFloat("灵敏度", 0.5f);
  prefs.setFloat("音量", 0.4f);
  ground({}, kGroundLayer);
  qv::GameObject& root = playerRoot();
  auto& move = root.addComponent<移动>();
  move.图层 = qv::LayerMask{1u << kGroundLayer};
  auto& look = root.transform().find("空/摄像机")->gameObject().addComponent<滑动>();
  auto& source = *root.getComponent<qv::AudioSource>();
  source.setClip(&clip("walk"));
  source.setLoop(true);
  canvas().setActive(true);
  root.setActive(true);
  step();
  EXPECT_FLOAT_EQ(look._lingmd, 0.5f);

  input.scriptJoystick(1, 0);
  step();
  EXPECT_FLOAT_EQ(source.volume(), 0.4f);
  prefs.setFloat("音量", 0.8f);
  step();
  EXPECT_FLOAT_EQ(source.volume(), 0.4f);  // heard from the next start on
  // One frame at rest makes the next push a new start, which picks up 0.8.
  input.scriptJoystick(0, 0);
  step();
  input.scriptJoystick(1, 0);
  step();
  EXPECT_FLOAT_EQ(source.volume(), 0.8f);
}

}  // namespace
}  // namespace player::test
