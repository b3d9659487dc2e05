/*
 * Drives animators in 0.25 s frames and checks states, clock, tracks, parameters and the errors of
 * broken controller definitions. A controller is parsed from JSON; the animator that holds it
 * samples the current state's tracks onto its own object and those below it, and moves between
 * states on bools, triggers and exit times. The fixture builds a door with a leaf and a lamp and
 * attaches the animator while the door is inactive. The later tests parse definitions directly or
 * load one from a content folder when a scene is activated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/register_types.h"
#include "platform/core/run.h"
#include "temp_folder.h"

namespace qv {
namespace {

const Registry& animationRegistry() {
  // Built at first use and shared by the tests; a function-local static outlives the runs that are
  // built on it.
  static Registry r = [] {
    Registry reg;
    registerAnimationTypes(reg);
    return reg;
  }();
  return r;
}

// A door whose leaf swings open on "open", a lamp that lights half way, and
// a looping wobble any state can be kicked into.
constexpr const char* kDoor = R"({
  "parameters": [{"name": "open", "type": "bool"}, {"name": "kick", "type": "trigger"}],
  "default": "Closed",
  "states": [
    {"name": "Closed", "tracks": [
      {"path": "leaf", "property": "rotation", "keys": [[0, [0, 0, 0]]]},
      {"path": "lamp", "property": "active", "keys": [[0, false]]}]},
    {"name": "Opening", "tracks": [
      {"path": "leaf", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
      {"path": "leaf", "property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]},
      {"path": "lamp", "property": "active", "keys": [[0, false], [0.5, true]]}]},
    {"name": "Open"},
    {"name": "Wobble", "loop": true, "tracks": [
      {"path": "leaf", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]}]}
  ],
  "transitions": [
    {"from": "Closed", "to": "Opening", "when": [{"bool": "open", "equals": true}]},
    {"from": "Opening", "to": "Open", "exitTime": 1},
    {"from": "*", "to": "Wobble", "when": [{"trigger": "kick"}]},
    {"from": "Wobble", "to": "Closed", "when": [{"bool": "open", "equals": false}], "exitTime": 2}
  ]})";

class AnimatorTest : public ::testing::Test {
 protected:
  // Declared first because the objects below are made from it while the fixture is initialised, in
  // declaration order.
  qv::Run run{animationRegistry(), RunOptions{.echoLog = false}};
  GameObject& door = run.createObject("door");
  Transform& leaf = run.createObject("leaf", &door.transform()).transform();
  GameObject& lamp = run.createObject("lamp", &door.transform());
  Animator* animator = nullptr;

  AnimatorController& controller(const char* definition, const char* name = "door") {
    auto c = std::make_unique<AnimatorController>();
    c->name = name;
    // definition holds JSON text here, while the content folder test puts a file name in it.
    c->definition = definition;
    return static_cast<AnimatorController&>(run.assets().add(std::move(c)));
  }
  Animator& animate(AnimatorController& c) {
    // Adding the component to an active door would enable the animator before it had a controller;
    // switching the door on afterwards starts it with one.
    door.setActive(false);
    animator = &door.addComponent<Animator>();
    animator->controller = &c;
    door.setActive(true);
    return *animator;
  }
  void step(int frames) {
    // 0.25 has an exact binary form, so state times add up without rounding and four frames make
    // one second.
    for (int i = 0; i < frames; ++i)
      run.frame(0.25f);
  }
};

TEST_F(AnimatorTest, TransitionsAndTracksOverTime) {
  Animator& a = animate(controller(kDoor));
  struct Step {
    std::function<void(Animator&)> action;
    int frames;
    const char* state;
    float stateTime, leafYaw, leafX, leafY;
    bool lamp;
  };
  auto none = [](Animator&) {};
  // Opening ramps yaw from 0 to 90 over 1 s, so at 0.25 s it shows 22.5. A state writes only what
  // its own tracks name: Open has none and keeps the pose it finds, and Wobble moves position but
  // leaves yaw at 90 and the lamp lit. Entering a state applies its time 0 pose in the same frame,
  // so the kick takes x from 1 to 0 at once.
  const Step steps[] = {
      {none, 0, "Closed", 0, 0, 0, 0, false},
      {none, 2, "Closed", 0.5f, 0, 0, 0, false},
      // The bool is seen in the next update: the new state starts at time 0.
      {[](Animator& a) { a.setBool("open", true); }, 1, "Opening", 0, 0, 0, 0, false},
      {none, 1, "Opening", 0.25f, 22.5f, 0.25f, 0, false},
      {none, 1, "Opening", 0.5f, 45, 0.5f, 0, true},
      // The exit frame still shows the last key before leaving.
      {none, 2, "Open", 0, 90, 1, 0, true},
      {none, 3, "Open", 0.75f, 90, 1, 0, true},
      {[](Animator& a) { a.setTrigger("kick"); }, 1, "Wobble", 0, 90, 0, 0, true},
      // Consumed: the any-state transition does not re-enter Wobble.
      {none, 1, "Wobble", 0.25f, 90, 0, 0.5f, true},
      {none, 3, "Wobble", 1, 90, 0, 0, true},
      {none, 1, "Wobble", 1.25f, 90, 0, 0.5f, true},
      // "open" already false would leave only after two loops.
      {[](Animator& a) { a.setBool("open", false); }, 2, "Wobble", 1.75f, 90, 0, 1.5f, true},
      {none, 1, "Closed", 0, 0, 0, 0, false},
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    s.action(a);
    step(s.frames);
    EXPECT_EQ(a.currentState(), s.state);
    // stateTime counts on through loops: at 1.75 the one-second Wobble samples its track at 0.75,
    // so y is 1.5, and exit time 2 falls one frame later.
    EXPECT_FLOAT_EQ(a.stateTime(), s.stateTime);
    EXPECT_NEAR(leaf.localEulerAngles().y, s.leafYaw, 1e-3);
    EXPECT_NEAR(leaf.localPosition().x, s.leafX, 1e-5);
    EXPECT_NEAR(leaf.localPosition().y, s.leafY, 1e-5);
    EXPECT_EQ(lamp.activeSelf(), s.lamp);
  }
}

TEST_F(AnimatorTest, TriggerWaitsForItsTransitionAndIsTakenOnce) {
  // exitTime counts lengths of the state, not seconds: Idle's last key is at 0.5, so 2 means 1 s,
  // or four frames. No default is named, and the first state is where it starts.
  constexpr const char* kLift = R"({
    "parameters": [{"name": "qq", "type": "trigger"}],
    "states": [
      {"name": "Idle", "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 0]]]}]},
      {"name": "Ride"}, {"name": "Arrived"}],
    "transitions": [
      {"from": "Idle", "to": "Ride", "when": [{"trigger": "qq"}], "exitTime": 2},
      {"from": "Ride", "to": "Arrived", "when": [{"trigger": "qq"}]}]})";
  Animator& a = animate(controller(kLift, "lift"));
  a.setTrigger("qq");
  step(3);  // held until Idle has played twice its length
  EXPECT_EQ(a.currentState(), "Idle");
  step(1);
  EXPECT_EQ(a.currentState(), "Ride");
  // The first trigger was spent on entering Ride; left pending, it would carry on to Arrived
  // within these frames.
  step(5);
  EXPECT_EQ(a.currentState(), "Ride");  // one trigger, one transition
  a.setTrigger("qq");
  a.setTrigger("qq");
  step(1);
  EXPECT_EQ(a.currentState(), "Arrived");
}

TEST_F(AnimatorTest, EnablingStartsAfreshAndPlayOnASwitchedOffAnimatorSetsTheStart) {
  Animator& a = animate(controller(kDoor));
  a.setBool("open", true);
  step(3);
  EXPECT_EQ(a.currentState(), "Opening");
  // Switching off and on returns to the default state and clears the parameter at once, with no
  // frame run.
  a.setEnabled(false);
  a.setEnabled(true);
  EXPECT_EQ(a.currentState(), "Closed");
  EXPECT_FALSE(a.getBool("open"));

  a.setEnabled(false);
  // Kept as the start in place of the default Closed. The clock waits for enabling, and one frame
  // after that y is 2 x 0.25 = 0.5.
  a.play("Wobble");
  step(4);  // a switched-off animator does not run
  EXPECT_EQ(leaf.localPosition().y, 0);
  a.setEnabled(true);
  EXPECT_EQ(a.currentState(), "Wobble");
  step(1);
  EXPECT_FLOAT_EQ(leaf.localPosition().y, 0.5f);

  a.play("Opening");
  EXPECT_EQ(a.currentState(), "Opening");
  EXPECT_EQ(a.stateTime(), 0);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceWithThePathAndChangeNothing) {
  Animator& a = animate(controller(kDoor));
  a.setBool("open", true);
  step(1);
  for (int i = 0; i < 3; ++i) {
    a.play("躲藏");
    a.setBool("p", true);
    a.setTrigger("open");  // a bool, not a trigger
  }
  // An unknown bool reads false, and asking for it adds no second line to the count below.
  EXPECT_FALSE(a.getBool("p"));
  EXPECT_TRUE(a.getBool("open"));
  EXPECT_EQ(a.currentState(), "Opening");
  const auto& lines = run.log().lines();
  auto count = [&](const char* fragment) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      // Both parts must be in one line, so a message that fails to name the object does not count.
      return l.find(fragment) != std::string::npos && l.find("'door'") != std::string::npos;
    });
  };
  EXPECT_EQ(count("no state '躲藏'"), 1);
  EXPECT_EQ(count("no parameter 'p'"), 1);
  EXPECT_EQ(count("'open' is not a trigger"), 1);
  // Two frames take Opening to 0.5 s, short of its exit at 1 s, so it must still be the current
  // state.
  step(2);
  EXPECT_EQ(a.currentState(), "Opening");
}

TEST_F(AnimatorTest, AMissingTrackTargetIsReportedAndTheOtherTracksStillRun) {
  // The empty path means the animator's own object. Half a second into 0 to 2 gives x = 1, while
  // the track for the hinge is reported.
  controller(R"({"states": [{"name": "Spin", "tracks": [
      {"path": "leaf/hinge", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]},
      {"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 0, 0]]]}]}]})",
             "spin");
  Animator& a = animate(*run.assets().find<AnimatorController>("spin"));
  step(2);
  EXPECT_TRUE(run.log().contains("no object 'leaf/hinge' below the animator"));
  EXPECT_FLOAT_EQ(door.transform().localPosition().x, 1.0f);
  EXPECT_EQ(a.currentState(), "Spin");
}

TEST(AnimatorControllerTest, BrokenDefinitionsAreRefusedWithTheirPlace) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // A deep one is refused by the JSON reader's own bound.
  const std::string deep = R"({"states": )" + std::string(100000, '[');
  // Each row pairs a definition with text that must show up in one of its errors. 1e300 is a valid
  // JSON number and a finite double but lies beyond float; it is refused as key time, value and
  // exit time.
  const Case cases[] = {
      {"{\n\"states\": [\n{\"name\": }]}", "not valid JSON"},
      {deep.c_str(), "nested deeper than"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "position",
           "keys": [[1e300, [0, 0, 0]]]}]}]})",
       "keys[0]: a key is [time, value]"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "position",
           "keys": [[0, [0, 1e300, 0]]]}]}]})",
       "keys[0]: the value is [x, y, z]"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1e300}]})",
       "'exitTime' must be a number of 0 or more"},
      {R"({"states": []})", "states: needs at least one state"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]: state 'A' is defined twice"},
      {R"({"states": [{"name": "A"}], "default": "B"})", "default: no state named 'B'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "exitTime": 1}]})",
       "transitions[0]: no state named 'C'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
       "transitions[0]: needs a condition or an exit time"},
      {R"({"states": [{"name": "A"}],
           "transitions": [{"from": "*", "to": "A", "when": [{"bool": "kk"}]}]})",
       "transitions[0].when[0]: no parameter named 'kk'"},
      {R"({"parameters": [{"name": "qq", "type": "trigger"}], "states": [{"name": "A"}],
           "transitions": [{"from": "*", "to": "A", "when": [{"bool": "qq"}]}]})",
       "parameter 'qq' is not a bool"},
      {R"({"parameters": [{"name": "x", "type": "float"}], "states": [{"name": "A"}]})",
       "parameters[0]: type 'float'"},
      {R"({"states": [{"name": "A", "tracks": [{"path": "p", "property": "scale",
           "keys": [[0, [1, 1, 1]]]}]}]})",
       "states[0].tracks[0]: property 'scale'"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "position",
           "keys": [[0, [0, 0, 0]], [0, [1, 0, 0]]]}]}]})",
       "states[0].tracks[0].keys[1]: key times must rise"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "active", "keys": [[0, [1, 0, 0]]]}]}]})",
       "keys[0]: an active key's value is true or false"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "rotation", "keys": [[0, 90]]}]}]})",
       "keys[0]: the value is [x, y, z]"},
      {R"(["states"])", "top level: must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ContentErrors errors;
    // A new controller each time, so empty() speaks of this parse and not of an earlier one.
    AnimatorController controller;
    controller.name = "bad";
    EXPECT_FALSE(controller.parse(c.json, "animators/bad.json", errors));
    EXPECT_TRUE(controller.empty());
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (const ContentError& e : errors) {
      EXPECT_EQ(e.file, "animators/bad.json");
      EXPECT_EQ(e.path, "bad");
      EXPECT_GT(e.line, 0) << e.text();
      // A fragment can span the place and the message, joined as in "states: needs at least one
      // state"; one match among the errors is enough.
      found = found || (e.field + ": " + e.message).find(c.fragment) != std::string::npos ||
              e.message.find(c.fragment) != std::string::npos;
    }
    EXPECT_TRUE(found) << errors.front().text();
  }
}

TEST(AnimatorControllerTest, AFaultNamesTheLineOfItsElement) {
  ContentErrors errors;
  AnimatorController controller;
  controller.name = "lift";
  // Lines count from 1: the second A is in the text's third line.
  EXPECT_FALSE(controller.parse("{\"states\": [\n  {\"name\": \"A\"},\n  {\"name\": \"A\"}]}",
                                "animators/lift.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(), "animators/lift.json:3: lift: states[1]: state 'A' is defined twice");

  errors.clear();
  EXPECT_FALSE(controller.parse("{\n\"states\": [\n{\"name\": }]}", "animators/lift.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 3);
}

TEST(AnimatorControllerTest, ReadsItsFileUnderTheContentFolderOnce) {
  namespace fs = std::filesystem;
  const testfs::TempFolder root{"animator_content"};
  fs::create_directories(root / "animators");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // run reads it.
  std::ofstream(root / "animators" / "door.json") << kDoor;

  qv::Run run{animationRegistry(), RunOptions{.echoLog = false}};
  // The content root is set before the scene is activated, and the controllers are looked at only
  // afterwards.
  installAnimation(run, root);
  auto add = [&](const char* name, const char* file) -> AnimatorController& {
    auto c = std::make_unique<AnimatorController>();
    c->name = name;
    c->definition = file;
    return static_cast<AnimatorController&>(run.assets().add(std::move(c)));
  };
  AnimatorController& good = add("door", "door.json");
  AnimatorController& missing = add("lift", "lift.json");
  AnimatorController& escaping = add("escape", "../door.json");
  run.activateScene(std::make_unique<Scene>("level", 0));
  EXPECT_EQ(good.states().size(), 4u);
  // Indexes start at 0 in the order the file lists the states, so the fourth is 3.
  EXPECT_EQ(good.stateIndex("Wobble"), 3);
  EXPECT_TRUE(missing.empty());
  EXPECT_TRUE(escaping.empty());
  EXPECT_TRUE(
      run.log().contains("animator controller 'lift': cannot read content file "
                         "'animators/lift.json'"));
  EXPECT_TRUE(run.log().contains("'escape'"));
}

}  // namespace
}  // namespace qv
