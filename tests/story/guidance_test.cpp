#include "common/keys.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/storage.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "story/area_subtitle.h"
#include "story/delayed_reveal.h"
#include "story/hiding_images.h"
#include "story/task_system.h"
#include "story_fixture.h"

namespace storytest {
namespace {

class GuidanceTest : public StoryTest {
 protected:
  void SetUp() override { load(k引导); }

  任务系统& task() { return component<任务系统>("任务点"); }
  qv::Text& taskText() { return component<qv::Text>("画布/任务面板/文本"); }
  // The sound source sits on the panel object itself, while the line of text is in a child of it.
  bool taskSoundPlaying() { return component<qv::AudioSource>("画布/任务面板").isPlaying(); }
  区域字幕& zone(std::string_view name) { return component<区域字幕>(name); }
  qv::Text& subtitleText() { return component<qv::Text>("画布/字幕/文本"); }
  bool subtitleShown() { return active("画布/字幕"); }
};

// The task spot stands 6 m from the player, the first zone's centre 3 m.
TEST_F(GuidanceTest, RadiiAreStrictForTheTaskAndTheSubtitle) {
  struct Case {
    bool isTask;
    float radius;
    bool fires;
  } cases[] = {
      {true, 6.0f, false}, {true, 6.01f, true}, {false, 3.0f, false}, {false, 3.01f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.isTask ? "task " : "subtitle ") << c.radius);
    load(k引导);
    // A radius of 0 keeps the task from firing while a subtitle radius is tested.
    task().射线检测距离 = c.isTask ? c.radius : 0;
    zone("字幕区甲").射线检测距离 = c.radius;
    zone("字幕区乙").setEnabled(false);  // it would hide the shared panel
    // Brings the player to 3 m from the first zone's centre, so 3.0 must fail and 3.01 must fire.
    if (!c.isTask)
      place("角色", {7, 1, 0});
    step(3);
    if (c.isTask)
      EXPECT_EQ(task().任务是否触发, c.fires);
    else
      EXPECT_EQ(subtitleShown(), c.fires);
  }
}

TEST_F(GuidanceTest, TaskFiresOnceThroughTheWallAndKeepsItsLine) {
  step(3);
  // The first hit of the ray is the wall between the spot and the player.
  EXPECT_TRUE(task().任务是否触发);
  EXPECT_EQ(taskText().text, "找到出去的门");
  EXPECT_TRUE(taskSoundPlaying());

  // Stopped by hand, so that if the task fired again on the player's return the sound would be
  // heard playing.
  component<qv::AudioSource>("画布/任务面板").stop();
  place("角色", {0, 1, -10});
  step(3);
  place("角色", {0, 1, 0});
  step(3);
  EXPECT_EQ(taskText().text, "找到出去的门");
  EXPECT_FALSE(taskSoundPlaying());

  load(k引导);
  // Set before the first step, so the component starts with its flag already up.
  task().任务是否触发 = true;  // a scene that starts it set never fires it
  step(3);
  EXPECT_EQ(taskText().text, "");
  EXPECT_FALSE(taskSoundPlaying());
}

// A second task on the same panel, later in the scene, 6 m behind the player.
任务系统& addLaterTask(qv::Run& run, qv::Text& panelText, qv::GameObject& panel) {
  qv::GameObject& spot = run.createObject("任务点乙");
  spot.transform().setPosition({0, 1, -6});
  qv::GameObject& eye = run.createObject("眼", &spot.transform());
  auto& t = spot.addComponent<任务系统>();
  t.任务总组件 = &panel;
  t.任务文本 = &panelText;
  t.任务内容 = "门在北边";
  t.自身 = &eye.transform();
  t.射线检测距离 = 3;
  return t;
}

// A later task settles the earlier ones: walking back past the first spot
// does not bring its line back; within the same run, entering the level
// again (a reload with a save) starts from the task reached, a new game
// (no save) from the first.
TEST_F(GuidanceTest, TasksOnOnePanelOnlyMoveForward) {
  gametest::DataFolder data("story_tasks");
  qv::Storage storage = qv::installStorage(*run, qv::UserFolders::inOne(data.path()),
                                           {.fileOps = nullptr, .logFile = false});
  auto enter = [&] {
    task().射线检测距离 = 3;
    addLaterTask(*run, taskText(), object("画布/任务面板"));
    place("角色", {0, 1, -4});
    step(3);
  };
  enter();
  EXPECT_EQ(taskText().text, "门在北边");
  place("角色", {0, 1, 4});
  step(3);
  EXPECT_TRUE(task().任务是否触发) << "settled by the later task";
  EXPECT_EQ(taskText().text, "门在北边");

  struct Case {
    const char* what;
    bool saved;
    const char* line;  // on entering, before any spot is near
  } cases[] = {{"a reload with a save", true, "门在北边"}, {"a new game", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.saved)
      storage.saves.saveInt(saveFile::kSceneIndex, 1);
    else
      storage.saves.deleteFile(saveFile::kName);
    ASSERT_TRUE(run->system<qv::SceneManager>()->loadSceneNow(k引导));
    task().射线检测距离 = 3;
    addLaterTask(*run, taskText(), object("画布/任务面板"));
    step(3);
    EXPECT_EQ(taskText().text, c.line);
    place("角色", {0, 1, 4});
    step(3);
    EXPECT_EQ(taskText().text, c.saved ? "门在北边" : "找到出去的门");
  }
  run.reset();  // before its save folder goes
}

// An area's name shows as the player enters, fades over its last second and
// is gone while the player stays; it greets the next entry again.
TEST_F(GuidanceTest, AnAreaNameShowsOnEntryAndFades) {
  zone("字幕区乙").setEnabled(false);
  zone("字幕区甲").显示时间 = 2;
  const float alpha = subtitleText().color.a;
  place("角色", {9, 1, 0});
  step();
  EXPECT_TRUE(subtitleShown());
  EXPECT_EQ(subtitleText().color.a, alpha);
  step(int(1.5f / kDt));
  EXPECT_TRUE(subtitleShown());
  EXPECT_NEAR(subtitleText().color.a, alpha * 0.5f, 0.05f) << "half-way through its fade";
  step(int(0.6f / kDt));
  EXPECT_FALSE(subtitleShown());
  step(int(5 / kDt));
  EXPECT_FALSE(subtitleShown()) << "still inside: it does not come back";
  place("角色", {0, 1, 0});
  step(2);
  place("角色", {9, 1, 0});
  step();
  EXPECT_TRUE(subtitleShown()) << "entered again";
  EXPECT_EQ(subtitleText().color.a, alpha);
}

// The first zone comes before the second in the scene: the zone that runs
// last decides the shared panel.
TEST_F(GuidanceTest, ZonesSharingAPanelLeaveItAsTheLastWroteIt) {
  // At x = 9 the first zone writes its line and the second then hides the panel, so the text is
  // there but unseen. At x = -9 the second zone writes last and the panel stays up.
  struct Case {
    qv::Vec3 at;
    bool shown;
    const char* line;
  } cases[] = {{{9, 1, 0}, false, "这里的地毯是湿的。"}, {{-9, 1, 0}, true, "灯在嗡嗡响。"}};
  for (const Case& c : cases) {
    load(k引导);
    place("角色", c.at);
    step(3);
    EXPECT_EQ(subtitleShown(), c.shown) << c.line;
    EXPECT_EQ(subtitleText().text, c.line);
  }
}

TEST_F(GuidanceTest, ARayThatHitsNothingLeavesThePanelAsItWas) {
  zone("字幕区乙").setEnabled(false);
  place("角色", {9, 1, 0});
  step(3);
  ASSERT_TRUE(subtitleShown());

  // Without the player's body the ray along the open floor meets nothing.
  component<qv::CharacterController>("角色").setEnabled(false);
  // A foreign text shows up any write: had a zone written its line again, this would be gone.
  subtitleText().text = "别的话";
  step(3);
  EXPECT_TRUE(subtitleShown());
  EXPECT_EQ(subtitleText().text, "别的话");

  // The same from the other side: a panel that was hidden must not be opened by a ray without a
  // hit.
  object("画布/字幕").setActive(false);
  step(3);
  EXPECT_FALSE(subtitleShown());
}

TEST_F(GuidanceTest, ASetOfOneTipAlwaysPlacesIt) {
  // Several seeds, because the tip is picked at random: with one tip in the set the seed must not
  // matter.
  for (std::uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    load(k引导, seed);
    step(2);
    int copies = 0;
    for (const auto& root : run->activeScene().roots()) {
      if (root->isDestroyed() || root->name() != "楼梯提示(Clone)")
        continue;
      ++copies;
      const qv::Transform& spot = object("提示点").transform();
      EXPECT_TRUE(qv::same(root->transform().position(), spot.position()));
      EXPECT_NEAR(root->transform().eulerAngles().y, 90, 1e-3);
      // The copy takes its place from the spot but stands as a root of the scene, not as the
      // spot's child.
      EXPECT_EQ(root->transform().parent(), nullptr);
    }
    EXPECT_EQ(copies, 1) << "seed " << seed;
  }
}

TEST_F(GuidanceTest, HidingImagesFollowOnlyTheFirstImagesState) {
  qv::UiImage& image = component<qv::UiImage>("画布/图");
  qv::UiImage& image1 = component<qv::UiImage>("画布/图1");
  image1.setEnabled(true);  // out of step with the first image
  step();
  EXPECT_FALSE(image.enabled());
  EXPECT_TRUE(image1.enabled()) << "brought in step only at the next change";

  object("躲藏界面").setActive(true);
  step();
  EXPECT_TRUE(image.enabled());
  EXPECT_TRUE(image1.enabled());

  // The hiding screen stays open, so the first image already agrees with it and nothing switches
  // the second one back on.
  image1.setEnabled(false);
  step();
  EXPECT_FALSE(image1.enabled());

  object("躲藏界面").setActive(false);
  step();
  EXPECT_FALSE(image.enabled());
  EXPECT_FALSE(image1.enabled());
}

TEST_F(GuidanceTest, DelayedRevealHappensOnceWhenItsTimeIsReached) {
  struct Case {
    float delay;
    // At 1/64 s a frame, 0.5 s is 32 frames: 31 pass without the reveal and the 32nd brings it.
    // Delays of 0 and -1 are already reached on the first frame.
    int framesBefore;  // frames that pass without the reveal
  } cases[] = {{0, 0}, {-1, 0}, {0.5f, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    load(k引导);
    ui画布代码& reveal = component<ui画布代码>("延迟提示");
    reveal.kaishishijian = c.delay;
    step(c.framesBefore);
    EXPECT_FALSE(active("画布/揭示"));
    step();
    EXPECT_TRUE(active("画布/揭示"));
    EXPECT_TRUE(reveal.shifouzhiing);
    EXPECT_TRUE(component<qv::AudioSource>("延迟提示").isPlaying());

    // Hidden by hand: if the reveal ran again in the next three frames, the object would be back.
    object("画布/揭示").setActive(false);
    step(3);
    EXPECT_FALSE(active("画布/揭示")) << "once";
  }
}

}  // namespace
}  // namespace storytest
