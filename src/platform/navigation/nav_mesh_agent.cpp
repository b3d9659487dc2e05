#include "platform/navigation/nav_mesh_agent.h"

#include "platform/core/run.h"
#include "platform/navigation/navigation_system.h"

namespace qv {

QV_DEFINE_TYPE(NavMeshAgent, "NavMeshAgent", Component)

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& type) {
  type.field("speed", &NavMeshAgent::speed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("radius", &NavMeshAgent::radius)
      .field("height", &NavMeshAgent::height)
      .field("isStopped", &NavMeshAgent::isStopped);
}

void NavMeshAgent::setDestination(Vec3 target) {
  // Game code sets the same target every frame; replanning each time would
  // cost a path search per agent per frame.
  if (wantsPath_ && hasPath_ && (target - destination_).sqrMagnitude() < 1e-4f)
    return;
  destination_ = target;
  wantsPath_ = true;
  if (system_)
    system_->requestDestination(*this);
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
