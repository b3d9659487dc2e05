#pragma once

#include <string>
#include <vector>

#include "platform/animation/clip_player.h"
#include "platform/core/component.h"
#include "platform/core/live_list.h"
#include "platform/render/matrix.h"
#include "platform/render/skinned_model.h"

namespace qv {

class Animator;
class AnimatorController;

// Draws a skinned model and plays its clips. The clip comes from the state
// the nearest Animator (this object's or a parent's) is in when that state names one, otherwise
// from `clip`; a change of clip crossfades over `crossfade` seconds (or the state's own fade).
class SkinnedMeshRenderer : public Component {
  QV_TYPE(SkinnedMeshRenderer)
 public:
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

  Ref<SkinnedModel> model;
  std::string clip;  // "" shows the model as bound
  bool loop = true;
  float crossfade = 0.25f;
  float speed = 1;
  // Optional; the nearest Animator on this object or above it when empty.
  Ref<Animator> animator;

  // Starts a clip now, as a script would, fading in over `fade` seconds.
  void play(const std::string& clipName, bool loopClip, float fade);
  const ClipPlayer& player() const { return player_; }
  // The skin matrices of the last update, three vec4 rows each.
  const std::vector<Affine>& skin() const { return skin_; }

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // Clips the Animator's controller names that the model lacks, as
  // "state 'X' plays clip 'Y', which models/m.glb lacks".
  std::vector<std::string> missingClips() const;

 private:
  template <class>
  friend class LiveList;
  friend class ScenePass;
  friend class SkinnedPass;
  void bind();
  int clipFor(const std::string& name);
  void follow();
  Animator* nearestAnimator() const;

  LiveSlot liveSlot_;
  const ModelData* bound_ = nullptr;
  const AnimatorController* boundController_ = nullptr;
  ClipPlayer player_;
  std::vector<Affine> skin_;
  std::vector<int> stateClips_;  // per controller state, -1 where it names none
  std::string resolvedClip_;
  int fieldClip_ = -1;
  float restFade_ = -1;
  float stateSpeed_ = 1;  // the playing state's own rate
  // Model-space box of this frame's pose; the world box for culling.
  Vec3 low_, high_;
};

// Every SkinnedMeshRenderer under `root` whose clips (its own or its
// animator's states') are not all in its model, as content errors of `file`.
void checkSkinnedClips(const GameObject& root, const std::string& file, ContentErrors& errors);

}  // namespace qv
