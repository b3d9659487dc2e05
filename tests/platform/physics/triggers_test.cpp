/*
 * Checks which enter and exit callbacks a trigger zone and a character controller receive. The
 * fixture puts a logging component on both objects, and the tests compare whole call lists, so a
 * repeated or extra call fails as surely as a lost one. Walking or moving apart ends a pair with
 * an exit on both sides, while disabling, deactivating or destroying a side ends it without one.
 */
#include "physics_fixture.h"

namespace qv::test {

QV_DEFINE_TYPE(TriggerLog, "TriggerLog", Component)
void TriggerLog::reflect(TypeBuilder<TriggerLog>&) {}

namespace {

using Calls = std::vector<std::string>;

// A trigger volume at x = 3 and a controller that can walk through it.
class TriggerTest : public PhysicsTest {
 protected:
  // The zone spans x from 2.5 to 3.5 and the player starts at 0, outside it, so the logs start
  // empty.
  void SetUp() override {
    floor();
    BoxCollider& t = box("zone", {3, 1, 0}, {1, 2, 1}, 0, true);
    trigger = &t;
    zoneLog = &t.gameObject().addComponent<TriggerLog>();
    player = &controller({0, 0.05f, 0});
    playerLog = &player->gameObject().addComponent<TriggerLog>();
    step();
  }

 public:
  // The Ref turns false once the controller is destroyed, which a callback may do during step();
  // the loop then ends instead of moving a dead object.
  void walk(float dx, int frames) {
    Ref<CharacterController> walker(player);
    for (int i = 0; i < frames && walker; ++i) {
      walker->move({dx, -0.02f, 0});
      step();
    }
  }

  // Public, because the case table's lambdas reach these through a TriggerTest&, which protected
  // access would refuse. The objects own the components, so player and playerLog must not be read
  // once the player is destroyed.
  BoxCollider* trigger = nullptr;
  CharacterController* player = nullptr;
  TriggerLog* zoneLog = nullptr;
  TriggerLog* playerLog = nullptr;
};

TEST_F(TriggerTest, ControllerWalkingInAndOut) {
  walk(0.1f, 30);  // to x = 3: inside
  EXPECT_EQ(zoneLog->calls, Calls{"enter:player"});
  EXPECT_EQ(playerLog->calls, Calls{"enter:zone"});
  walk(0.1f, 30);  // to x = 6: out on the far side
  EXPECT_EQ(zoneLog->calls, (Calls{"enter:player", "exit:player"}));
  EXPECT_EQ(playerLog->calls, (Calls{"enter:zone", "exit:zone"}));
}

TEST_F(TriggerTest, TriggerMovedOntoAStandingController) {
  step(5);
  EXPECT_TRUE(zoneLog->calls.empty());
  trigger->transform().setPosition({0, 1, 0});
  step(2);
  EXPECT_EQ(zoneLog->calls, Calls{"enter:player"});
  trigger->transform().setPosition({3, 1, 0});
  step(2);
  EXPECT_EQ(zoneLog->calls, (Calls{"enter:player", "exit:player"}));
}

TEST_F(TriggerTest, PairsEndSilentlyWhenASideGoes) {
  struct Case {
    const char* what;
    std::function<void(TriggerTest&)> end;
  };
  // Each case starts with the player inside the zone.
  const Case cases[] = {
      {"trigger disabled", [](TriggerTest& t) { t.trigger->setEnabled(false); }},
      {"trigger object deactivated",
       [](TriggerTest& t) { t.trigger->gameObject().setActive(false); }},
      {"controller disabled", [](TriggerTest& t) { t.player->setEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case left one side switched off, so everything is switched on again and the
    // player put outside. The logs are cleared after the steps, which drops any calls the reset
    // itself caused.
    trigger->gameObject().setActive(true);
    trigger->setEnabled(true);
    player->setEnabled(true);
    player->transform().setPosition({0, 0.05f, 0});
    step(2);
    zoneLog->calls.clear();
    playerLog->calls.clear();
    player->transform().setPosition({3, 0.05f, 0});
    step(2);
    ASSERT_EQ(zoneLog->calls, Calls{"enter:player"});
    c.end(*this);
    // Moving the player away as well gives a wrongly kept pair its chance to report an exit.
    player->transform().setPosition({8, 0.05f, 0});
    step(3);
    EXPECT_EQ(zoneLog->calls, Calls{"enter:player"});
    EXPECT_EQ(playerLog->calls, Calls{"enter:zone"});
  }
}

TEST_F(TriggerTest, DestroyedInsideGivesNoStaleCallbacks) {
  walk(0.1f, 30);
  ASSERT_EQ(zoneLog->calls, Calls{"enter:player"});
  run.destroy(player->gameObject());
  step(3);
  EXPECT_EQ(zoneLog->calls, Calls{"enter:player"});
}

TEST_F(TriggerTest, EnterCallbackDestroyingTheOtherSideStopsDelivery) {
  // The zone's first component kills the player at once; the player's own
  // components must not hear of an entry it no longer takes part in.
  zoneLog->onEnter = [this](Collider& other) { run.destroyImmediate(other.gameObject()); };
  walk(0.1f, 30);
  EXPECT_EQ(zoneLog->calls, Calls{"enter:player"});
  // Further frames must not bring a late exit for the destroyed player.
  step(3);
  EXPECT_EQ(zoneLog->calls, Calls{"enter:player"});
}

}  // namespace
}  // namespace qv::test
