/*
 * Chooses which clip a skinned model plays and produces the skin matrices and box that the skinned
 * pass draws and culls with. Binding ties the player, the skin and a table of clip indices per
 * controller state to one model and one controller. Every update first rebinds if the model's data
 * changed, then picks the clip, advances the player, and writes the pose and its box. A state's
 * clip wins over the field's, so a clip started by a script lasts only while the current state
 * names none.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/animation/animator.h"
#include "platform/core/run.h"
#include "platform/render/renderer.h"

namespace qv {

QV_DEFINE_TYPE(SkinnedMeshRenderer, "SkinnedMeshRenderer", Component)

void SkinnedMeshRenderer::reflect(TypeBuilder<SkinnedMeshRenderer>& type) {
  type.field("model", &SkinnedMeshRenderer::model)
      .field("clip", &SkinnedMeshRenderer::clip)
      .field("loop", &SkinnedMeshRenderer::loop)
      .field("crossfade", &SkinnedMeshRenderer::crossfade)
      .unit("s")
      .atLeast(0)
      .field("speed", &SkinnedMeshRenderer::speed)
      .atLeast(0)
      .field("animator", &SkinnedMeshRenderer::animator);
  // After the Animator has taken this frame's transition.
  type.executionOrder(10001);
}

// Copies the authored fields only. Binding, player, skin and live slot start fresh, and the copy
// binds itself when enabled or updated.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Component(other),
      model(other.model),
      clip(other.clip),
      loop(other.loop),
      crossfade(other.crossfade),
      speed(other.speed),
      animator(other.animator) {}

void SkinnedMeshRenderer::onEnable() {
  // Bound now, before the animator's first update reads its clip states' lengths.
  bind();
  if (auto* r = run().system<Renderer>())
    r->add(*this);
}

void SkinnedMeshRenderer::onDisable() {
  if (auto* r = run().system<Renderer>())
    r->remove(*this);
}

// Gives -1 for an empty name, an unbound model or a clip the model lacks.
int SkinnedMeshRenderer::clipFor(const std::string& name) {
  return name.empty() || !bound_ ? -1 : bound_->clipIndex(name);
}

void SkinnedMeshRenderer::bind() {
  const ModelData* data = model ? model->data() : nullptr;
  // Set before any clip lookup, since clipFor searches the bound data. With no model, the cleared
  // table and null pointers make update stop early.
  bound_ = data;
  boundController_ = nullptr;
  stateClips_.clear();
  if (!data)
    return;
  player_.bind(data->skeleton, data->clips);
  skin_.assign(data->skeleton.size(), Affine{});
  resolvedClip_ = clip;
  fieldClip_ = clipFor(clip);
  // The animator found is stored in the field, so later binds reuse it instead of searching again.
  if (!animator)
    animator = Ref<Animator>(nearestAnimator());
  if (Animator* a = animator.get(); a && a->controller) {
    AnimatorController& c = *a->controller;
    if (Run* r = runIfAttached())
      c.ensureLoaded(*r);
    boundController_ = &c;
    for (std::size_t s = 0; s < c.states().size(); ++s) {
      int index = clipFor(c.states()[s].clip);
      stateClips_.push_back(index);
      // The clip's real playing time: 2 s at speed 1 and state speed 2 is reported as 1 s. The
      // floor avoids dividing by zero, so at speed 0 the same clip counts as 2000 s.
      if (index >= 0)
        a->setClipLength(c, int(s),
                         data->clips[std::size_t(index)].duration /
                             std::max(speed * c.states()[s].speed, 1e-3f));
    }
  }
  player_.play(fieldClip_, loop, 0);
  // The rest box serves for culling until an update computes the posed one.
  low_ = data->restLow;
  high_ = data->restHigh;
}

void SkinnedMeshRenderer::play(const std::string& clipName, bool loopClip, float fade) {
  if (!bound_)
    bind();
  if (!bound_)
    return;
  int index = clipFor(clipName);
  // An empty name is a valid request for no clip, so only a name that fails the lookup is logged.
  if (index < 0 && !clipName.empty())
    run().log().errorOnce("skinned:" + gameObject().path() + ":" + clipName,
                          gameObject().path() + ": SkinnedMeshRenderer: model " + model->name +
                              " has no clip '" + clipName + "'");
  clip = clipName;
  loop = loopClip;
  // Recorded together with the index, so follow does not take this for an outside change to
  // `clip`.
  resolvedClip_ = clip;
  fieldClip_ = index;
  player_.play(index, loopClip, fade);
}

// The clip the Animator's state names wins; otherwise the field's.
void SkinnedMeshRenderer::follow() {
  // Notices a script writing to `clip` directly, and looks the name up only when it differs.
  if (clip != resolvedClip_) {
    resolvedClip_ = clip;
    fieldClip_ = clipFor(clip);
  }
  Animator* a = animator.get();
  // The table is indexed by state, so a swapped controller or a changed state count needs a new
  // one.
  if (a && (a->controller.get() != boundController_ ||
            (boundController_ && stateClips_.size() != boundController_->states().size()))) {
    bind();
    a = animator.get();
  }
  int state = a ? a->currentStateIndex() : -1;
  // The index counts only if the animator runs the same controller the table was built from. A
  // state without a usable clip holds -1 and falls through to the field's clip.
  if (state >= 0 && boundController_ && a->boundController() == boundController_ &&
      std::size_t(state) < stateClips_.size() && stateClips_[std::size_t(state)] >= 0) {
    const AnimatorState& s = boundController_->states()[std::size_t(state)];
    // A negative state fade means the renderer's own crossfade; 0 is passed on as 0.
    player_.play(stateClips_[std::size_t(state)], s.clipLoop, s.fade >= 0 ? s.fade : crossfade);
    stateSpeed_ = s.speed;
    return;
  }
  player_.play(fieldClip_, loop, crossfade);
  // Reset, or the last state's rate would carry over to the field's clip.
  stateSpeed_ = 1;
}

void SkinnedMeshRenderer::update() {
  const ModelData* data = model ? model->data() : nullptr;
  if (data != bound_)
    bind();
  if (!bound_)
    return;
  follow();
  // With a 0.02 s frame, speed 1.5 and state speed 2, the clip moves 0.06 s.
  player_.advance(run().time().deltaTime * speed * stateSpeed_);
  player_.evaluate(skin_);
  player_.bounds(low_, high_, bound_->restLow, bound_->restHigh);
}

// A look is often a child of the object whose animator its behaviour drives.
Animator* SkinnedMeshRenderer::nearestAnimator() const {
  // Starts at this object, so its own animator comes before a parent's.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (Animator* a = t->gameObject().getComponent<Animator>())
      return a;
  }
  return nullptr;
}

std::vector<std::string> SkinnedMeshRenderer::missingClips() const {
  std::vector<std::string> out;
  // Reads the model directly rather than the bound data, so it also works on a renderer that was
  // never enabled.
  const ModelData* data = model ? model->data() : nullptr;
  if (!data)
    return out;
  if (!clip.empty() && data->clipIndex(clip) < 0)
    out.push_back("clip '" + clip + "' is not in " + model->file);
  const Animator* a = animator ? animator.get() : nearestAnimator();
  const AnimatorController* c = a && a->controller ? a->controller.get() : nullptr;
  if (!c)
    return out;
  for (const AnimatorState& s : c->states()) {
    if (!s.clip.empty() && data->clipIndex(s.clip) < 0)
      out.push_back("controller '" + c->name + "', state '" + s.name + "' plays clip '" + s.clip +
                    "', which " + model->file + " lacks");
  }
  return out;
}

}  // namespace qv

namespace qv {

// Walks the subtree depth first, inactive objects included, and adds one error per missing clip.
void checkSkinnedClips(const GameObject& root, const std::string& file, ContentErrors& errors) {
  for (const auto& c : root.components()) {
    if (const auto* r = dynamic_cast<const SkinnedMeshRenderer*>(c.get())) {
      for (std::string& m : r->missingClips())
        errors.push_back({file, root.path(), "SkinnedMeshRenderer.model", 0, std::move(m)});
    }
  }
  const Transform& t = root.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    checkSkinnedClips(t.child(i)->gameObject(), file, errors);
}

}  // namespace qv
