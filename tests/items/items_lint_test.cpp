/*
 * Runs the item content checks over the level as built in code and compares their messages,
 * including the limits drawn from the ray's template and flag lists.
 */
#include "items/items_lint.h"
#include "items/items_fixture.h"

namespace items::test {
namespace {

class ItemsLint : public ItemsTest {
 protected:
  std::string lint() {
    qv::LintChecks checks;
    addItemsLintChecks(checks);
    qv::ContentErrors errors;
    for (const auto& root : run->activeScene().roots())
      checks.checkTree(*root, "scenes/关卡.json", errors);
    std::string all;
    for (const auto& e : errors)
      all += e.text() + "\n";
    return all;
  }
};

TEST_F(ItemsLint, ReportsMissingSlotTemplatesAndPresenceNumbersPastTheFlags) {
  buildLevel(/*slotTemplates=*/7);
  // With eight flags, 7 is the last valid number and draws no message, while 8 below does. The
  // almond water still calls for slot template 8, one more than the seven built.
  ahead("杏仁水").addComponent<物品存在>().物品编号 = 7;
  qv::GameObject& key = ahead("钥匙");
  key.addComponent<钥匙器>().钥匙id = 12;
  key.addComponent<物品存在>().物品编号 = 8;
  EXPECT_EQ(lint(),
            "scenes/关卡.json: 交互: 射线检测.对象池: no slot template for item 8 (element 7)\n"
            "scenes/关卡.json: 交互: 射线检测.对象池: no slot template for item 12 (element 11)\n"
            "scenes/关卡.json: 钥匙: 钥匙器.钥匙id: 12 is past the 7 slot templates of 交互 "
            "(射线检测.对象池)\n"
            "scenes/关卡.json: 钥匙: 物品存在.物品编号: 8 is past the 8 presence flags of 交互\n");
}

TEST_F(ItemsLint, BackpackListsOfDifferentLengthsAreReportedAndMadeToMatch) {
  buildLevel(/*slotTemplates=*/8);
  ray->id = {8, 1};
  ray->数量 = {2};
  EXPECT_NE(lint().find("射线检测.数量: holds 1 counts for 2 backpack entries"), std::string::npos);
  // After the frames the entry without a count has been given a count of 1.
  step(2);
  EXPECT_EQ(ray->数量, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace items::test
