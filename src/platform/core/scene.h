#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/render_settings.h"

namespace qv {

class Run;

// A loaded scene: the owner of its root objects. It can be built away from
// the run (on a loader thread) and joins the run when activated.
class Scene {
 public:
  Scene(std::string name = "", int buildIndex = -1)
      : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Run* run() const { return run_; }

  // A new root object; it joins the run at once when the scene is live.
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Hands a root of a scene that is not live over to the caller, as a
  // template outside every scene (the loader builds prefabs this way).
  // Null when `root` is not one of this scene's roots or the scene is live.
  std::unique_ptr<GameObject> releaseRoot(GameObject& root);
  std::size_t rootCount() const { return roots_.size(); }

  // The look the scene file sets (fog, ambient light), read when it loads.
  RenderSettings renderSettings;

 private:
  friend class Run;
  friend class Transform;
  std::string name_;
  int buildIndex_;
  Run* run_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace qv
