#include "platform/navigation/nav_mesh_agent.h"

#include "platform/core/run.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/navmesh.h"

namespace qv {

QV_DEFINE_TYPE(NavMeshAgent, "NavMeshAgent", Component)

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& type) {
  type.field("speed", &NavMeshAgent::speed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("radius", &NavMeshAgent::radius)
      .unit("m")
      .within(kMinAgentRadius, kMaxAgentRadius)
      .field("height", &NavMeshAgent::height)
      .unit("m")
      .within(kMinAgentHeight, kMaxAgentHeight)
      .field("isStopped", &NavMeshAgent::isStopped);
}

void NavMeshAgent::setDestination(Vec3 target) {
  // Game code sets the same target every frame; replanning each time would
  // cost a path search per agent per frame.
  // The stored destination has been moved onto the mesh, so compare with
  // what was asked: a chased player is never exactly on it.
  if (wantsPath_ && hasPath_ && (target - requested_).sqrMagnitude() < 1e-4f)
    return;
  requested_ = target;
  destination_ = target;
  wantsPath_ = true;
  if (system_)
    system_->requestDestination(*this);
}

bool NavMeshAgent::pathPending() const {
  return system_ && system_->pathPending(*this);
}

void NavMeshAgent::onEnable() {
  system_ = run().system<NavigationSystem>();
  if (!system_) {
    run().log().errorOnce("navigation:none",
                          gameObject().path() + ": NavMeshAgent needs navigation; it stands still");
    return;
  }
  system_->addAgent(*this);
}

void NavMeshAgent::onDisable() {
  if (system_)
    system_->removeAgent(*this);
  system_ = nullptr;
}

}  // namespace qv
