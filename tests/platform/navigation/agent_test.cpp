#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <thread>

#include "platform/core/run.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/register_types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"

namespace qv::test {
namespace {

const Registry& navigationRegistry() {
  static Registry r = [] {
    Registry reg;
    registerPhysicsTypes(reg);
    registerNavigationTypes(reg);
    return reg;
  }();
  return r;
}

void addBox(Scene& scene, const char* name, Vec3 position, Vec3 size) {
  GameObject& o = scene.createObject(name);
  o.transform().setPosition(position);
  o.addComponent<BoxCollider>().size = size;
}

// A 20 m floor split by a wall along z at x = 0, open only past |z| = 6.
std::unique_ptr<Scene> walledScene() {
  auto scene = std::make_unique<Scene>("walled", 0);
  addBox(*scene, "floor", {0, -0.5f, 0}, {20, 1, 20});
  addBox(*scene, "wall", {0, 1, 0}, {0.5f, 2, 12});
  return scene;
}

class AgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installPhysics(run);
    nav = &installNavigation(run);
    run.activateScene(walledScene());
  }
  NavMeshAgent& agent(Vec3 at) {
    GameObject& o = run.createObject("agent");
    o.setActive(false);
    o.transform().setPosition(at);
    auto& a = o.addComponent<NavMeshAgent>();
    o.setActive(true);
    return a;
  }

  qv::Run run{navigationRegistry(), RunOptions{.echoLog = false}};
  NavigationSystem* nav = nullptr;
};

TEST_F(AgentTest, BakesOnActivationAndGoesAroundTheWall) {
  ASSERT_NE(nav->navMesh(), nullptr);
  NavMeshAgent& a = agent({-5, 0, 0});
  a.setDestination({5, 0, 0});
  bool crossedTheWall = false;
  for (int i = 0; i < 60 * 12; ++i) {
    run.frame(1.0f / 60);
    Vec3 p = a.transform().position();
    if (std::fabs(p.x) < 0.25f + a.radius * 0.9f && std::fabs(p.z) < 6)
      crossedTheWall = true;
  }
  Vec3 p = a.transform().position();
  EXPECT_FALSE(crossedTheWall);
  EXPECT_NEAR(p.x, 5, 0.3f);
  EXPECT_NEAR(p.z, 0, 0.3f);
  EXPECT_NEAR(p.y, 0, 0.3f);
  EXPECT_LT(a.remainingDistance(), 0.3f);
}

TEST_F(AgentTest, FacesWhereItWalks) {
  NavMeshAgent& a = agent({-5, 0, -8});
  a.setDestination({5, 0, -8});  // straight along +x, below the wall's end
  for (int i = 0; i < 60; ++i)
    run.frame(1.0f / 60);
  EXPECT_NEAR(a.transform().eulerAngles().y, 90, 5);
  EXPECT_GT(a.remainingDistance(), 3);
  EXPECT_TRUE(a.hasPath());
}

TEST_F(AgentTest, StoppedAgentStaysPutAndResumes) {
  NavMeshAgent& a = agent({-5, 0, -8});
  a.setDestination({5, 0, -8});
  for (int i = 0; i < 30; ++i)
    run.frame(1.0f / 60);
  a.isStopped = true;
  run.frame(1.0f / 60);
  Vec3 held = a.transform().position();
  for (int i = 0; i < 120; ++i)
    run.frame(1.0f / 60);
  EXPECT_LT(distance(a.transform().position(), held), 1e-3f);
  EXPECT_EQ(a.destination().x, 5);
  a.isStopped = false;
  for (int i = 0; i < 60 * 6; ++i)
    run.frame(1.0f / 60);
  EXPECT_NEAR(a.transform().position().x, 5, 0.3f);
}

TEST_F(AgentTest, DestinationOffTheMeshGoesToTheNearestPoint) {
  NavMeshAgent& a = agent({-5, 0, -8});
  a.setDestination({-5, 0, -30});  // 20 m past the floor's edge
  // The floor ends at z = -10; the mesh stops about an agent radius short.
  EXPECT_NEAR(a.destination().x, -5, 0.05f);
  EXPECT_GT(a.destination().z, -9.65f);
  EXPECT_LT(a.destination().z, -9.0f);
  for (int i = 0; i < 60 * 3; ++i)
    run.frame(1.0f / 60);
  EXPECT_LT(distance(a.transform().position(), a.destination()), 0.3f);
}

TEST_F(AgentTest, SameOffMeshTargetEveryFrameDoesNotReplan) {
  NavMeshAgent& a = agent({-5, 0, -8});
  // Chasers set the player's position every frame; it is never on the mesh.
  const Vec3 chased{5, 1.3f, -8};
  a.setDestination(chased);
  for (int i = 0; i < 10; ++i)
    run.frame(1.0f / 60);
  ASSERT_FALSE(a.pathPending());
  a.setDestination(chased);
  EXPECT_FALSE(a.pathPending());
  EXPECT_TRUE(a.hasPath());
  a.setDestination({5, 1.3f, -7});
  EXPECT_TRUE(a.pathPending());
}

TEST(NavMeshBake, WorksOffTheMainThreadAndRefusesEmptyInput) {
  std::unique_ptr<Scene> scene = walledScene();
  std::shared_ptr<NavMesh> mesh;
  std::thread loader([&] { mesh = bakeNavMesh(collectNavGeometry(*scene), {}); });
  loader.join();
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->polygonCount(), 0);
  // The wall's footprint is not walkable; beside it is.
  auto beside = mesh->nearestPoint({-2, 0, 0}, 0.5f);
  ASSERT_TRUE(beside.has_value());
  EXPECT_NEAR(beside->x, -2, 0.05f);
  EXPECT_FALSE(mesh->nearestPoint({0, 0, 0}, 0.2f).has_value());

  std::string error;
  EXPECT_EQ(bakeNavMesh({}, {}, &error), nullptr);
  EXPECT_EQ(error, "there is no static geometry to bake");
  EXPECT_EQ(bakeNavMesh({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}}, {}, &error), nullptr);
  EXPECT_EQ(error, "a triangle index is outside the vertex list");
}

// Recast would exhaust memory (or crash) on such input: each is refused
// with the collider to blame, and the bake itself refuses it too.
TEST(NavMeshBake, CollidersPastTheGridOrNotFiniteAreNamed) {
  struct Case {
    const char* what;
    Vec3 position, size;
    const char* blamed;  // null: fine
    const char* message;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"a level of 1.5 km", {1500, 0, 0}, {1, 1, 1}, nullptr, ""},
      {"a stray box 4.3e8 m out", {4.3e8f, 0, 0}, {1, 1, 1}, "stray", "span 4.3e+08 m"},
      {"one box wider than the grid", {0, 0, 0}, {3000, 1, 3000}, "stray", "span 3000 m"},
      {"an infinite coordinate", {0, inf, 0}, {1, 1, 1}, "stray", "not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Scene> scene = walledScene();
    addBox(*scene, "stray", c.position, c.size);
    auto fault = checkNavBounds(*scene, {});
    std::string error;
    auto mesh = bakeNavMesh(collectNavGeometry(*scene), {}, &error);
    if (!c.blamed) {
      EXPECT_FALSE(fault.has_value());
      EXPECT_NE(mesh, nullptr);
      continue;
    }
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->object->name(), c.blamed);
    EXPECT_NE(fault->message.find(c.message), std::string::npos) << fault->message;
    EXPECT_EQ(mesh, nullptr);
    EXPECT_EQ(error, fault->message);
  }
}

// Tiles bake apart and must join: the way round the wall crosses several.
TEST_F(AgentTest, SmallTilesJoinIntoOneWalkableMesh) {
  NavMeshSettings small;
  small.tileCells = 16;
  std::shared_ptr<NavMesh> tiled = bakeNavMesh(collectNavGeometry(run.activeScene()), small);
  ASSERT_NE(tiled, nullptr);
  nav->setNavMesh(tiled);
  NavMeshAgent& a = agent({-5, 0, 0});
  a.setDestination({5, 0, 0});
  for (int i = 0; i < 60 * 12; ++i)
    run.frame(1.0f / 60);
  EXPECT_NEAR(a.transform().position().x, 5, 0.3f);
  EXPECT_NEAR(a.transform().position().z, 0, 0.3f);
}

// An agent of the next scene wakes before that scene's mesh replaces the
// old one: it must be placed on its own scene's mesh, not snapped onto the
// nearest edge of the scene it is leaving.
TEST_F(AgentTest, AnAgentOfTheNextSceneIsPlacedOnThatScenesMesh) {
  auto next = std::make_unique<Scene>("far", 1);
  addBox(*next, "floor", {40, -0.5f, 0}, {20, 1, 20});
  GameObject& o = next->createObject("agent");
  o.transform().setPosition({40, 0, 3});
  o.addComponent<NavMeshAgent>();
  run.activateScene(std::move(next));
  run.frame(1.0f / 60);
  Vec3 p = o.transform().position();
  EXPECT_NEAR(p.x, 40, 0.3f);
  EXPECT_NEAR(p.z, 3, 0.3f);
}

TEST(NavMeshBake, HandedOverMeshIsUsedWithoutABake) {
  qv::Run run{navigationRegistry(), RunOptions{.echoLog = false}};
  NavigationSystem& nav = installNavigation(run);
  std::shared_ptr<NavMesh> baked = bakeNavMesh(collectNavGeometry(*walledScene()), {});
  nav.handOver(baked);
  run.activateScene(std::make_unique<Scene>("empty", 1));  // nothing to bake from
  EXPECT_EQ(nav.navMesh(), baked.get());
}

// Fifteen lanes of a serpentine in small tiles: the way through crosses far
// more polygons than a crowd path holds, so it is walked in partial legs,
// each searched in the crowd's queue; also by an agent far from the viewer,
// which steps only every fourth frame.
TEST(LongPath, WalksAPathLongerThanTheCorridorHolds) {
  for (bool watchedFromAfar : {false, true}) {
    SCOPED_TRACE(watchedFromAfar ? "far from the viewer" : "no viewer");
    qv::Run run{navigationRegistry(), RunOptions{.echoLog = false}};
    installPhysics(run);
    NavMeshSettings small;
    small.tileCells = 16;
    small.nearRadius = 5;
    NavigationSystem& nav = installNavigation(run, small);
    auto scene = std::make_unique<Scene>("serpentine", 0);
    addBox(*scene, "floor", {0, -0.5f, 0}, {64, 1, 64});
    for (int k = 1; k < 15; ++k) {
      float gapSide = k % 2 ? 1.0f : -1.0f;  // the gap alternates north and south
      addBox(*scene, "wall", {-30.0f + 4 * k, 1, -gapSide * 2.5f}, {0.4f, 2, 59});
    }
    run.activateScene(std::move(scene));
    ASSERT_NE(nav.navMesh(), nullptr);
    Transform& eye = run.createObject("eye").transform();
    eye.setPosition({0, 40, 0});
    if (watchedFromAfar)
      nav.setViewerFinder([&eye](qv::Run&) { return &eye; });
    GameObject& o = run.createObject("agent");
    o.setActive(false);
    o.transform().setPosition({-29, 0, -28});
    auto& a = o.addComponent<NavMeshAgent>();
    a.speed = 24;
    a.acceleration = 60;
    o.setActive(true);
    a.setDestination({29, 0, 28});
    for (int i = 0; i < 60 * 90 && distance(o.transform().position(), {29, 0, 28}) > 0.5f; ++i)
      run.frame(1.0f / 60);
    EXPECT_LT(distance(o.transform().position(), {29, 0, 28}), 0.5f);
  }
}

// The walled floor seen from `eye`, or from nowhere; agents past 4 m of it
// step every fourth frame.
struct Watched {
  explicit Watched(std::optional<Vec3> eye) {
    installPhysics(run);
    NavMeshSettings s;
    s.nearRadius = 4;
    s.farInterval = 4;
    nav = &installNavigation(run, s);
    run.activateScene(walledScene());
    if (eye) {
      Transform* viewer = &run.createObject("eye").transform();
      viewer->setPosition(*eye);
      nav->setViewerFinder([viewer](qv::Run&) { return viewer; });
    }
  }
  NavMeshAgent& agent(Vec3 at, Vec3 to) {
    GameObject& o = run.createObject("agent");
    o.setActive(false);
    o.transform().setPosition(at);
    auto& a = o.addComponent<NavMeshAgent>();
    o.setActive(true);
    a.setDestination(to);
    return a;
  }
  qv::Run run{navigationRegistry(), RunOptions{.echoLog = false}};
  NavigationSystem* nav = nullptr;
};

// Around the wall and back out of sight: it moves on one frame in four, by
// the time it missed, so it keeps the pace of an agent stepped every frame.
TEST(NavCrowdDistance, FarAgentsStepInTurnsAndKeepTheirPace) {
  Watched seen(Vec3{8, 0, 9}), unseen(std::nullopt);
  NavMeshAgent& far = seen.agent({-5, 0, 0}, {5, 0, 0});
  NavMeshAgent& every = unseen.agent({-5, 0, 0}, {5, 0, 0});
  int moves = 0, frames = 0;
  for (; frames < 60 * 2; ++frames) {
    Vec3 before = far.transform().position();
    seen.run.frame(1.0f / 60);
    unseen.run.frame(1.0f / 60);
    moves += far.transform().position() != before;
  }
  EXPECT_NEAR(moves, frames / 4, 1);
  EXPECT_LT(distance(far.transform().position(), every.transform().position()), 0.3f);
  for (int i = 0; i < 60 * 10; ++i)
    seen.run.frame(1.0f / 60);
  EXPECT_LT(distance(far.transform().position(), far.destination()), 0.3f);
}

// An agent beside the viewer and one far off but heading there (a chaser)
// walk every frame exactly as they do with no viewer, whatever a far agent
// out of their reach does meanwhile.
TEST(NavCrowdDistance, NearAndChasingAgentsStepEveryFrameAsUnwatched) {
  Watched seen(Vec3{5, 0, -8}), unseen(std::nullopt);
  struct Pair {
    NavMeshAgent& seen;
    NavMeshAgent& unseen;
  };
  auto both = [&](Vec3 at, Vec3 to) { return Pair{seen.agent(at, to), unseen.agent(at, to)}; };
  Pair chaser = both({-5, 0, -8}, {5, 1.3f, -8});
  // Slow enough to stay within reach of the viewer, bound for a far place.
  Pair beside = both({6, 0, -7}, {9, 0, 5});
  beside.seen.speed = beside.unseen.speed = 0.5f;
  both({-5, 0, 8}, {-8, 0, 4});
  for (int i = 0; i < 60 * 3; ++i) {
    seen.run.frame(1.0f / 60);
    unseen.run.frame(1.0f / 60);
    for (Pair* p : {&chaser, &beside}) {
      ASSERT_EQ(p->seen.transform().position(), p->unseen.transform().position()) << "frame " << i;
      ASSERT_EQ(p->seen.transform().rotation(), p->unseen.transform().rotation()) << "frame " << i;
    }
  }
}

// Agents of a scene that follows another with a mesh start where they were
// authored, not where the old mesh came nearest to them.
TEST(NavMeshBake, TheNextScenesAgentsStartOnItsOwnMesh) {
  qv::Run run{navigationRegistry(), RunOptions{.echoLog = false}};
  installPhysics(run);
  NavigationSystem& nav = installNavigation(run);
  run.activateScene(walledScene());
  ASSERT_NE(nav.navMesh(), nullptr);

  auto next = std::make_unique<Scene>("far", 1);
  addBox(*next, "floor", {30, -0.5f, 0}, {20, 1, 20});
  GameObject& walker = next->createObject("walker");
  walker.transform().setPosition({34, 0, 3});
  walker.addComponent<NavMeshAgent>();
  run.activateScene(std::move(next));
  run.frame(1.0f / 60);
  Vec3 p = run.find("walker")->transform().position();
  EXPECT_NEAR(p.x, 34, 0.3f);
  EXPECT_NEAR(p.z, 3, 0.3f);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// The fields whose registered range refuses the agent as it is: what the
// content check of every component names.
std::vector<std::string> outOfRange(NavMeshAgent& a) {
  std::vector<std::string> fields;
  for (const FieldInfo& f : NavMeshAgent::staticType().fields) {
    if (f.hasRange && f.kind == FieldKind::Float &&
        !f.range.admits(*static_cast<const float*>(f.address(a))))
      fields.push_back(f.name);
  }
  return fields;
}

// Agent sizes out of range are named by the content check and kept inside
// the range by the crowd, which then still steps in bounded time.
TEST(NavAgentSize, AbsurdSizesAreNamedAndTheCrowdKeepsThemSane) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float radius, height;
    const char* field;  // null: fine
  };
  const Case cases[] = {
      {0.4f, 1.8f, nullptr}, {5, 20, nullptr},      {1e4f, 2, "radius"}, {1e30f, 2, "radius"},
      {0, 2, "radius"},      {-1, 2, "radius"},     {nan, 2, "radius"},  {0.5f, 1e6f, "height"},
      {0.5f, 0, "height"},   {0.5f, nan, "height"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.radius << " " << c.height);
    qv::Run run{navigationRegistry(), RunOptions{.echoLog = false}};
    installPhysics(run);
    installNavigation(run);
    run.activateScene(walledScene());
    GameObject& o = run.createObject("巨人");
    o.setActive(false);
    o.transform().setPosition({-5, 0, 0});
    auto& a = o.addComponent<NavMeshAgent>();
    a.radius = c.radius;
    a.height = c.height;
    o.setActive(true);
    a.setDestination({5, 0, 0});
    for (int i = 0; i < 30; ++i)
      run.frame(1.0f / 60);
    EXPECT_TRUE(checkNavAgents(run.activeScene(), {}).empty());
    const std::vector<std::string> faults = outOfRange(a);
    if (!c.field) {
      EXPECT_TRUE(faults.empty());
      EXPECT_FALSE(run.log().contains("NavMeshAgent"));
      continue;
    }
    EXPECT_EQ(faults, std::vector<std::string>{c.field});
    EXPECT_TRUE(run.log().contains(std::string("巨人: NavMeshAgent.") + c.field));
    EXPECT_TRUE(std::isfinite(o.transform().position().x));
  }
}

// The crowd holds what the project says; one agent more is a content fault
// naming the count, and at run time the one left out is reported.
TEST(NavCrowd, MoreAgentsThanTheCrowdHoldsAreNamedAndReported) {
  NavMeshSettings settings;
  settings.crowdCapacity = 3;
  qv::Run run{navigationRegistry(), RunOptions{.echoLog = false}};
  installPhysics(run);
  installNavigation(run, settings);
  run.activateScene(walledScene());
  for (int i = 0; i < 4; ++i) {
    GameObject& o = run.createObject("agent" + std::to_string(i));
    o.transform().setPosition({-5, 0, float(i) * 2 - 3});
    o.addComponent<NavMeshAgent>();
  }
  run.frame(1.0f / 60);
  auto faults = checkNavAgents(run.activeScene(), settings);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].message.find("has 4 navigation agents; the crowd holds 3"), std::string::npos)
      << faults[0].message;
  EXPECT_TRUE(run.log().contains("agent3: the crowd is full (3 agents"));
  settings.crowdCapacity = 4;
  EXPECT_TRUE(checkNavAgents(run.activeScene(), settings).empty());
}

// Settings past their range and floors stacked past the bake's budget are
// refused before Recast sees them, at once.
TEST(NavMeshBake, AbsurdSettingsAndTooMuchStackedFloorAreRefused) {
  struct Case {
    const char* what;
    NavMeshSettings settings;
    int floors;  // stacked 1,600 m slabs
    const char* message;
  };
  NavMeshSettings huge, nanRadius, tall;
  huge.agentRadius = 1e30f;
  nanRadius.agentRadius = std::numeric_limits<float>::quiet_NaN();
  tall.agentHeight = 1e6f;
  const Case cases[] = {
      {"radius 1e30", huge, 0, "the agent radius 1e+30 m is outside"},
      {"radius NaN", nanRadius, 0, "the agent radius nan m is outside"},
      {"height 1e6", tall, 0, "the agent height 1e+06 m is outside"},
      {"eight stacked floors", {}, 8, "of floor, stacked; a bake takes at most"},
      {"forty stacked floors", {}, 40, "of floor, stacked; a bake takes at most"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Scene> scene = walledScene();
    for (int i = 0; i < c.floors; ++i)
      addBox(*scene, "层", {0, float(i) * 4, 0}, {1600, 0.5f, 1600});
    std::string error;
    EXPECT_EQ(bakeNavMesh(collectNavGeometry(*scene), c.settings, &error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    auto fault = checkNavBounds(*scene, c.settings);
    if (c.floors) {
      ASSERT_TRUE(fault.has_value());
      EXPECT_EQ(fault->object->name(), "层");
      EXPECT_EQ(fault->message, error);
    } else {
      EXPECT_FALSE(fault.has_value());  // the project file's fault, named with it
    }
  }
}

}  // namespace
}  // namespace qv::test
