/*
 * Plays the coin minigame frame by frame on a scene filled in code and checks coins, gate,
 * walking, ending and lint rules. The fixture starts a run with physics, audio, input and storage
 * before it loads the scene; arena then builds a manager wired to its coins, and body adds a
 * tagged or untagged character. Overlaps take effect through stepped frames, so the tests place a
 * body, step, and only then look. The movement tests add ground, joystick, footsteps and animator
 * on top, and the last test lints a scene from disk.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "minigame/coin.h"
#include "minigame/end_game.h"
#include "minigame/minigame_lint.h"
#include "minigame/minigame_movement.h"
#include "minigame/world_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/content_library.h"
#include "platform/scene/lint_checks.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/source_lines.h"
#include "platform/storage/storage.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"

namespace {

constexpr float kDt = 1.0f / 50;  // one physics step a frame

// The arena scene "小游戏2" of tests/fixtures/minigame, filled in code, with
// a fresh preferences folder.
class MinigameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<qv::Run>(gametest::registry(),
                                    qv::RunOptions{.seed = 1, .echoLog = false});
    qv::installPhysics(*run);
    qv::installAudio(*run);
    input = &qv::installInput(*run, 1000, 500);
    prefs = &qv::installStorage(*run, qv::UserFolders::inOne(data.path()),
                                {.fileOps = nullptr, .logFile = false})
                 .preferences;
    scenes = &gametest::openContent(*run, "minigame");
    ASSERT_TRUE(scenes->loadSceneNow(0));
  }
  void TearDown() override { run.reset(); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      run->frame(kDt);
  }

  qv::GameObject& object(std::string name, qv::GameObject* parent = nullptr) {
    return run->createObject(std::move(name), parent ? &parent->transform() : nullptr);
  }

  qv::AudioClip& clip(const std::string& name, int samples = 8000) {
    // The run's assets own the clip; the returned reference is good only while the run lives.
    auto c = std::make_unique<qv::AudioClip>();
    c->name = name;
    c->setSamples(std::vector<float>(std::size_t(samples), 0.1f), 8000);
    return static_cast<qv::AudioClip&>(run->assets().add(std::move(c)));
  }

  // The manager with its counter, proxy, gate and door, and `coins` coins
  // (trigger boxes, 2 m apart along x) under the coin parent.
  小游戏世界管理& arena(int coins) {
    qv::GameObject& o = object("管理");
    o.addComponent<qv::AudioSource>();
    auto& m = o.addComponent<小游戏世界管理>();
    m.金币数量 = &object("金币");
    m.显示金币 = &object("计数").addComponent<qv::Text>();
    // The first entry spells out std::pair so the braced ones after it take the same type. All
    // three objects start inactive, so a test that finds one active knows the manager switched it
    // on.
    for (auto [field, name] :
         {std::pair{&m.代理播放, "代理"}, {&m.缠缘之门, "门框"}, {&m.门, "门"}}) {
      qv::GameObject& hidden = object(name);
      hidden.setActive(false);
      *field = &hidden;
    }
    // The effect's original sits inactive at height 9, apart from the coins; taking a coin leaves
    // a copy, which pickupCopies counts.
    pickup = &object("拾取效果");
    pickup->setActive(false);
    pickup->transform().setPosition({0, 9, 0});
    // Coins stand at x = 2, 4, 6 and so on, which leaves the origin free for a body that has yet
    // to touch one.
    for (int i = 0; i < coins; ++i) {
      qv::GameObject& coin = object("硬币", m.金币数量.get());
      coin.transform().setPosition({2.0f * float(i + 1), 0, 0});
      coin.addComponent<qv::BoxCollider>().isTrigger = true;
      auto& c = coin.addComponent<获得金币>();
      c.金币获得 = pickup;
      c.速度 = 3;
    }
    return m;
  }

  // A capsule body at `at`, tagged or not.
  qv::GameObject& body(qv::Vec3 at, bool player) {
    qv::GameObject& o = object(player ? "角色" : "路人");
    // The two kinds differ in name and tag alone; the capsule is the same, so physics treats them
    // alike.
    if (player)
      o.setTag("玩家");
    o.transform().setPosition(at);
    o.addComponent<qv::CharacterController>().radius = 0.3f;
    return o;
  }

  int pickupCopies() const {
    int n = 0;
    // Looks at roots only and skips objects already marked destroyed. The original is not counted,
    // since the name must carry the (Clone) ending.
    for (const auto& root : run->activeScene().roots())
      n += !root->isDestroyed() && root->name() == "拾取效果(Clone)";
    return n;
  }

  gametest::DataFolder data{"minigame"};
  std::unique_ptr<qv::Run> run;
  qv::InputSystem* input = nullptr;
  qv::Preferences* prefs = nullptr;
  qv::SceneManager* scenes = nullptr;
  qv::GameObject* pickup = nullptr;
};

TEST_F(MinigameTest, CounterShowsTheCoinsLeftAndAnEmptyParentOpensTheGateAtOnce) {
  struct Case {
    int coins;
    const char* text;
    bool gateOpen;
  };
  for (Case c : {Case{0, "剩余金币数量:0", true}, Case{2, "剩余金币数量:2", false}}) {
    SCOPED_TRACE(c.coins);
    小游戏世界管理& m = arena(c.coins);
    // Held in a Ref because the object may be destroyed during the step: the Ref then tests false,
    // where a raw pointer would dangle.
    qv::Ref<qv::GameObject> proxy = m.代理播放;
    step();
    EXPECT_EQ(m.显示金币->text, c.text);
    EXPECT_EQ(m.缠缘之门->activeSelf(), c.gateOpen);
    EXPECT_EQ(m.门->activeSelf(), c.gateOpen);
    // Quiet from the start: the proxy is switched on, and removed with the last coin.
    EXPECT_EQ(bool(proxy), !c.gateOpen);
    if (proxy) {
      EXPECT_TRUE(proxy->activeSelf());
    }
    // Removes the manager alone; the rest of its arena stays in the scene, but the next manager is
    // wired to objects of its own.
    run->destroyImmediate(m.gameObject());
  }
}

TEST_F(MinigameTest, ThePlayerTakesACoinOthersPassThrough) {
  小游戏世界管理& m = arena(1);
  qv::GameObject& coin = m.金币数量->transform().child(0)->gameObject();
  qv::Ref<qv::GameObject> coinRef = &coin;
  qv::GameObject& stranger = body({0, 0, 0}, false);
  // A frame with the stranger clear of the coin comes first, so that the move to x = 2 is an entry
  // into its box.
  step();
  stranger.transform().setPosition({2, 0, 0});
  step(3);
  EXPECT_TRUE(coinRef);
  EXPECT_EQ(pickupCopies(), 0);

  qv::GameObject& player = body({0, 0, 5}, true);
  step();
  player.transform().setPosition({2, 0, 0});
  step(3);
  EXPECT_FALSE(coinRef);
  EXPECT_EQ(pickupCopies(), 1);
  EXPECT_EQ(m.显示金币->text, "剩余金币数量:0");
  EXPECT_TRUE(m.缠缘之门->activeSelf());
}

TEST_F(MinigameTest, CoinsSpinBackwardsAboutTheirOwnAxisEachPhysicsStep) {
  小游戏世界管理& m = arena(1);
  qv::Transform& coin = *m.金币数量->transform().child(0);
  step(10);  // ten physics steps of 3 degrees
  // From 0 the ten steps turn it -30 degrees, which Euler angles give as 330.
  EXPECT_NEAR(coin.localEulerAngles().z, 330, 1e-3f);
  EXPECT_NEAR(coin.localEulerAngles().x, 0, 1e-3f);
}

class MinigameMovementTest : public MinigameTest {
 protected:
  void SetUp() override {
    MinigameTest::SetUp();
    // The slab is 1 thick around y = 0, so its top is at 0.5, below the character's 1.5.
    object("地面").addComponent<qv::BoxCollider>().size = {40, 1, 40};
    qv::GameObject& stick = object("摇杆");
    joystick = &stick.addComponent<qv::Joystick>();
    joystick->deadZone = 0;
    character = &body({0, 1.5f, 0}, true);
    character->getComponent<qv::CharacterController>()->height = 1;
    footsteps = &character->addComponent<qv::AudioSource>();
    footsteps->setClip(&clip("脚步", 80000));
    footsteps->setLoop(true);
    animator = &character->addComponent<qv::Animator>();
    auto c = std::make_unique<qv::AnimatorController>();
    c->name = "小人";
    // A single state and no transition: the graph cannot move, and qqq is there just to be read
    // back.
    c->definition = R"({"parameters": [{"name": "qqq", "type": "bool"}], "default": "Idle",
                        "states": [{"name": "Idle"}]})";
    animator->controller = &static_cast<qv::AnimatorController&>(run->assets().add(std::move(c)));
    move = &character->addComponent<小游戏移动>();
    move->Soos = joystick;
    move->动画 = animator;
    move->速度 = 2;
    step();
  }

  qv::Joystick* joystick = nullptr;
  qv::GameObject* character = nullptr;
  qv::AudioSource* footsteps = nullptr;
  qv::Animator* animator = nullptr;
  小游戏移动* move = nullptr;
};

TEST_F(MinigameMovementTest, TheCharacterFacesTheStickNegatedAndWalksLastFramesFacing) {
  prefs->setFloat("音量", 0.4f);
  input->scriptJoystick(1, 0);
  qv::Vec3 before = character->transform().position();
  step();
  // The stick's (1, 0) arrives as x = -1; further down, (0, -1) turns into facing +z.
  EXPECT_FLOAT_EQ(move->v3.x, -1);
  EXPECT_FLOAT_EQ(move->v3.z, 0);
  // This frame walked along the old facing (+z), then turned to -x.
  qv::Vec3 moved = character->transform().position() - before;
  // Speed 2 for one frame of 0.02 s is 0.04 m.
  EXPECT_NEAR(moved.z, 2 * kDt, 1e-3f);
  EXPECT_NEAR(moved.x, 0, 1e-3f);
  EXPECT_NEAR(qv::distance(character->transform().forward(), {-1, 0, 0}), 0, 1e-4f);
  EXPECT_TRUE(animator->getBool("qqq"));
  EXPECT_TRUE(footsteps->isPlaying());
  EXPECT_FLOAT_EQ(footsteps->volume(), 0.4f);

  input->scriptJoystick(0, -1);
  step();
  EXPECT_NEAR(qv::distance(character->transform().forward(), {0, 0, 1}), 0, 1e-4f);
}

TEST_F(MinigameMovementTest, ACentredStickHaltsPausesTheFootstepsAndStillMovesVertically) {
  // Gives the walk a downward part; the last check needs it to keep acting while the stick is
  // centred.
  move->v3.y = -1;
  input->scriptJoystick(0, 1);
  step(10);
  ASSERT_TRUE(footsteps->isPlaying());
  float playedFor = footsteps->time();
  ASSERT_GT(playedFor, 0);

  input->scriptJoystick(0, 0);
  qv::Quat facing = character->transform().rotation();
  step();
  EXPECT_FALSE(footsteps->isPlaying());
  // Ten frames are about 0.2 s of sound, so a rewound source reading 0 would fall outside the 0.05
  // tolerance.
  EXPECT_NEAR(footsteps->time(), playedFor + kDt, 0.05f);  // paused, not rewound
  EXPECT_FALSE(animator->getBool("qqq"));
  EXPECT_NEAR(qv::distance(character->transform().forward(), facing * qv::Vec3::forward()), 0,
              1e-6f);

  // With the sound already quiet, halting leaves the walking flag alone.
  animator->setBool("qqq", true);
  // Lifted clear of the ground so that nothing stops the fall; the check asks for more than 0.01 m
  // in one frame.
  character->transform().setPosition({0, 3, 0});
  step();
  EXPECT_TRUE(animator->getBool("qqq"));
  EXPECT_LT(character->transform().position().y, 3 - 0.5f * kDt);
}

TEST_F(MinigameTest, OnlyThePlayerEndsTheGameWithTheWinRecorded) {
  qv::GameObject& end = object("终点");
  end.addComponent<qv::BoxCollider>().isTrigger = true;
  end.addComponent<结束游戏>();
  qv::GameObject& stranger = body({5, 0, 0}, false);
  step();
  stranger.transform().setPosition({0, 0, 0});
  step(3);
  // Getting the fallback 没玩 back shows that the stranger recorded nothing.
  EXPECT_EQ(prefs->getString("小游戏", "没玩"), "没玩");
  EXPECT_EQ(scenes->activeSceneName(), "小游戏2");

  // This body is created already inside the trigger, unlike the stranger, who is moved in.
  body({0, 0, 0}, true);
  step(3);
  EXPECT_EQ(prefs->getString("小游戏", "没玩"), "赢了");
  EXPECT_EQ(scenes->activeSceneName(), "level1");
}

TEST_F(MinigameTest, TheLinterNamesAnUnsetFieldOfTheManager) {
  小游戏世界管理& m = arena(1);
  // arena fills the fields and parents its coin directly, so clearing this one must give exactly
  // one fault.
  m.门 = nullptr;
  qv::LintChecks checks;
  addMinigameLintChecks(checks);
  qv::ContentErrors errors;
  for (const auto& root : run->activeScene().roots())
    checks.checkTree(*root, "scenes/小游戏2.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(), "scenes/小游戏2.json: 管理: 小游戏世界管理.门: not set");
}

// The counter counts the direct children of 金币数量: a coin one level
// deeper, or outside it, is reported at its own line, as the linter does.
TEST(MinigameLintTest, ACoinThatIsNoDirectChildOfTheCoinParentIsAFaultAtItsLine) {
  const std::filesystem::path dir = QV_SOURCE_DIR "/tests/fixtures/minigame_lint";
  const std::vector<std::string> found =
      gametest::lintFaults(dir, [&](qv::LintChecks& checks) { addMinigameLintChecks(checks); });
  const std::string fault =
      ": 获得金币.(parent): the coin is not a direct child of 金币, whose children the counter "
      "counts, so taking it leaves the count as it was";
  // Order matters here as well as wording: the nested coin comes first, then the one outside the
  // parent.
  EXPECT_EQ(found, (std::vector<std::string>{
                       "scenes/小游戏2.json:12: 金币/一组/深处硬币" + fault,
                       "scenes/小游戏2.json:13: 散落硬币" + fault,
                   }));
}

}  // namespace
