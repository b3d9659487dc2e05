// The one fault format: path, type and field in every message, each fault
// once however often it is met.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/fault.h"
#include "platform/core/run.h"
#include "platform/core/type_macros.h"

// A component with one reflected reference and its own memo, enough to reach both forms of
// reportFault.
class 探针 : public qv::Component {
  QV_TYPE(探针)
 public:
  // Unset until a test assigns it, which makes it the missing reference.
  qv::Ref<qv::GameObject> 目标;
  // Handed to the reportFault overload that takes a memo; it is not reflected.
  common::FaultMemo memo;
};

QV_DEFINE_TYPE(探针, "探针", qv::Component)

void 探针::reflect(qv::TypeBuilder<探针>& type) {
  type.field("目标", &探针::目标);
}

namespace {

const qv::Registry& registry() {
  static qv::Registry r = [] {
    qv::Registry reg;
    reg.add<探针>();
    return reg;
  }();
  return r;
}

class FaultTest : public ::testing::Test {
 protected:
  qv::Run run{registry(), qv::RunOptions{.echoLog = false}};
  // These members initialise in order: the leaf needs its parent and the probe needs the leaf.
  // Together they give the path 门/叶.
  qv::GameObject& holder = run.createObject("门");
  qv::GameObject& leaf = run.createObject("叶", &holder.transform());
  探针& probe = leaf.addComponent<探针>();

  // Counts log lines rather than occurrences, so a result of 1 means the fault was logged once.
  long count(const std::string& fragment) {
    const auto& lines = run.log().lines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(fragment) != std::string::npos;
    });
  }
};

TEST_F(FaultTest, EveryMessageNamesPathTypeAndFieldOnce) {
  // Three rounds stand for three frames. reportMissing and setActive meet the same unset field, so
  // their six calls together leave one line.
  for (int frame = 0; frame < 3; ++frame) {
    common::reportFault(probe, "目标", "points nowhere");
    common::reportFault(probe, probe.memo, "音频", "has no clip");
    common::reportMissing(probe, "目标");
    EXPECT_FALSE(common::setActive(probe, probe.目标, "目标", true));
  }
  EXPECT_EQ(count("门/叶: 探针.目标: points nowhere"), 1);
  EXPECT_EQ(count("门/叶: 探针.音频: has no clip"), 1);
  EXPECT_EQ(count("门/叶: 探针.目标 is not set or is gone; skipped"), 1);
}

TEST_F(FaultTest, TheSameFaultOnAnotherObjectIsItsOwn) {
  // Same type and field on a different object, so two lines are expected.
  探针& other = run.createObject("别处").addComponent<探针>();
  common::reportMissing(probe, "目标");
  common::reportMissing(other, "目标");
  EXPECT_EQ(count("探针.目标 is not set"), 2);
}

TEST_F(FaultTest, SetActiveSwitchesASetObject) {
  qv::GameObject& target = run.createObject("灯");
  probe.目标 = &target;
  EXPECT_TRUE(common::setActive(probe, probe.目标, "目标", false));
  EXPECT_FALSE(target.activeSelf());
  // A successful switch logs nothing.
  EXPECT_TRUE(run.log().lines().empty());
}

}  // namespace
