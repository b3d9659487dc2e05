// A live member's slot holds that member. Debug and fuzz builds stop on a
// slot that does not, naming the rule; release builds leave the list as it is.

#include <gtest/gtest.h>

#include "platform/core/invariant.h"
#include "platform/core/live_list.h"

namespace qv::test {
namespace {

struct Member {
  LiveSlot liveSlot_;
};

#ifdef QV_INVARIANTS
TEST(InvariantDeathTest, SlotHoldingAnotherMember) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  LiveList<Member> list;
  Member a, b;
  list.add(a);
  list.add(b);
  a.liveSlot_.index = 1;
  EXPECT_DEATH(list.remove(a), "live_list.h:[0-9]+: invariant broken: a live member's slot holds");
  a.liveSlot_.index = 7;
  EXPECT_DEATH(list.remove(a), "invariant broken: a live member's slot holds that member");
}
#else
TEST(Invariant, SlotHoldingAnotherMemberLeavesTheListAsItIs) {
  LiveList<Member> list;
  Member a, b;
  list.add(a);
  list.add(b);
  a.liveSlot_.index = 1;
  list.remove(a);
  ASSERT_EQ(list.items().size(), 2u);
  EXPECT_EQ(list.items()[1], &b);
}
#endif

}  // namespace
}  // namespace qv::test
