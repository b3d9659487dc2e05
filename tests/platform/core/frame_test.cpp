#include <gtest/gtest.h>

#include "test_components.h"

namespace qv::test {
namespace {

class Sequencer : public Component {
  QV_TYPE(Sequencer)
 public:
  std::vector<std::string> marks;
  // The mark is taken by value because the coroutine outlives the call: a reference to a temporary
  // string would dangle after the first wait.
  Sequence waitThenMark(double seconds, std::string mark) {
    co_await waitSeconds(seconds);
    marks.push_back(mark);
  }
  Sequence everyFrame(int frames) {
    for (int i = 0; i < frames; ++i) {
      marks.push_back("f" + std::to_string(i));
      co_await nextFrame();
    }
  }
};
QV_DEFINE_TYPE(Sequencer, "Sequencer", Component)
void Sequencer::reflect(TypeBuilder<Sequencer>&) {}

class Counter : public Component {
  QV_TYPE(Counter)
 public:
  int fixedSteps = 0;
  int frames = 0;
  void fixedUpdate() override { ++fixedSteps; }
  void update() override { ++frames; }
};
QV_DEFINE_TYPE(Counter, "Counter", Component)
void Counter::reflect(TypeBuilder<Counter>&) {}

class FrameTest : public ::testing::Test {
 protected:
  qv::Run run{testRegistry(), RunOptions{.echoLog = false}};
  void step(int frames, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i)
      run.frame(dt);
  }
};

TEST_F(FrameTest, SequencesWaitScaledTimeAndStopAtTimeScaleZero) {
  auto& s = run.createObject("s").addComponent<Sequencer>();
  s.startSequence(s.waitThenMark(0.5, "half"));
  s.startSequence(s.waitThenMark(1.0, "one"));
  // 29 frames are about 0.483 s, just short of the first wait.
  step(29);
  EXPECT_TRUE(s.marks.empty());
  run.time().timeScale = 0;
  step(120);
  EXPECT_TRUE(s.marks.empty());
  run.time().timeScale = 1;
  // Now 31 scaled frames, about 0.517 s; the 120 frames at scale zero added nothing.
  step(2);
  EXPECT_EQ(s.marks, (std::vector<std::string>{"half"}));
  step(30);
  EXPECT_EQ(s.marks, (std::vector<std::string>{"half", "one"}));
}

TEST_F(FrameTest, SequencesRunToTheirFirstWaitAndEndWithTheirObject) {
  GameObject& o = run.createObject("s");
  auto& s = o.addComponent<Sequencer>();
  s.startSequence(s.everyFrame(10));
  EXPECT_EQ(s.marks, (std::vector<std::string>{"f0"}));
  // "f0" was marked on starting, and two frames add "f1" and "f2".
  step(2);
  EXPECT_EQ(s.marks.size(), 3u);
  // Switching the object off ends the sequence for good; switching it on again does not resume it.
  o.setActive(false);
  step(3);
  o.setActive(true);
  step(3);
  EXPECT_EQ(s.marks.size(), 3u);

  s.startSequence(s.everyFrame(10));
  s.startSequence(s.waitThenMark(0.01, "w"));
  // The fourth mark is the "f0" made on starting; the other sequence is stopped before its wait
  // ends.
  s.stopAllSequences();
  step(3);
  EXPECT_EQ(s.marks.size(), 4u);

  s.startSequence(s.everyFrame(10));
  run.destroy(o);
  step(3);  // the coroutine frame is released with its owner
}

// Leaving the dispatch lists turns an entry null in place: one destroyed
// before it was ever dispatched, one destroyed by an earlier update in the
// same pass, and the rest keep their scene order, frame after frame.
TEST_F(FrameTest, DestroyedComponentsLeaveTheListsAndTheRestKeepTheirOrder) {
  std::vector<std::string> journal;
  std::vector<Recorder*> r;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    Recorder& c = run.createObject(name).addComponent<Recorder>();
    c.journal = &journal;
    c.label = name;
    r.push_back(&c);
  }
  run.destroyImmediate(r[4]->gameObject());  // never dispatched
  r[0]->onUpdate = [&](Recorder&) { run.destroyImmediate(*r[2]); };
  step(1);
  auto updates = [&] {
    std::vector<std::string> u;
    for (const std::string& j : journal) {
      if (j.ends_with(".update"))
        u.push_back(j);
    }
    journal.clear();
    return u;
  };
  EXPECT_EQ(updates(), (std::vector<std::string>{"a.update", "b.update", "d.update"}));
  r[0]->onUpdate = nullptr;
  run.destroyImmediate(*r[1]);
  Recorder& f = run.createObject("f").addComponent<Recorder>();
  f.journal = &journal;
  f.label = "f";
  step(2);
  EXPECT_EQ(updates(), (std::vector<std::string>{"a.update", "d.update", "f.update", "a.update",
                                                 "d.update", "f.update"}));
  for (Recorder* c : {r[0], r[3], &f})
    c->journal = nullptr;  // the run outlives the journal
}

TEST_F(FrameTest, FixedStepsComeFromTheScaledAccumulator) {
  auto& c = run.createObject("c").addComponent<Counter>();
  step(60);  // one second at 0.02
  EXPECT_EQ(c.fixedSteps, 50);
  EXPECT_EQ(c.frames, 60);
  // Half a second of scaled time adds 25 steps to the 50.
  run.time().timeScale = 0.5f;
  step(60);
  EXPECT_EQ(c.fixedSteps, 75);
  run.time().timeScale = 0;
  step(60);
  EXPECT_EQ(c.fixedSteps, 75);
  run.time().timeScale = 1;
  // A third of a second holds 16 whole steps of 0.02, and 75 + 16 = 91.
  step(1, 1.0f);  // a stall counts as a third of a second
  EXPECT_EQ(c.fixedSteps, 91);
}

TEST_F(FrameTest, FixedStepsPerFrameAreCappedAndTheCapIsReportedOnce) {
  auto& c = run.createObject("c").addComponent<Counter>();
  struct Case {
    float timeScale;
    float fixedStep;
    int steps;  // in three frames of 1/60 s
    const char* says;
  };
  const Case cases[] = {
      // A hundredfold fast-forward feeds physics a third of a second a frame.
      {100, 0.02f, 50, "exceeds the maximum allowed time step"},
      // A step that would never end the frame.
      {1, 1e-30f, 3 * Time::kMaxFixedStepsPerFrame, "steps a frame"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.says);
    run.log().clearLines();
    c.fixedSteps = 0;
    run.time().timeScale = k.timeScale;
    run.time().fixedDeltaTime = k.fixedStep;
    step(3);
    // One step of slack covers rounding and time left over in the accumulator.
    EXPECT_NEAR(c.fixedSteps, k.steps, 1);
    // The limit is hit in each of the three frames, but a single line may say so.
    int reports = 0;
    for (const auto& line : run.log().lines())
      reports += line.find(k.says) != std::string::npos;
    EXPECT_EQ(reports, 1);
  }
}

}  // namespace
}  // namespace qv::test
