#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace qv {

class GameObject;
class Scene;

// What an agent may measure, metres: past these a bake's border and a
// crowd's neighbour search grow without bound (a radius of 1e4 takes seconds
// a frame), and below them the grid cannot see it.
constexpr float kMinAgentRadius = 0.05f;
constexpr float kMaxAgentRadius = 5.0f;
constexpr float kMinAgentHeight = 0.1f;
constexpr float kMaxAgentHeight = 20.0f;
// Agents a crowd may hold: each one costs every frame, whether it moves or not.
constexpr int kMaxCrowdCapacity = 4096;

// How the walkable surface is found: the agent it is made for and the grid
// it is sampled on. Metres and degrees.
struct NavMeshSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  // Cells along each side of a tile; tiles bake in parallel and in bounded memory.
  int tileCells = 256;
  // Agents the crowd walks at once; one past it stands where it was put.
  int crowdCapacity = 128;
  // An agent farther than this from the viewer, and not heading within it,
  // steps once every `farInterval` frames (in turns, by the time it missed);
  // one near it, or waiting for a path, steps every frame. Metres.
  float nearRadius = 40.0f;
  int farInterval = 4;
};

// Why the settings cannot bake (an agent out of range, a grid that is not
// positive), or empty.
std::string navSettingsFault(const NavMeshSettings& settings);

// World-space triangles to bake from: three indices per triangle.
struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
};

// A baked navigation mesh. Immutable once baked, so one bake can be handed
// from a loader thread to the main thread.
class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The closest point of the mesh within `reach` metres (around and below).
  std::optional<Vec3> nearestPoint(Vec3 p, float reach = 2.0f) const;
  int polygonCount() const;

  struct Data;
  const Data& data() const { return *data_; }

 private:
  friend std::shared_ptr<NavMesh> bakeNavMesh(const NavGeometry&, const NavMeshSettings&,
                                              std::string*, const std::function<void(float)>&);
  explicit NavMesh(std::unique_ptr<Data> data);
  std::unique_ptr<Data> data_;
};

// A pure function of its input, safe on any thread; it bakes its tiles on a
// few threads of its own and reports the share done to `progress` (from any
// of them, one call at a time). Null when nothing walkable was found or the
// input is unusable; `error` says why.
std::shared_ptr<NavMesh> bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                                     std::string* error = nullptr,
                                     const std::function<void(float)>& progress = {});

// Why geometry cannot be baked at all (a coordinate that is not finite, a
// level wider than the grid allows, more floor stacked than a bake's budget
// of cells), or empty. Content checks use it too.
std::string navBoundsFault(const NavGeometry& geometry, const NavMeshSettings& settings);

// A collider that keeps a scene from being baked, and why.
struct NavBoundsFault {
  const GameObject* object = nullptr;
  std::string message;
};
// Content checks: the first collider whose coordinates are not finite or
// that puts the level past the grid a bake takes (for too much floor, the
// largest one), or nothing.
std::optional<NavBoundsFault> checkNavBounds(const Scene& scene, const NavMeshSettings& settings);

// The solid static colliders of a scene (boxes and triangle meshes on active
// objects, not triggers, not on anything that moves by physics or
// navigation) as triangles. Reads only the objects, so it also works on a
// scene being built on a loader thread.
NavGeometry collectNavGeometry(const Scene& scene);

}  // namespace qv
