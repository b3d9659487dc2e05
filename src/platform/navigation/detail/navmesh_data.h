#pragma once
// The Detour side of NavMesh; only navigation sources include this.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/navigation/navmesh.h"

namespace qv {

struct NavMesh::Data {
  static constexpr unsigned short kWalk = 1;
  ~Data();
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  bool nearest(Vec3 p, float reach, dtPolyRef& ref, float* out) const;
};

}  // namespace qv
