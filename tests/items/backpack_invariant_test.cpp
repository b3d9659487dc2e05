// The backpack's id and 数量 are parallel lists. Authored out of step they
// are mended on the first frame; put out of step later (a runner `set` on
// one of them) a drink or a use would read past the end, so debug and fuzz
// builds stop there naming the rule, and release builds report the fault
// once and skip the step.

#include <algorithm>

#include "items/items_fixture.h"
#include "platform/core/invariant.h"

namespace items::test {
namespace {

using Entries = std::vector<std::pair<int, int>>;

class BackpackOutOfStep : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    buildLevel();
    ray->id = {7, 8};
    ray->数量 = {1, 2};
    step();
    ray->数量 = {1};  // as `set` on one list leaves them
  }
};

#ifdef QV_INVARIANTS
using BackpackOutOfStepDeathTest = BackpackOutOfStep;

TEST_F(BackpackOutOfStepDeathTest, DrinkUseAndPickUpStopNamingTheRule) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* rule = "invariant broken: the backpack's id and 数量 hold one count per item";
  EXPECT_DEATH(ray->玩家喝掉杏仁水(), rule);
  EXPECT_DEATH(ray->useOneAt(1), rule);
  qv::GameObject& water = ahead("杏仁水");
  water.addComponent<物品存在>().物品编号 = 0;
  step();
  EXPECT_DEATH(ray->捡起1(), rule);
}
#else
TEST_F(BackpackOutOfStep, DrinkUseAndPickUpAreSkippedWithOneFault) {
  ray->玩家喝掉杏仁水();
  EXPECT_FALSE(ray->useOneAt(1));
  qv::GameObject& water = ahead("杏仁水");
  water.addComponent<物品存在>().物品编号 = 0;
  step();
  ray->捡起1();
  EXPECT_NE(run->find("杏仁水"), nullptr) << "left where it is";
  EXPECT_EQ(ray->id, (std::vector<int>{7, 8}));
  EXPECT_EQ(ray->数量, (std::vector<int>{1}));
  EXPECT_FALSE(drinkAnimation->activeSelf());
  const auto& lines = run->log().lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("the backpack is not used") != std::string::npos;
                          }),
            1);
}
#endif

}  // namespace
}  // namespace items::test
