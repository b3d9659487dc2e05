#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/system.h"
#include "platform/navigation/navmesh.h"

namespace qv {

class GameObject;
class Log;
class NavMeshAgent;
class Scene;
class Transform;

// The scene's navigation mesh and the crowd of agents walking on it.
class NavigationSystem : public System {
 public:
  explicit NavigationSystem(NavMeshSettings settings = {}, Log* log = nullptr);
  ~NavigationSystem() override;

  // A mesh baked elsewhere (a loader thread) for the next scene that
  // activates; without one, that scene is baked on activation.
  void handOver(std::shared_ptr<const NavMesh> mesh) { handOver(nullptr, std::move(mesh)); }
  // The same for one given scene only; safe from the loader thread, and a
  // mesh baked for a scene that never activates is never used for another.
  void handOver(const Scene* scene, std::shared_ptr<const NavMesh> mesh);
  // Replaces the mesh now (tests, tools); agents are placed on it again.
  void setNavMesh(std::shared_ptr<const NavMesh> mesh);
  const NavMesh* navMesh() const { return mesh_.get(); }
  const NavMeshSettings& settings() const { return settings_; }
  // Where the player sees from, asked once a frame; without one, or when it
  // finds nothing, every agent is near.
  void setViewerFinder(std::function<Transform*(Run&)> finder) {
    viewerFinder_ = std::move(finder);
  }

  void beginFrame(Run& run) override;
  void sceneUnloading(Run& run, Scene& scene) override;
  void sceneActivated(Run& run, Scene& scene) override;
  void shutdown(Run& run) override;

  // --- used by NavMeshAgent
  void addAgent(NavMeshAgent& agent);
  void removeAgent(NavMeshAgent& agent);
  void requestDestination(NavMeshAgent& agent);
  bool pathPending(const NavMeshAgent& agent) const;

  struct Crowd;

 private:
  void enterCrowd(NavMeshAgent& agent);
  void leaveCrowd(NavMeshAgent& agent);
  void prepare(NavMeshAgent& agent);
  void writeBack(NavMeshAgent& agent, float dt);
  bool steps(const NavMeshAgent& agent, const Vec3* viewer) const;
  void stepBatch(float dt, std::size_t inCrowd);

  NavMeshSettings settings_;
  Log* log_;
  std::shared_ptr<const NavMesh> mesh_;
  std::mutex handOverMutex_;
  std::vector<std::pair<const Scene*, std::shared_ptr<const NavMesh>>> handedOver_;
  std::unique_ptr<Crowd> crowd_;
  std::vector<NavMeshAgent*> agents_;
  std::function<Transform*(Run&)> viewerFinder_;
  // Agents to step this frame, and the batch (same time owed) being stepped.
  std::vector<NavMeshAgent*> due_;
  std::vector<NavMeshAgent*> batch_;
  unsigned frame_ = 0;
};

NavigationSystem& installNavigation(Run& run, NavMeshSettings settings = {});

// Agents the crowd cannot take as they are configured.
struct NavAgentFault {
  const GameObject* object = nullptr;
  std::string field;  // empty: the crowd's count
  std::string message;
};
// Content check: a scene with more agents than the crowd holds. Sizes out of
// range are the registry's ranges of radius and height.
std::vector<NavAgentFault> checkNavAgents(const Scene& scene, const NavMeshSettings& settings);

}  // namespace qv
