#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace qv {

class NavigationSystem;

// A crowd index; a copy (instantiate) starts outside the crowd.
class CrowdSlot {
 public:
  CrowdSlot() = default;
  CrowdSlot(const CrowdSlot&) {}
  CrowdSlot& operator=(const CrowdSlot&) { return *this; }
  int index = -1;
  bool valid() const { return index >= 0; }
};

// Walks its object over the navigation mesh to a destination, turning it to
// face where it goes. Metres, seconds, degrees.
class NavMeshAgent : public Component {
  QV_TYPE(NavMeshAgent)
 public:
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  // Holds the agent where it is while true; the destination is kept.
  bool isStopped = false;

  // A point off the mesh is replaced by the nearest point on it.
  void setDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  // Along the path, metres; 0 without a path.
  float remainingDistance() const { return remainingDistance_; }
  Vec3 velocity() const { return velocity_; }
  // True while the path to a new destination is still being searched.
  bool pathPending() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavigationSystem;
  NavigationSystem* system_ = nullptr;
  CrowdSlot slot_;
  Vec3 destination_{};
  // What the game asked for, before it was moved onto the mesh.
  Vec3 requested_{};
  bool wantsPath_ = false;
  bool hasPath_ = false;
  bool appliedStop_ = false;
  float remainingDistance_ = 0;
  Vec3 velocity_{};
  unsigned stamp_ = 0;
  // Time since the crowd last stepped it, seconds.
  float owed_ = 0;
};

}  // namespace qv
