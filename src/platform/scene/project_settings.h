#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/content_error.h"
#include "platform/core/layer_mask.h"
#include "platform/core/math.h"

namespace qv {

struct NavAgentSettings {
  float radius = 0.5f;
  float height = 2.0f;
  // Highest step an agent climbs, metres.
  float stepHeight = 0.4f;
  // Steepest walkable slope, degrees.
  float maxSlope = 45.0f;
  // Agents the navigation crowd walks at once.
  int crowdCapacity = 128;
  // Agents farther than this from the camera (metres), and not heading
  // within it, step once every `farInterval` frames (1 to 60: a far
  // agent's step covers all the frames it missed at once).
  float nearRadius = 40.0f;
  int farInterval = 4;
};

// What navAgent may say, metres; the navigation module keeps to the same.
constexpr float kNavAgentMinRadius = 0.05f;
constexpr float kNavAgentMaxRadius = 5.0f;
constexpr float kNavAgentMinHeight = 0.1f;
constexpr float kNavAgentMaxHeight = 20.0f;
constexpr int kNavMaxCrowdCapacity = 4096;

// The physics step project.json may ask for, seconds.
constexpr float kMinFixedTimestep = 0.001f;
constexpr float kMaxFixedTimestep = 0.1f;

// content/project.json: what every scene of the project shares.
struct ProjectSettings {
  std::array<std::string, 32> layers;
  std::vector<std::string> tags{"Untagged", "MainCamera"};
  float fixedDeltaTime = 0.02f;
  Vec3 gravity{0, -9.81f, 0};
  NavAgentSettings navAgent;
  bool queriesHitTriggers = false;

  ProjectSettings();
  // -1 for a name that is not a layer (empty names never are).
  int layerIndex(std::string_view name) const;
  bool hasTag(std::string_view tag) const;
};

// False with errors (named after `file`) when the text is not a valid
// project file; `out` then keeps its defaults.
bool parseProjectSettings(std::string_view text, const std::string& file, ProjectSettings& out,
                          ContentErrors& errors);

}  // namespace qv
