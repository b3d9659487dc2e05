#include "app/desktop_controls.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/engine_setup.h"
#include "app/game_registry.h"
#include "platform/scene/content_library.h"
#include "platform/storage/preferences.h"

namespace qv::test {
namespace {

// The game's content and a preferences store of the test's own.
class DesktopControlsTest : public ::testing::Test {
 protected:
  std::filesystem::path data =
      std::filesystem::path(::testing::TempDir()) /
      ("desktop_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  qv::Run run{gameRegistry(), RunOptions{.echoLog = false}};
  Preferences* prefs = nullptr;

  void SetUp() override {
    std::filesystem::remove_all(data);
    ContentLibrary content;
    ContentErrors errors;
    ASSERT_TRUE(content.open(QV_SOURCE_DIR "/content", errors));
    installEngineSystems(run, std::move(content), data.string(), nullptr);
    prefs = run.system<Preferences>();
    ASSERT_NE(prefs, nullptr);
  }
  void TearDown() override { std::filesystem::remove_all(data); }
};

TEST_F(DesktopControlsTest, APlayersTableInThePreferencesGoesOverTheContentsOne) {
  prefs->setString(kBindingsPreference, R"({"keys": {"R": "run", "Q": ""}})");
  InputBindings bindings = loadBindings(run, QV_SOURCE_DIR "/content");
  ASSERT_NE(bindings.forKey(SDL_SCANCODE_R), nullptr);
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_R)->name, "run");
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_Q), nullptr);
  ASSERT_NE(bindings.forKey(SDL_SCANCODE_E), nullptr) << "what the player's table leaves alone";
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_E)->name, "interact");
}

TEST_F(DesktopControlsTest, TheWindowIsRecalledAsLeftAndADamagedSizeIsNot) {
  EXPECT_FALSE(recallWindow(run).has_value());
  rememberWindow(run, 800, 600, true);
  std::optional<WindowMemory> last = recallWindow(run);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->width, 800);
  EXPECT_EQ(last->height, 600);
  EXPECT_TRUE(last->fullscreen);

  prefs->setInt("窗口宽", -4);
  EXPECT_FALSE(recallWindow(run).has_value());
}

}  // namespace
}  // namespace qv::test
