#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/content_lint.h"
#include "app/game_registry.h"

namespace qv {
namespace {

// One small content folder with one fault of each kind the linter finds
// across a scene, each reported at its file and line.
TEST(LintTest, EachFaultOfTheFixtureIsFoundAtItsLine) {
  LintReport report = lintContent(QV_SOURCE_DIR "/tests/fixtures/lint", gameRegistry());
  std::vector<std::string> found;
  for (const ContentError& e : report.errors)
    found.push_back(e.text());
  const std::vector<std::string> expected = {
      "scenes/无出口.json:1: the scene has no way out: no loader, hand-over, scene switch, "
      "elevator, refuel point, arcade cabinet, ladder or TV leads to another scene",
      "scenes/无相机.json:1: the scene has no camera: nothing of it would be drawn",
      "scenes/按钮错.json:11: 画布/按钮: Button.onClickActions[1]: 场景转换 has no action "
      "\"onlaod\"",
      "scenes/关卡.json:18: 钥匙 : tagged \"道具\" but no item use answers to the name \"钥匙 \": "
      "pressing it does nothing (the names: 01, 梯子, 纸质1, 纸质2, 钥匙, 门触发器, 密码门装置, "
      "电梯, 电视, 游戏机, 售卖机, 油桶, u盘, 身份证, 杏仁水, 电梯加油)",
      "scenes/关卡.json:13: 门触发器: 门触发器需要的钥匙.父物体: the door leaf \"门乙\" is in no "
      "save point's 门 list: its swing is not saved",
      "scenes/关卡.json:17: u盘: 物品存在.物品编号: 2 is already the presence number of 杏仁水 "
      "(物品存在)",
      // An item number with no backpack slot: at the key that brings it, and at the pool.
      "scenes/关卡.json:19: 钥匙: 钥匙器.钥匙id: 12 is past the 10 slot templates of 玩家画布 "
      "(射线检测.对象池)",
      "scenes/关卡.json:25: 玩家画布: 射线检测.对象池: no slot template for item 12 (element 11)",
  };
  EXPECT_EQ(found, expected);
  EXPECT_EQ(report.scenes, 5) << "the scene with a bad binding is refused, the others load";
}

}  // namespace
}  // namespace qv
