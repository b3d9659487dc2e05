/*
 * Adds the navigation agent's type to the registry it is given.
 */
#include "platform/navigation/register_types.h"

#include "platform/navigation/nav_mesh_agent.h"

namespace qv {

void registerNavigationTypes(Registry& registry) {
  registry.add<NavMeshAgent>();
}

}  // namespace qv
