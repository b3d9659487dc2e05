#pragma once

#include "platform/core/render_settings.h"

namespace qv {

// How much the renderer spends on a frame: the game's quality presets set
// it. The defaults are the full picture.
struct RenderQuality {
  // Lights that shade one frame, at most RenderOptions::maxLights.
  int maxLights = 16;
  // The 3D picture is drawn at this share of the screen's width and height
  // and stretched to fill it; the UI stays sharp.
  float resolutionScale = 1;
  // Fog start and end (or the reach of exponential fog) times this.
  float fogDistanceScale = 1;
  // Skip objects wholly beyond the fog's opaque distance, and clear to the
  // fog colour so their absence does not show.
  bool fogCulling = false;

  // The scene's look with the fog pulled in or out.
  RenderSettings applied(const RenderSettings& scene) const;
};

// Beyond this distance the scene's fog hides everything; 0 without fog.
float fogOpaqueDistance(const RenderSettings& settings);

}  // namespace qv
