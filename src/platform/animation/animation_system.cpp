#include "platform/animation/animation_system.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/core/run.h"

namespace qv {

bool AnimationSystem::readDefinition(const std::string& file, std::string& text) const {
  std::filesystem::path p(file);
  if (p.empty() || p.is_absolute() || p.has_root_name())
    return false;
  for (const auto& part : p) {
    if (part == "..")
      return false;
  }
  std::ifstream in(contentRoot_ / "animators" / p, std::ios::binary);
  if (!in)
    return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void AnimationSystem::sceneActivated(Run& run, Scene&) {
  // Controllers the scene's animators did not already read are read now,
  // not in the middle of a later frame.
  for (const auto& asset : run.assets().all()) {
    if (auto* controller = dynamic_cast<AnimatorController*>(asset.get()))
      controller->ensureLoaded(run);
  }
}

AnimationSystem& installAnimation(Run& run, std::filesystem::path contentRoot) {
  return run.addSystem(std::make_unique<AnimationSystem>(std::move(contentRoot)));
}

}  // namespace qv
