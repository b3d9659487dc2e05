/*
 * Checks two components that destroy their own object after a delay. Each test holds a Ref, which
 * turns false when the object is gone, and counts the frames until then.
 */
#include <gtest/gtest.h>

#include "settings/auto_delete.h"
#include "settings/register_types.h"
#include "settings/timed_self_destruct.h"

namespace {

// Built once on first use and shared by the runs of all tests here.
const qv::Registry& registry() {
  static const qv::Registry r = [] {
    qv::Registry reg;
    registerSettingsTypes(reg);
    return reg;
  }();
  return r;
}

class SelfRemovalTest : public ::testing::Test {
 protected:
  qv::Run run{registry(), qv::RunOptions{.echoLog = false}};
  // Frames of 0.25 s: exact in binary, so the thresholds fall on a frame.
  void step(int frames) {
    for (int i = 0; i < frames; ++i)
      run.frame(0.25f);
  }
};

TEST_F(SelfRemovalTest, AutoDeleteGoesOneSecondAfterEachActivation) {
  qv::GameObject& hint = run.createObject("提示");
  hint.setActive(false);
  hint.addComponent<自动删除>();
  qv::Ref<qv::GameObject> ref = &hint;
  step(8);  // inactive: nothing scheduled
  EXPECT_TRUE(ref);
  hint.setActive(true);
  // Three frames reach 0.75 s. Frames at time scale 0 add nothing, so the single frame after them
  // completes the second.
  step(3);
  EXPECT_TRUE(ref);
  run.time().timeScale = 0;
  step(8);
  EXPECT_TRUE(ref);
  run.time().timeScale = 1;
  step(1);
  EXPECT_FALSE(ref);
}

TEST_F(SelfRemovalTest, TimedSelfDestructAtItsTimeAndZeroOnTheFirstFrame) {
  struct Case {
    float lifetime;
    int framesAlive;  // frames after which the object still exists
  };
  // A lifetime of 1.0 is reached on the fourth frame; 1.1 is still ahead after four frames and
  // passed on the fifth, at 1.25 s.
  for (Case c : {Case{0.0f, 0}, Case{1.0f, 3}, Case{1.1f, 4}}) {
    SCOPED_TRACE(c.lifetime);
    qv::GameObject& sound = run.createObject("翻页音效");
    auto& timer = sound.addComponent<自杀代码几秒后自杀>();
    // Set after the component is added, yet it counts, because no frame has run so far.
    timer.自杀时间 = c.lifetime;
    qv::Ref<qv::GameObject> ref = &sound;
    step(c.framesAlive);
    EXPECT_TRUE(ref);
    step(1);
    EXPECT_FALSE(ref);
  }
}

}  // namespace
