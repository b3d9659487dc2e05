#include "platform/navigation/navigation_system.h"

#include <DetourAssert.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/run.h"
#include "platform/core/scene.h"
#include "platform/navigation/detail/navmesh_data.h"
#include "platform/navigation/nav_mesh_agent.h"

#ifdef NDEBUG
// Debian's library keeps its checks whatever this file is built with, but its
// header declares the hook only for builds without NDEBUG.
typedef void(dtAssertFailFunc)(const char* expression, const char* file, int line);
void dtAssertFailSetCustom(dtAssertFailFunc* assertFailFunc);
#endif

namespace qv {

namespace {

// How far from the mesh an agent or destination may be and still be placed.
constexpr float kPlacementReach = 64.0f;

// Avoidance samples per agent, lowest first: rings of directions around the
// desired velocity, refined `depth` times. A crowd's cost grows with its
// size times this, so larger crowds sample less.
struct AvoidanceQuality {
  unsigned char divisions, rings, depth;
};
// The index is also Detour's avoidance slot and the value avoidanceFor returns, so the table, the
// loop in setAvoidanceLevels and those returns must change together.
constexpr AvoidanceQuality kAvoidance[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 2}, {7, 3, 3}};

// Up to 8 agents get the finest level, 9 drops to level 2, 33 to level 1 and 65 to level 0.
int avoidanceFor(int agents) {
  if (agents <= 8)
    return 3;
  if (agents <= 32)
    return 2;
  if (agents <= 64)
    return 1;
  return 0;
}

void setAvoidanceLevels(dtCrowd& crowd) {
  for (int i = 0; i < 4; ++i) {
    // Starts from the values the crowd already holds and changes just the sampling, so this has to
    // run after the crowd's init has filled them.
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(i);
    p.velBias = 0.5f;
    p.adaptiveDivs = kAvoidance[i].divisions;
    p.adaptiveRings = kAvoidance[i].rings;
    p.adaptiveDepth = kAvoidance[i].depth;
    crowd.setObstacleAvoidanceParams(i, &p);
  }
}

// Out of range the crowd's neighbour search grows with the radius (1e4
// takes seconds a frame); content checks report it, the crowd keeps it sane.
float agentRadius(const NavMeshAgent& a) {
  return std::isnan(a.radius) ? 0.5f : std::clamp(a.radius, kMinAgentRadius, kMaxAgentRadius);
}
float agentHeight(const NavMeshAgent& a) {
  return std::isnan(a.height) ? 2.0f : std::clamp(a.height, kMinAgentHeight, kMaxAgentHeight);
}

std::string sizeFault(const char* field, float value, float lo, float hi) {
  if (value >= lo && value <= hi)
    return {};
  char text[160];
  std::snprintf(text, sizeof text, "%s %g m is outside %g to %g m", field, double(value),
                double(lo), double(hi));
  return text;
}

dtCrowdAgentParams paramsOf(const NavMeshAgent& a, int avoidance) {
  dtCrowdAgentParams p{};
  p.radius = agentRadius(a);
  p.height = agentHeight(a);
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = a.speed;
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = static_cast<unsigned char>(avoidance);
  return p;
}

// Compares the fields that can change. The two ranges follow from the radius, and the weight and
// flags are fixed, so they need no test; a new variable field in paramsOf does.
bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
         a.maxSpeed == b.maxSpeed && a.obstacleAvoidanceType == b.obstacleAvoidanceType;
}

// Detour keeps just the next few corners of a path, so whatever lies beyond the last one is
// counted as a straight line to the target. Corners 3 m and then 4 m on, with the target 10 m
// further, give 17 m. On a long winding path the result is therefore an underestimate.
float pathLength(const dtCrowdAgent& ag) {
  float length = 0;
  const float* from = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    length += dtVdist(from, &ag.cornerVerts[i * 3]);
    from = &ag.cornerVerts[i * 3];
  }
  bool reachesEnd = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
  if (!reachesEnd)
    length += dtVdist(from, ag.targetPos);
  return length;
}

// Detour's corridor refuses a path that fills it exactly, which a long partial
// path always does, though the copy fits; release builds of the library skip
// the check. That one is let through; any other failed check still stops.
void detourCheckFailed(const char* expression, const char* file, int line) {
  if (std::strcmp(expression, "npath < m_maxPath") == 0)
    return;
  std::fprintf(stderr, "%s:%d: navigation check failed: %s\n", file, line, expression);
  std::abort();
}

// Clearing all three velocities stops the agent at once; otherwise the crowd would brake it
// gradually within its acceleration limit.
void halt(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
}

}  // namespace

struct NavigationSystem::Crowd {
  dtCrowd* crowd = dtAllocCrowd();
  ~Crowd() { dtFreeCrowd(crowd); }
};

NavigationSystem::NavigationSystem(NavMeshSettings settings, Log* log)
    : settings_(settings), log_(log) {
  settings_.crowdCapacity = std::clamp(settings_.crowdCapacity, 1, kMaxCrowdCapacity);
  settings_.farInterval = std::max(settings_.farInterval, 1);
  due_.reserve(settings_.crowdCapacity);
  batch_.reserve(settings_.crowdCapacity);
  dtAssertFailSetCustom(&detourCheckFailed);
}

NavigationSystem::~NavigationSystem() = default;

NavigationSystem& installNavigation(Run& run, NavMeshSettings settings) {
  return run.addSystem(std::make_unique<NavigationSystem>(settings, &run.log()));
}

void NavigationSystem::handOver(const Scene* scene, std::shared_ptr<const NavMesh> mesh) {
  std::lock_guard lock(handOverMutex_);
  handedOver_.emplace_back(scene, std::move(mesh));
}

void NavigationSystem::setNavMesh(std::shared_ptr<const NavMesh> mesh) {
  for (NavMeshAgent* a : agents_)
    leaveCrowd(*a);
  crowd_.reset();
  mesh_ = std::move(mesh);
  if (!mesh_)
    return;
  crowd_ = std::make_unique<Crowd>();
  float maxRadius = std::clamp(settings_.agentRadius * 4, 2.0f, kMaxAgentRadius);
  crowd_->crowd->init(settings_.crowdCapacity, maxRadius, mesh_->data().mesh);
  setAvoidanceLevels(*crowd_->crowd);
  for (NavMeshAgent* a : agents_)
    enterCrowd(*a);
}

// The next scene's agents are enabled before its mesh is set; on the old
// mesh they would be placed at its nearest point and start from there.
void NavigationSystem::sceneUnloading(Run&, Scene&) {
  setNavMesh(nullptr);
}

void NavigationSystem::sceneActivated(Run& run, Scene& scene) {
  std::shared_ptr<const NavMesh> mesh;
  {
    // The lock covers just the queue. The bake below runs outside it, so a loader thread handing
    // over a mesh does not wait for it.
    std::lock_guard lock(handOverMutex_);
    for (auto& [forScene, baked] : handedOver_) {
      // A null scene matches whichever scene activates. If several entries match, the one handed
      // over last wins; the rest are dropped with the clear.
      if (!forScene || forScene == &scene)
        mesh = std::move(baked);
    }
    handedOver_.clear();
  }
  if (!mesh) {
    NavGeometry geometry = collectNavGeometry(scene);
    std::string error;
    if (!geometry.triangles.empty())
      mesh = bakeNavMesh(geometry, settings_, &error);
    if (!mesh && !agents_.empty()) {
      run.log().errorOnce(
          "navigation:bake:" + scene.name(),
          scene.name() + ": no navigation mesh (" + error + "); agents stand still");
    }
  }
  setNavMesh(std::move(mesh));
}

// The agents stay listed, and with the crowd gone leaveCrowd just resets their slots, so they can
// still be removed afterwards.
void NavigationSystem::shutdown(Run&) {
  for (NavMeshAgent* a : agents_)
    leaveCrowd(*a);
  crowd_.reset();
}

void NavigationSystem::addAgent(NavMeshAgent& a) {
  agents_.push_back(&a);
  if (crowd_)
    enterCrowd(a);
}

void NavigationSystem::removeAgent(NavMeshAgent& a) {
  leaveCrowd(a);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
}

void NavigationSystem::enterCrowd(NavMeshAgent& a) {
  Vec3 at = a.transform().position();
  dtPolyRef ref = 0;
  float placed[3];
  if (!mesh_->data().nearest(at, kPlacementReach, ref, placed))
    return;  // off every mesh: it stays where it is
  dtCrowdAgentParams p = paramsOf(a, avoidanceFor(static_cast<int>(agents_.size())));
  a.slot_.index = crowd_->crowd->addAgent(placed, &p);
  if (log_) {
    std::string path = a.gameObject().path();
    for (auto [field, fault] :
         {std::pair{"radius", sizeFault("radius", a.radius, kMinAgentRadius, kMaxAgentRadius)},
          std::pair{"height", sizeFault("height", a.height, kMinAgentHeight, kMaxAgentHeight)}}) {
      if (!fault.empty())
        log_->errorOnce("navigation:" + std::string(field) + ":" + path,
                        path + ": NavMeshAgent." + field + ": " + fault + "; kept inside it");
    }
    if (!a.slot_.valid())
      log_->errorOnce("navigation:crowd:" + path,
                      path + ": the crowd is full (" + std::to_string(settings_.crowdCapacity) +
                          " agents, project.json navAgent.crowdCapacity); it stands still");
  }
  if (!a.slot_.valid())
    return;
  a.transform().setPosition({placed[0], placed[1], placed[2]});
  a.stamp_ = a.transform().changeStamp();
  a.appliedStop_ = false;
  a.owed_ = 0;
  if (a.wantsPath_)
    requestDestination(a);
}

// wantsPath_ and the requested point are left alone, so an agent that enters a crowd again asks
// for the same destination.
void NavigationSystem::leaveCrowd(NavMeshAgent& a) {
  if (a.slot_.valid() && crowd_)
    crowd_->crowd->removeAgent(a.slot_.index);
  a.slot_.index = -1;
  a.hasPath_ = false;
}

void NavigationSystem::requestDestination(NavMeshAgent& a) {
  // Not an error: wantsPath_ remembers the wish, and enterCrowd asks again once the agent is
  // placed.
  if (!a.slot_.valid() || !crowd_)
    return;
  dtPolyRef ref = 0;
  float target[3];
  a.hasPath_ = false;
  if (!mesh_->data().nearest(a.requested_, kPlacementReach, ref, target))
    return;
  a.destination_ = {target[0], target[1], target[2]};
  // A stopped agent just stores the point; prepare requests it when it sees the stop lifted.
  if (!a.isStopped)
    a.hasPath_ = crowd_->crowd->requestMoveTarget(a.slot_.index, ref, target);
}

bool NavigationSystem::pathPending(const NavMeshAgent& a) const {
  if (!a.slot_.valid() || !crowd_)
    return false;
  unsigned char state = crowd_->crowd->getAgent(a.slot_.index)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavigationSystem::prepare(NavMeshAgent& a) {
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(a.slot_.index);
  if (a.transform().changeStamp() != a.stamp_) {
    // Placed by code: take it up from its new place.
    leaveCrowd(a);
    enterCrowd(a);
    if (!a.slot_.valid())
      return;
    // Leaving and entering may give another slot, so the old pointer must not be used further.
    ag = crowd_->crowd->getEditableAgent(a.slot_.index);
  }
  // Built anew each frame because game code may change the fields and the avoidance level shifts
  // with the number of agents.
  dtCrowdAgentParams p = paramsOf(a, avoidanceFor(static_cast<int>(agents_.size())));
  if (!sameParams(p, ag->params))
    crowd_->crowd->updateAgentParameters(a.slot_.index, &p);
  if (a.isStopped != a.appliedStop_) {
    a.appliedStop_ = a.isStopped;
    if (a.isStopped) {
      crowd_->crowd->resetMoveTarget(a.slot_.index);
      halt(*ag);
    } else if (a.wantsPath_) {
      requestDestination(a);
    }
  }
}

void NavigationSystem::writeBack(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(a.slot_.index);
  Transform& t = a.transform();
  t.setPosition({ag->npos[0], ag->npos[1], ag->npos[2]});
  a.velocity_ = {ag->vel[0], ag->vel[1], ag->vel[2]};
  float flat = std::hypot(a.velocity_.x, a.velocity_.z);
  // Below 0.05 m/s the direction is mostly jitter, so the agent keeps its facing.
  if (flat > 0.05f) {
    // Yaw is measured from +z: moving along +z gives 0 and along +x gives 90 degrees.
    float want = std::atan2(a.velocity_.x, a.velocity_.z) * kRadToDeg;
    float have = t.eulerAngles().y;
    float turn = normalizeDegrees(want - have + 180) - 180;
    // At 120 degrees per second, a frame of 1/60 s turns at most 2 degrees.
    float step = std::clamp(turn, -a.angularSpeed * dt, a.angularSpeed * dt);
    t.setRotation(Quat::euler(0, have + step, 0));
  }
  // Must follow both the position and the rotation write, or the next prepare would take this move
  // for a teleport and re-enter the agent.
  a.stamp_ = t.changeStamp();
  bool moving = !a.isStopped && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
                ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
  a.remainingDistance_ = moving ? pathLength(*ag) : 0;
  if (moving && a.stoppingDistance > 0 && a.remainingDistance_ <= a.stoppingDistance) {
    crowd_->crowd->resetMoveTarget(a.slot_.index);
    halt(*crowd_->crowd->getEditableAgent(a.slot_.index));
    // Arrival ends the wish, so setting the same target again plans a new path. hasPath_ still
    // reads true this frame and falls at the next writeBack.
    a.wantsPath_ = false;
  }
  a.hasPath_ = moving;
}

// Near the viewer, heading there (a chaser), or with a search under way (the
// crowd hands a finished search only to an agent it steps, and drops it two
// steps later): every frame. Far ones in turns by their crowd slot, also
// while they wait for a place in the search queue.
bool NavigationSystem::steps(const NavMeshAgent& a, const Vec3* viewer) const {
  if (!viewer || settings_.farInterval <= 1)
    return true;
  if (crowd_->crowd->getAgent(a.slot_.index)->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
    return true;
  float reach = settings_.nearRadius * settings_.nearRadius;
  Vec3 off = a.transform().position() - *viewer;
  if (dot(off, off) <= reach)
    return true;
  Vec3 heading = a.destination_ - *viewer;
  if (a.hasPath_ && dot(heading, heading) <= reach)
    return true;
  return (frame_ + static_cast<unsigned>(a.slot_.index)) %
             static_cast<unsigned>(settings_.farInterval) ==
         0;
}

// One crowd step for the agents in batch_ (all owing `dt`), the others out
// of it: the crowd steps only its active agents.
void NavigationSystem::stepBatch(float dt, std::size_t inCrowd) {
  dtCrowd& crowd = *crowd_->crowd;
  bool everyone = batch_.size() == inCrowd;
  if (!everyone) {
    for (NavMeshAgent* a : agents_) {
      if (a->slot_.valid())
        crowd.getEditableAgent(a->slot_.index)->active = false;
    }
    for (NavMeshAgent* a : batch_)
      crowd.getEditableAgent(a->slot_.index)->active = true;
  }
  crowd.update(dt, nullptr);
  if (!everyone) {
    for (NavMeshAgent* a : agents_) {
      if (a->slot_.valid())
        crowd.getEditableAgent(a->slot_.index)->active = true;
    }
  }
  for (NavMeshAgent* a : batch_) {
    writeBack(*a, dt);
    a->owed_ = 0;
  }
}

void NavigationSystem::beginFrame(Run& run) {
  float dt = run.time().deltaTime;
  if (!crowd_ || dt <= 0)
    return;
  for (NavMeshAgent* a : agents_) {
    if (a->slot_.valid())
      prepare(*a);
  }
  ++frame_;
  Transform* eye = viewerFinder_ ? viewerFinder_(run) : nullptr;
  Vec3 viewerAt = eye ? eye->position() : Vec3{};
  const Vec3* viewer = eye ? &viewerAt : nullptr;
  due_.clear();
  std::size_t inCrowd = 0;
  for (NavMeshAgent* a : agents_) {
    if (!a->slot_.valid())
      continue;
    ++inCrowd;
    a->owed_ += dt;
    if (steps(*a, viewer))
      due_.push_back(a);
  }
  // Batches in the order their first agent comes; those stepped last frame
  // owe exactly dt and go first.
  while (!due_.empty()) {
    float owed = due_.front()->owed_;
    for (NavMeshAgent* a : due_) {
      if (a->owed_ == dt) {
        owed = dt;
        break;
      }
    }
    batch_.clear();
    std::size_t kept = 0;
    for (NavMeshAgent* a : due_) {
      if (a->owed_ == owed)
        batch_.push_back(a);
      else
        due_[kept++] = a;
    }
    due_.resize(kept);
    stepBatch(owed, inCrowd);
  }
}

}  // namespace qv

namespace qv {

std::vector<NavAgentFault> checkNavAgents(const Scene& scene, const NavMeshSettings& settings) {
  std::vector<NavAgentFault> faults;
  int count = 0;
  const GameObject* first = nullptr;
  // Inactive ones too: any of them may be switched on while the scene plays.
  auto visit = [&](auto& self, const GameObject& o) -> void {
    for (const auto& c : o.components()) {
      auto* a = dynamic_cast<const NavMeshAgent*>(c.get());
      if (!a)
        continue;
      if (!first)
        first = &o;
      ++count;
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i)
      self(self, o.transform().child(i)->gameObject());
  };
  for (const auto& root : scene.roots())
    visit(visit, *root);
  if (count > settings.crowdCapacity) {
    faults.push_back({first, "",
                      "the scene has " + std::to_string(count) +
                          " navigation agents; the crowd "
                          "holds " +
                          std::to_string(settings.crowdCapacity) +
                          " (project.json navAgent.crowdCapacity)"});
  }
  return faults;
}

}  // namespace qv
