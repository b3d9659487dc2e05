#include <gtest/gtest.h>

#include "app/game_registry.h"
#include "platform/scene/content_library.h"

namespace qv {
namespace {

TEST(SceneChecksTest, ButtonBoundToAnUnknownActionRefusesTheScene) {
  ContentLibrary content;
  ContentErrors errors;
  ASSERT_TRUE(content.open(QV_SOURCE_DIR "/tests/fixtures/scenes/bindings", errors));
  addGameSceneChecks(content);
  AssetStore store;
  content.loadShared(gameRegistry(), store, errors);
  EXPECT_EQ(content.buildScene(gameRegistry(), store, 0, errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text().find("画布/开始"), std::string::npos) << errors[0].text();
  EXPECT_NE(errors[0].text().find("不存在的动作"), std::string::npos) << errors[0].text();
}

}  // namespace
}  // namespace qv
