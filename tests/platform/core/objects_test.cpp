/*
 * Drives a qv::Run frame by frame and checks how objects live, die, are copied, found and placed.
 * Lifecycle tests hang Recorder components on objects; these write into the fixture's one journal,
 * which a test clears just before the calls it wants to see and then compares as an ordered list.
 * Reference tests watch a Ref turn false once its object is gone. Transform tests work out the
 * expected placement by hand or through walk(), which keeps no state. Much of the checking is
 * about order, so moving a step() or a journal.clear() changes what a test proves.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "test_components.h"

namespace qv::test {
namespace {

class ObjectsTest : public ::testing::Test {
 protected:
  // Before the run: the run's end still writes onDestroy into it.
  std::vector<std::string> journal;
  qv::Run run{testRegistry(), RunOptions{.echoLog = false}};

  // Journal and label are set before addComponent because on an active object awake and onEnable
  // run inside that call. Set afterwards, those two entries would be lost, as note() skips a null
  // journal.
  Recorder& recorder(GameObject& o, std::string label) {
    auto r = std::make_unique<Recorder>();
    r->journal = &journal;
    r->label = std::move(label);
    return static_cast<Recorder&>(o.addComponent(std::move(r)));
  }
  // A frame is 1/60 s of unscaled time, so step(30) stands for half a second.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      run.frame(1.0f / 60);
  }
};

TEST_F(ObjectsTest, LifecycleOrderAcrossActivationDisableAndDestroy) {
  GameObject& a = run.createObject("a");
  GameObject& b = run.createObject("b");
  // Inactive before its component is added, so b's awake and enable are held back until it is
  // first activated.
  b.setActive(false);
  recorder(a, "a");
  Recorder& rb = recorder(b, "b");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.enable"}));

  journal.clear();
  step();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "a.update", "a.late"}));

  journal.clear();
  b.setActive(true);
  step();
  // awake and enable come from setActive itself, start from the frame that follows. All updates
  // run before the first late update, so the two objects interleave.
  EXPECT_EQ(journal, (std::vector<std::string>{"b.awake", "b.enable", "b.start", "a.update",
                                               "b.update", "a.late", "b.late"}));

  journal.clear();
  rb.setEnabled(false);
  // destroy only queues: a still gets its update and late update in this frame, and disable and
  // destroy come at the frame's end. Disabling rb, by contrast, is written at once and keeps b out
  // of the frame.
  run.destroy(a);
  step();
  EXPECT_EQ(journal, (std::vector<std::string>{"b.disable", "a.update", "a.late", "a.disable",
                                               "a.destroy"}));
}

TEST_F(ObjectsTest, ExecutionOrderRunsBeforeSceneOrder) {
  GameObject& a = run.createObject("a");
  // Created and filled first, so plain scene order would put this one ahead. Only the execution
  // order of EarlyRecorder's type can bring the second object's component to the front.
  recorder(a, "late-type");
  auto early = std::make_unique<EarlyRecorder>();
  early->journal = &journal;
  early->label = "early-type";
  run.createObject("b").addComponent(std::move(early));
  journal.clear();
  step();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"early-type.start", "late-type.start", "early-type.update",
                                      "late-type.update", "early-type.late", "late-type.late"}));
}

TEST_F(ObjectsTest, DestroyImmediateDuringUpdateNeitherSkipsNorCrashes) {
  GameObject& a = run.createObject("a");
  GameObject& b = run.createObject("b");
  GameObject& c = run.createObject("c");
  Recorder& ra = recorder(a, "a");
  recorder(b, "b");
  recorder(c, "c");
  step();
  // a destroys b (after it) and itself; c must still update, b must not.
  ra.onUpdate = [&](Recorder& self) {
    // Runs once only, since a destroys itself in the same call. A second run would use b after it
    // is gone.
    run.destroyImmediate(b);
    run.destroyImmediate(self.gameObject());
  };
  journal.clear();
  step();
  // Both objects leave in the middle of the update pass, each with disable before destroy. The
  // pass must step over b's slot and a's own and still reach c, and the late pass sees c alone.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "b.disable", "b.destroy", "a.disable",
                                               "a.destroy", "c.update", "c.late"}));
  EXPECT_EQ(run.find("a"), nullptr);
  EXPECT_EQ(run.find("b"), nullptr);
  EXPECT_NE(run.find("c"), nullptr);
}

TEST_F(ObjectsTest, ReferencesGoAbsentOnDestroyAndAtTheEndOfTheRun) {
  // Declared outside the inner block so that they outlive the inner run and can be asked after its
  // end.
  Ref<GameObject> object;
  Ref<Recorder> component;
  Ref<Transform> place;
  {
    // A run of its own, because the fixture's run ends only after the test body, too late to check
    // anything.
    qv::Run inner(testRegistry(), RunOptions{.echoLog = false});
    GameObject& o = inner.createObject("o");
    object = &o;
    component = &o.addComponent<Recorder>();
    place = &o.transform();
    GameObject& gone = inner.createObject("gone");
    Ref<GameObject> stale = &gone;
    inner.destroy(gone);
    EXPECT_TRUE(stale);  // queued: still there until the frame ends
    inner.frame(0.016f);
    EXPECT_FALSE(stale);
    // A new object in the freed memory must not revive the old reference.
    inner.createObject("new");
    EXPECT_FALSE(stale);
    EXPECT_TRUE(object && component && place);
  }
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_FALSE(place);
}

TEST_F(ObjectsTest, InstantiateRemapsReferencesInsideTheCopy) {
  GameObject& outside = run.createObject("outside");
  GameObject& root = run.createObject("root");
  GameObject& child = run.createObject("child", &root.transform());
  auto& linker = root.addComponent<Linker>();
  auto& childLinker = child.addComponent<Linker>();
  linker.target = &child;
  linker.place = &child.transform();
  linker.peer = &childLinker;
  // One entry inside the copied tree and one outside it, so that a single list shows both rules:
  // the first must be redirected, the second left as it is.
  linker.list = {&child, &outside};
  linker.count = 7;

  GameObject& copy = run.instantiate(root);
  auto* copied = copy.getComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  GameObject* copiedChild = &copy.transform().child(0)->gameObject();
  EXPECT_EQ(copy.name(), "root(Clone)");
  EXPECT_EQ(copied->target.get(), copiedChild);
  EXPECT_EQ(copied->place.get(), &copiedChild->transform());
  EXPECT_EQ(copied->peer.get(), copiedChild->getComponent<Linker>());
  EXPECT_EQ(copied->list[0].get(), copiedChild);
  // The copy holds no counterpart of outside, so the reference goes on pointing at the same
  // object.
  EXPECT_EQ(copied->list[1].get(), &outside);
  EXPECT_EQ(copied->count, 7);
  // Remapping must write to the copy only; the original linker still points at its own child.
  EXPECT_EQ(linker.target.get(), &child);
}

// The loader thread copies prefab templates while the main thread plays, so
// placing a copy must never write to its original.
TEST_F(ObjectsTest, InstantiateAtAPlaceLeavesTheOriginalUntouched) {
  GameObject& original = run.createObject("original");
  std::atomic<bool> started{false}, stop{false};
  std::atomic<int> seenInactive{0};
  std::thread reader([&] {
    started = true;
    // Counts each read that finds the original inactive. Switching it off even briefly while
    // copying could show up here as a count above zero.
    while (!stop.load())
      seenInactive += original.activeSelf() ? 0 : 1;
  });
  // Without this wait the copies could all be made before the reader thread looks even once, and
  // the test would pass without having watched anything.
  while (!started.load())
    std::this_thread::yield();
  for (int i = 0; i < 1000; ++i) {
    GameObject& copy = run.instantiate(original, Vec3{1, 2, 3}, Quat::identity());
    EXPECT_TRUE(copy.activeSelf());
    run.destroyImmediate(copy);
  }
  // Must come before join, as the reader loops until it sees the flag.
  stop = true;
  reader.join();
  EXPECT_EQ(seenInactive.load(), 0);
}

TEST_F(ObjectsTest, FindReturnsActiveObjectsOnlyInSceneOrder) {
  GameObject& player = run.createObject("角色");
  GameObject& pivot = run.createObject("空", &player.transform());
  GameObject& camera = run.createObject("摄像机", &pivot.transform());
  // Looked up first by the full path from the root, then by bare name, which also finds an object
  // two levels down.
  EXPECT_EQ(run.find("角色/空/摄像机"), &camera);
  EXPECT_EQ(run.find("摄像机"), &camera);
  EXPECT_EQ(player.transform().find("空/摄像机"), &camera.transform());
  // Only the middle object is switched off. The camera's own flag stays on, but an inactive parent
  // is enough to hide it from run.find.
  pivot.setActive(false);
  EXPECT_EQ(run.find("角色/空/摄像机"), nullptr);
  EXPECT_EQ(run.find("摄像机"), nullptr);
  // The transform's own path lookup sees inactive children.
  EXPECT_EQ(player.transform().find("空/摄像机"), &camera.transform());
}

TEST_F(ObjectsTest, TagSearchFollowsTagChangesAndActivity) {
  GameObject& a = run.createObject("a");
  GameObject& b = run.createObject("b");
  GameObject& c = run.createObject("c");
  a.setTag("道具");
  c.setTag("道具");
  EXPECT_EQ(run.findAllWithTag("道具"), (std::vector<GameObject*>{&a, &c}));
  b.setTag("道具");
  // b was tagged last yet is listed between the others: the result follows scene order, not the
  // order of tagging.
  EXPECT_EQ(run.findAllWithTag("道具"), (std::vector<GameObject*>{&a, &b, &c}));
  // Three ways to drop out of the search: a loses the tag, c goes inactive, and b is destroyed
  // below.
  a.setTag("Untagged");
  c.setActive(false);
  EXPECT_EQ(run.findAllWithTag("道具"), (std::vector<GameObject*>{&b}));
  run.destroyImmediate(b);
  EXPECT_EQ(run.findWithTag("道具"), nullptr);
}

// Unloading drops the run's bookkeeping in one sweep: every component still
// hears onDestroy, and the next scene's components run and are found as if
// the old one had never been.
TEST_F(ObjectsTest, UnloadingASceneDestroysEverythingAndLeavesNothingBehind) {
  auto old = std::make_unique<Scene>("old", 0);
  for (int i = 0; i < 300; ++i) {
    GameObject& o = old->createObject("o" + std::to_string(i));
    // Odd numbers get the tag, so 150 of the 300 roots are in the tag search when the scene goes.
    // The recorders sit on the children, which checks that unloading reaches below the roots.
    o.setTag(i % 2 ? "道具" : "Untagged");
    GameObject& child = old->createObject("child", &o.transform());
    auto r = std::make_unique<Recorder>();
    r->journal = &journal;
    r->label = "k";
    child.addComponent(std::move(r));
  }
  // The scene's ownership moves into the run, so old is null from here on.
  run.activateScene(std::move(old));
  step();
  Ref<GameObject> firstRoot = run.find("o0");
  journal.clear();

  auto next = std::make_unique<Scene>("next", 1);
  GameObject& fresh = next->createObject("fresh");
  fresh.setTag("道具");
  auto r = std::make_unique<Recorder>();
  r->journal = &journal;
  r->label = "new";
  fresh.addComponent(std::move(r));
  run.activateScene(std::move(next));

  // Counted rather than compared as a whole list, so the order among the 300 and other calls in
  // the journal don't matter.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "k.destroy"), 300);
  EXPECT_FALSE(firstRoot);
  EXPECT_EQ(run.findAllWithTag("道具"), (std::vector<GameObject*>{&fresh}));
  journal.clear();
  step();
  // The old recorders wrote to this same journal, so one that was still being run would show up as
  // a "k" entry.
  EXPECT_EQ(journal, (std::vector<std::string>{"new.start", "new.update", "new.late"}));
}

TEST_F(ObjectsTest, SetParentKeepsWorldPlacementOrLocal) {
  GameObject& parent = run.createObject("parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  GameObject& o = run.createObject("o");
  o.transform().setPosition({10, 0, 5});
  o.transform().setParent(&parent.transform(), true);
  Vec3 p = o.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  // Seen from the parent, o lies 5 along world z. With the parent yawed by 90 degrees its forward
  // axis is world x and its right axis is world -z, so the same spot is -5 on local x.
  EXPECT_NEAR(o.transform().localPosition().x, -5, 1e-4);

  GameObject& other = run.createObject("other");
  other.transform().setLocalPosition({0, 0, 1});
  // With false the local position (0, 0, 1) stays and the world position changes to fit the new
  // parent.
  other.transform().setParent(&parent.transform(), false);
  p = other.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-4);  // yaw 90 turns forward to the right
  EXPECT_EQ(parent.transform().child(1), &other.transform());
  EXPECT_EQ(parent.transform().child(2), nullptr);
}

// The placement as a walk up the parents finds it, with nothing kept.
struct Walked {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
// Recurses to the root, where local and world are the same, and composes on the way back: the
// parent's scale is applied to the local offset first, then its rotation, then its position. A
// child at local (1, 0, 0) under an unturned parent at (10, 0, 0) with scale 2 lands at (12, 0,
// 0).
Walked walk(const Transform& t) {
  if (!t.parent())
    return {t.localPosition(), t.localRotation(), t.localScale()};
  Walked up = walk(*t.parent());
  return {up.position + up.rotation * scale(up.scale, t.localPosition()),
          up.rotation * t.localRotation(), scale(up.scale, t.localScale())};
}

TEST_F(ObjectsTest, KeptWorldPlacementsFollowEveryChangeAbove) {
  GameObject& top = run.createObject("top");
  GameObject& mid = run.createObject("mid", &top.transform());
  GameObject& leaf = run.createObject("leaf", &mid.transform());
  GameObject& other = run.createObject("other");
  other.transform().setPosition({-3, 2, 7});
  other.transform().setEulerAngles({10, -40, 5});
  leaf.transform().setLocalPosition({0, 1, 2});
  Transform& t = top.transform();
  Transform& m = mid.transform();
  Transform& l = leaf.transform();
  // Each change, and the transform whose world position it keeps (if any).
  struct Change {
    const char* what;
    std::function<void()> apply;
    const Transform* keeps = nullptr;
  };
  // The changes build on each other, so their order matters. "other moves" reaches mid only
  // because the entry before hung it there, and by the last entry mid and leaf are no longer under
  // top, so top's turn must leave them alone.
  const Change changes[] = {
      {"top moves",
       [&] {
         t.setPosition({5, 0, -2});
       }},
      {"top turns",
       [&] {
         t.setEulerAngles({0, 90, 0});
       }},
      {"top scales",
       [&] {
         t.setLocalScale({2, 0.5f, 3});
       }},
      {"mid moves in world",
       [&] {
         m.setPosition({1, 1, 1});
       }},
      {"mid turns locally",
       [&] {
         m.rotate({0, 30, 15});
       }},
      {"mid to other, world kept", [&] { m.setParent(&other.transform(), true); }, &m},
      {"other moves",
       [&] {
         other.transform().translate({0, 4, 0});
       }},
      {"leaf to top, local kept", [&] { l.setParent(&t, false); }},
      {"leaf to the roots, world kept", [&] { l.setParent(nullptr, true); }, &l},
      {"leaf back under mid, world kept", [&] { l.setParent(&m, true); }, &l},
      {"top turns again", [&] { t.setLocalRotation(Quat::euler(0, -45, 20)); }},
  };
  for (const Change& c : changes) {
    // These reads give the transforms a world placement to keep. Without them nothing could be out
    // of date after the change, and a missed update would go unnoticed.
    for (const Transform* x : {&t, &m, &l})
      (void)x->position();  // kept from before the change
    Vec3 before = c.keeps ? c.keeps->position() : Vec3{};
    c.apply();
    for (const Transform* x : {&t, &m, &l, &other.transform()}) {
      SCOPED_TRACE(std::string(c.what) + ": " + x->gameObject().name());
      Walked w = walk(*x);
      EXPECT_EQ(x->position(), w.position);
      EXPECT_EQ(x->rotation(), w.rotation);
      EXPECT_EQ(x->lossyScale(), w.scale);
    }
    if (c.keeps) {
      SCOPED_TRACE(c.what);
      // A tolerance is needed because keeping the world position means working out a new local
      // one, which rounds.
      EXPECT_NEAR(distance(c.keeps->position(), before), 0, 1e-4);
    }
  }
}

TEST_F(ObjectsTest, DelayedDestroyUsesScaledTime) {
  GameObject& o = run.createObject("o");
  Ref<GameObject> ref = &o;
  run.destroy(o, 0.5f);
  // 20 frames are about 0.33 s, short of the 0.5 s delay.
  step(20);
  EXPECT_TRUE(ref);
  run.time().timeScale = 0;
  // A whole second of frames, but at time scale 0 none of it counts towards the delay.
  step(60);
  EXPECT_TRUE(ref);
  run.time().timeScale = 1;
  // 20 + 15 counted frames make about 0.58 s, past the delay, so the object is gone.
  step(15);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace qv::test
