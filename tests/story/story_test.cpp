/*
 * Puts a body into the story room's two triggers and compares what the player holds before, during
 * and after the scene that follows. A test loads the room, sets fields, calls walkInto(), then
 * steps to the natural end or clicks the skip button and reads the outcome through state(). The
 * exact frame counts rest on kDt being 1/64 s, which turns the lengths used here into whole
 * frames. The content-check test runs no frames: it spoils a freshly loaded room and hands its
 * objects to the lint checks.
 */
#include <optional>
#include <string>
#include <vector>

#include "hostiles/random_attacker.h"
#include "platform/scene/lint_checks.h"
#include "platform/ui/button.h"
#include "player/first_person_movement.h"
#include "player/global_references.h"
#include "player/touch_look.h"
#include "story/cutscene_end.h"
#include "story/scene_story.h"
#include "story/story_lint.h"
#include "story_fixture.h"

namespace storytest {
namespace {

// What a story takes from the player and must give back.
struct PlayerState {
  // The braced states below fill these by position, so a new or moved field must change state(),
  // kFree and each expected state with it.
  bool moving, looking, hud, hud2, player, playerCamera, attacks;
  bool operator==(const PlayerState&) const = default;
};

// Found by GoogleTest through the type's namespace, so a failed comparison prints named flags
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const PlayerState& s) {
  return os << "moving " << s.moving << " looking " << s.looking << " hud " << s.hud << " hud2 "
            << s.hud2 << " player " << s.player << " camera " << s.playerCamera << " attacks "
            << s.attacks;
}

constexpr PlayerState kFree{true, true, true, true, true, true, true};

class StoryRoomTest : public StoryTest {
 protected:
  static constexpr qv::Vec3 kStoryTrigger{0, 1, 6};
  static constexpr qv::Vec3 kCutsceneTrigger{0, 1, -6};

  void SetUp() override { load(k剧情); }

  PlayerState state() {
    // Works while the player object is off, because component() also finds inactive objects. It
    // throws if the object is gone, whereas active() then just gives false.
    return {component<移动>("角色").是否移动,
            component<滑动>("角色/空/摄像机").是否滑动,
            active("画布"),
            active("画布2"),
            active("角色"),
            active("角色/空/摄像机"),
            component<全局变量>("玩家画布").玩家是否可被袭击者攻击};
  }
  随机袭击模式& attacker() { return component<随机袭击模式>("袭击模式"); }

  // Steps until the trigger has fired (its object is gone).
  void walkInto(std::string_view body, qv::Vec3 at, std::string_view trigger) {
    place(body, at);
    // The cap turns a trigger that stays armed into a failure instead of an endless loop. Stopping
    // on the frame the trigger goes lets callers count frames from there.
    for (int i = 0; i < 20 && find(trigger); ++i)
      step();
    // A fatal check in a helper leaves only the helper; the calling test carries on.
    ASSERT_EQ(find(trigger), nullptr) << trigger << " did not fire";
  }
  void skip(std::string_view camera) {
    component<qv::Button>(std::string(camera) + "/跳过画布/跳过").click();
  }
};

TEST_F(StoryRoomTest, ABodyNotTaggedPlayerLeavesEitherTriggerArmed) {
  struct Case {
    qv::Vec3 at;
    const char* trigger;
    const char* camera;
  } cases[] = {{kStoryTrigger, "剧情触发", "剧情镜头"}, {kCutsceneTrigger, "过场触发", "过场镜头"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    load(k剧情);
    place("路人", c.at);
    step(10);
    EXPECT_NE(find(c.trigger), nullptr);
    EXPECT_FALSE(active(c.camera));
    EXPECT_EQ(state(), kFree);
    // Uses the same run, which shows that the stranger did not use the trigger up.
    walkInto("角色", c.at, c.trigger);
    EXPECT_TRUE(active(c.camera));
  }
  // Only the cut-scene trigger names who entered, the stranger first.
  std::vector<std::string> names;
  // load() replaces the run, so this log covers the last case alone; the cut-scene case has to
  // stay last.
  for (const std::string& line : run->log().lines()) {
    if (line == "路人" || line == "角色")
      names.push_back(line);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"路人", "角色"}));
}

TEST_F(StoryRoomTest, AStorySkippedGivesBackExactlyWhatItsNaturalEndDoes) {
  // Indexed by the bool of the loop: 0 is the natural end, 1 the skipped one.
  PlayerState ends[2];
  for (bool skipped : {false, true}) {
    SCOPED_TRACE(skipped ? "skipped" : "natural end");
    load(k剧情);
    step();
    EXPECT_EQ(state(), kFree);
    walkInto("角色", kStoryTrigger, "剧情触发");
    // Movement, look, the first HUD, the player's camera and attacks are taken; the second HUD and
    // the player object stay on.
    EXPECT_EQ(state(), (PlayerState{false, false, false, true, true, false, false}));
    EXPECT_TRUE(active("剧情镜头/跳过画布/跳过"));
    EXPECT_EQ(component<场景中的剧情>("剧情镜头").摄像机.get(), find("角色/空/摄像机"));
    if (skipped) {
      skip("剧情镜头");
      step();
    } else {
      // One update has run in the trigger's frame; 4 s is 256 of them.
      step(254);
      // 1 + 254 = 255 updates, or 3.98 s, one frame short of the end; the next step reaches 256.
      ASSERT_TRUE(active("剧情镜头")) << "ended before its time";
      step();
    }
    EXPECT_EQ(find("剧情镜头"), nullptr);
    EXPECT_TRUE(active("门后"));
    ends[skipped] = state();
  }
  // Checked against kFree first, so two endings that are wrong in the same way cannot pass by
  // matching each other.
  EXPECT_EQ(ends[0], kFree);
  EXPECT_EQ(ends[1], ends[0]);
}

TEST_F(StoryRoomTest, AStoryOfNoLengthEndsOnItsFirstFrame) {
  for (float length : {0.0f, -1.0f}) {
    SCOPED_TRACE(length);
    load(k剧情);
    // Set before the first step, so the story starts with this length.
    component<场景中的剧情>("剧情镜头").跳过时间 = length;
    walkInto("角色", kStoryTrigger, "剧情触发");
    EXPECT_EQ(find("剧情镜头"), nullptr);
    EXPECT_EQ(state(), kFree);
  }
}

TEST_F(StoryRoomTest, TheAttackerIsHeldAtZeroDuringAStoryAndStartsFromZeroAfter) {
  // Equal bounds leave the random delay one possible value.
  attacker().最小出现时间 = attacker().最大出现时间 = 1;
  walkInto("角色", kStoryTrigger, "剧情触发");
  while (find("剧情镜头")) {
    EXPECT_EQ(attacker().时间, 0);
    EXPECT_FALSE(active("袭击者"));
    step();
  }
  // The frame the story ended counts the first frame of the new delay.
  EXPECT_EQ(attacker().时间, kDt);
  // Starts at 1 for the frame already counted above; 63 more steps bring the timer to 64/64 = 1 s.
  int frames = 1;
  for (; frames < 200 && !active("袭击者"); ++frames)
    step();
  EXPECT_EQ(frames, 64) << "the full 1 s delay from zero";
}

TEST_F(StoryRoomTest, ACutsceneSkippedGivesBackExactlyWhatItsNaturalEndDoes) {
  PlayerState ends[2];
  for (bool skipped : {false, true}) {
    SCOPED_TRACE(skipped ? "skipped" : "natural end");
    load(k剧情);
    // Half a second is 32 frames, so the 40 steps below would outlast the delay if the timer were
    // running.
    attacker().最小出现时间 = attacker().最大出现时间 = 0.5f;
    step();
    walkInto("角色", kCutsceneTrigger, "过场触发");
    EXPECT_TRUE(active("过场镜头"));
    // The player object itself is off; its own flags stay as they were.
    EXPECT_EQ(state(), (PlayerState{true, true, false, false, false, false, false}));
    if (skipped) {
      step(40);
      EXPECT_EQ(attacker().时间, 0) << "held back while the player is off";
      skip("过场镜头");
      step();
    } else {
      step(191);  // 3 s is 192 updates, one of them in the trigger's frame
    }
    EXPECT_EQ(find("过场镜头"), nullptr);
    ends[skipped] = state();
  }
  EXPECT_EQ(ends[0], kFree);
  EXPECT_EQ(ends[1], ends[0]);
}

// The cut-scene gives back the flag it took only while the flag still holds
// what it set: a story that allowed attacks meanwhile has the last word.
TEST_F(StoryRoomTest, ACutsceneEndsWithTheAttackFlagItsLastWriterLeft) {
  struct Case {
    const char* what;
    bool before;
    // Empty means the flag is left alone while the cut-scene plays.
    std::optional<bool> during;  // written while the cut-scene plays
    bool after;
  };
  // In the last case the value written equals the one the cut-scene set, so it cannot be told from
  // an untouched flag and the earlier true comes back.
  const Case cases[] = {
      {"allowed before, untouched", true, std::nullopt, true},
      {"held before, untouched", false, std::nullopt, false},
      {"held before, allowed during", false, true, true},
      {"allowed before, allowed during", true, true, true},
      {"allowed before, held again during", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(k剧情);
    step();
    全局变量& global = component<全局变量>("玩家画布");
    global.玩家是否可被袭击者攻击 = c.before;
    walkInto("角色", kCutsceneTrigger, "过场触发");
    step(20);
    EXPECT_FALSE(global.玩家是否可被袭击者攻击);
    if (c.during)
      global.玩家是否可被袭击者攻击 = *c.during;
    step(20);
    skip("过场镜头");
    step();
    ASSERT_EQ(find("过场镜头"), nullptr);
    EXPECT_EQ(global.玩家是否可被袭击者攻击, c.after);
  }
}

TEST_F(StoryRoomTest, ContentChecksRefuseStoriesNobodyCanEndOrSkip) {
  struct Case {
    const char* what;
    void (*spoil)(StoryRoomTest&);
    const char* field;  // the faulty field, or empty for a clean room
  } cases[] = {
      {"the room as authored", [](StoryRoomTest&) {}, ""},
      {"a skip button bound elsewhere",
       [](StoryRoomTest& t) {
         t.component<qv::Button>("剧情镜头/跳过画布/跳过").onClickActions[0] = "别的";
       },
       "场景中的剧情.提前跳过"},
      {"a cut-scene end that brings back another player",
       [](StoryRoomTest& t) { t.component<结束剧情>("过场镜头").玩家 = t.find("路人"); },
       "触发器脚本.剧情相机"},
      {"a story camera live from the start",
       [](StoryRoomTest& t) { t.object("剧情镜头").setActive(true); }, "剧情检测.剧情摄像机"},
  };
  qv::LintChecks checks;
  addStoryLintChecks(checks);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(k剧情);
    c.spoil(*this);
    // Fresh for each case, so the count below belongs to one spoiled room.
    qv::ContentErrors errors;
    for (const auto& root : run->activeScene().roots())
      checks.checkTree(*root, "剧情.json", errors);
    if (*c.field == '\0') {
      // The message is built only when the check fails, and then errors[0] exists.
      EXPECT_TRUE(errors.empty()) << errors[0].text();
    } else {
      // Exactly one error: each spoiling must trip its own check and no other.
      ASSERT_EQ(errors.size(), 1u) << errors[0].text();
      EXPECT_NE(errors[0].text().find(c.field), std::string::npos) << errors[0].text();
    }
  }
}

}  // namespace
}  // namespace storytest
