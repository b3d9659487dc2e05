#pragma once

#include <filesystem>
#include <string>

#include "platform/core/system.h"

namespace qv {

// Knows where animator controller files live; controllers read theirs
// through it the first time an animator needs them.
class AnimationSystem : public System {
 public:
  explicit AnimationSystem(std::filesystem::path contentRoot)
      : contentRoot_(std::move(contentRoot)) {}

  // The text of content/animators/<file>; false when it cannot be read or
  // the name leaves that folder.
  bool readDefinition(const std::string& file, std::string& text) const;

  void sceneActivated(Run& run, Scene& scene) override;

 private:
  std::filesystem::path contentRoot_;
};

AnimationSystem& installAnimation(Run& run, std::filesystem::path contentRoot);

}  // namespace qv
