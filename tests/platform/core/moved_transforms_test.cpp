#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "test_components.h"

namespace qv::test {
namespace {

using Entries = std::vector<const Transform*>;

// Reads the run's moved list in beginFrame, as a system that mirrors
// placements does, and runs an optional move after reading.
class Follower : public System {
 public:
  MovedTransforms::Cursor cursor;
  Entries seen;
  std::function<void()> afterReading;

  void beginFrame(Run& run) override {
    read(run);
    if (afterReading)
      afterReading();
  }
  void read(Run& run) {
    run.movedTransforms().read(cursor, [this](const Transform& t) { seen.push_back(&t); });
  }
};

class MovedTransformsTest : public ::testing::Test {
 protected:
  qv::Run run{testRegistry(), RunOptions{.echoLog = false}};
  MovedTransforms& moved = run.movedTransforms();
  MovedTransforms::Cursor cursor;

  // What is new since the last call (or since the test began).
  Entries fresh() {
    Entries out;
    moved.read(cursor, [&](const Transform& t) { out.push_back(&t); });
    return out;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      run.frame(1.0f / 60);
  }
};

TEST_F(MovedTransformsTest, EveryWayOfMovingListsTheRootOfTheChangeOnce) {
  GameObject& parent = run.createObject("parent");
  GameObject& child = run.createObject("child", &parent.transform());
  GameObject& other = run.createObject("other");
  struct Case {
    const char* what;
    std::function<const Transform*()> move;  // returns what should be listed
  };
  const Case cases[] = {
      {"local position",
       [&] {
         parent.transform().setLocalPosition({1, 0, 0});
         return &parent.transform();
       }},
      {"local rotation",
       [&] {
         child.transform().setLocalRotation(Quat::euler({0, 30, 0}));
         return &child.transform();
       }},
      {"local scale",
       [&] {
         parent.transform().setLocalScale({2, 2, 2});
         return &parent.transform();
       }},
      {"world position",
       [&] {
         child.transform().setPosition({0, 3, 0});
         return &child.transform();
       }},
      {"look at",
       [&] {
         parent.transform().lookAt(Vec3{5, 0, 5});
         return &parent.transform();
       }},
      {"translate",
       [&] {
         child.transform().translate({0, 0, 1});
         return &child.transform();
       }},
      {"rotate",
       [&] {
         parent.transform().rotate({0, 10, 0});
         return &parent.transform();
       }},
      {"reparent",
       [&] {
         other.transform().setParent(&parent.transform());
         return &other.transform();
       }},
      {"create", [&] { return &run.createObject("made", &parent.transform()).transform(); }},
      {"instantiate", [&] { return &run.instantiate(parent).transform(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    step();
    fresh();
    const Transform* root = c.move();
    EXPECT_EQ(fresh(), Entries{root});
    // Moved again in the same frame, in every way: still the one entry.
    root->gameObject().transform().setPosition({9, 9, 9});
    root->gameObject().transform().setRotation(Quat::euler({0, 90, 0}));
    EXPECT_TRUE(fresh().empty());
    EXPECT_EQ(moved.size(), 1u);
  }
}

TEST_F(MovedTransformsTest, ObjectsOutsideARunAreNotListed) {
  Scene loading("loading");  // built away from the run, as a loader does
  GameObject& loaded = loading.createObject("loaded");
  GameObject& child = loading.createObject("child", &loaded.transform());
  GameObject prefab("prefab");
  loaded.transform().setPosition({1, 2, 3});
  child.transform().setParent(nullptr);
  prefab.transform().setPosition({0, 1, 0});
  EXPECT_EQ(moved.size(), 0u);
}

// The list starts over after every system's beginFrame: what the frame
// before moved is read there, what a beginFrame moves survives the reset.
TEST_F(MovedTransformsTest, ResetComesAfterEverySystemsBeginFrame) {
  auto& early = run.addSystem(std::make_unique<Follower>());
  auto& late = run.addSystem(std::make_unique<Follower>());
  GameObject& a = run.createObject("a");
  GameObject& b = run.createObject("b");
  Recorder& mover = static_cast<Recorder&>(a.addComponent(std::make_unique<Recorder>()));
  step();
  early.seen.clear();
  late.seen.clear();

  // Moved in update, after the readers' beginFrame: read next frame.
  mover.onUpdate = [&](Recorder&) { a.transform().setPosition({1, 0, 0}); };
  step();
  mover.onUpdate = nullptr;
  EXPECT_TRUE(early.seen.empty());
  EXPECT_EQ(moved.size(), 1u);
  late.afterReading = [&] { b.transform().setPosition({2, 0, 0}); };
  step();
  late.afterReading = nullptr;
  EXPECT_EQ(early.seen, Entries{&a.transform()});
  EXPECT_EQ(late.seen, Entries{&a.transform()});

  // The late system moved b after the early one read: kept, in a new
  // generation, so the early reader starts again and meets it.
  EXPECT_EQ(moved.size(), 1u);
  early.read(run);
  EXPECT_EQ(early.seen, (Entries{&a.transform(), &b.transform()}));

  // a's flag went with the reset: its next move is listed again.
  a.transform().setPosition({3, 0, 0});
  EXPECT_EQ(moved.size(), 2u);
  step();
  EXPECT_EQ(moved.size(), 0u);
}

TEST_F(MovedTransformsTest, DestroyedTransformsAreNeverReadAfterTheirMemoryIsFreed) {
  using Destroy = std::function<void(GameObject & parent, GameObject & child)>;
  struct Case {
    const char* what;
    Destroy inUpdate, afterFrame;
  };
  const Case cases[] = {
      {"at the end of the frame", [&](GameObject& p, GameObject&) { run.destroy(p); }, nullptr},
      {"at once", [&](GameObject& p, GameObject&) { run.destroyImmediate(p); }, nullptr},
      {"the child alone", [&](GameObject&, GameObject& c) { run.destroyImmediate(c); }, nullptr},
      {"with its scene", nullptr,
       [&](GameObject&, GameObject&) { run.activateScene(std::make_unique<Scene>("next")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& parent = run.createObject("parent");
    GameObject& child = run.createObject("child", &parent.transform());
    GameObject& keeper = run.createObject("keeper");
    step();
    MovedTransforms::Cursor behind = cursor;  // of an older generation

    // Listed, then freed before any reader caught up with the list.
    auto& r = static_cast<Recorder&>(keeper.addComponent(std::make_unique<Recorder>()));
    bool done = false;
    r.onUpdate = [&](Recorder&) {
      if (std::exchange(done, true))
        return;
      fresh();  // a reader of this generation, before the moves
      parent.transform().setPosition({1, 0, 0});
      child.transform().setPosition({0, 1, 0});
      if (c.inUpdate)
        c.inUpdate(parent, child);
    };
    step();
    if (c.afterFrame)
      c.afterFrame(parent, child);
    // ASan reports any visit of freed memory.
    for (MovedTransforms::Cursor* at : {&cursor, &behind}) {
      moved.read(*at, [&](const Transform& t) {
        EXPECT_FALSE(t.gameObject().isDestroyed());
        EXPECT_EQ(t.gameObject().name(), "parent");  // the child-alone case
      });
    }
    run.activateScene(std::make_unique<Scene>("clean"));
  }
}

}  // namespace
}  // namespace qv::test
