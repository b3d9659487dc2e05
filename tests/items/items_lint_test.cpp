/*
 * Runs the items lint checks over a level built in code and compares the joined report with the
 * expected text. Each test bends a level from the shared fixture, then calls the helper, which
 * visits the active scene's root objects and puts one fault on a line. Where the whole report is
 * compared, an extra fault fails as surely as a missing one.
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
  // Item n uses element n - 1, so seven templates end at item 7 and key number 12 needs element
  // 11. Presence numbers count from 0: with eight flags, 7 is the last accepted and 8 is reported.
  buildLevel(/*slotTemplates=*/7);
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

// The backpack travels, so a fixed item's slot must show it in every level,
// picked up here or not; a key's number may take any slot.
TEST_F(ItemsLint, SlotOfAFixedItemMustShowThatItem) {
  struct Case {
    int element;
    const char* name;
    const char* error;  // empty: clean
  };
  const Case cases[] = {
      {7, "杏仁水", ""},
      {8, "铜钥匙", "element 8 is the slot of 铜钥匙, but item 9 is 身份证"},
      {9, "杏仁水", "element 9 is the slot of 杏仁水, but item 10 is u盘"},
      {6, "杏仁水", "element 6 is the slot of 杏仁水, but item 7 is 油桶"},
      {2, "杏仁水", ""},  // item 3 is a key the level numbers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.element) + " " + c.name);
    buildLevel(/*slotTemplates=*/10);
    ray->对象池[std::size_t(c.element)]->setName(c.name);
    std::string report = lint();
    if (*c.error)
      EXPECT_EQ(report, std::string("scenes/关卡.json: 交互: 射线检测.对象池: ") + c.error + "\n");
    else
      EXPECT_EQ(report, "");
    // Gives each case a fresh fixture; gtest's own TearDown then ends the last one set up here.
    TearDown();
    SetUp();
  }
}

TEST_F(ItemsLint, BackpackListsOfDifferentLengthsAreReportedAndMadeToMatch) {
  buildLevel(/*slotTemplates=*/8);
  ray->id = {8, 1};
  ray->数量 = {2};
  // Linted before any frame, because stepping pads the missing count with 1, turning {2} into {2,
  // 1}.
  EXPECT_NE(lint().find("射线检测.数量: holds 1 counts for 2 backpack entries"), std::string::npos);
  step(2);
  EXPECT_EQ(ray->数量, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace items::test
