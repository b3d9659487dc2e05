/*
 * Keeps a list of enabled stingers in the run's state, so that playStinger can reach them by cue
 * without searching the scene. Each one checks its own cooldown.
 */
#include "platform/audio/stinger.h"

#include <algorithm>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/run.h"

namespace qv {

QV_DEFINE_TYPE(Stinger, "Stinger", Component)

void Stinger::reflect(TypeBuilder<Stinger>& type) {
  type.field("cue", &Stinger::cue).field("cooldown", &Stinger::cooldown);
}

namespace {
// The stingers that are on, for the run.
struct LiveStingers {
  std::vector<Ref<Stinger>> all;
};
}  // namespace

void Stinger::onEnable() {
  auto& live = run().state<LiveStingers>().all;
  live.push_back(Ref<Stinger>(this));
}

void Stinger::onDisable() {
  auto& live = run().state<LiveStingers>().all;
  // Also sweeps out references whose stinger is already gone.
  std::erase_if(live, [this](const Ref<Stinger>& s) { return !s.get() || s.get() == this; });
}

bool Stinger::fire() {
  double now = run().time().realtimeSinceStartup;
  // fired_ lets the first call through: at 5 seconds with a cooldown of 20, lastFired_ at 0 would
  // otherwise refuse it.
  if (fired_ && now - lastFired_ < double(cooldown))
    return false;
  AudioSource* source = gameObject().getComponent<AudioSource>();
  if (!source || !source->clip()) {
    run().log().errorOnce("stinger:" + gameObject().path(),
                          "stinger on '" + gameObject().path() + "': no AudioSource with a clip");
    return false;
  }
  source->play();
  fired_ = true;
  lastFired_ = now;
  return true;
}

bool playStinger(Run& run, std::string_view cue) {
  bool played = false;
  for (const Ref<Stinger>& s : run.state<LiveStingers>().all) {
    // fire comes before the `||`, so one success does not keep later stingers with the same cue
    // from playing.
    if (Stinger* stinger = s.get(); stinger && stinger->cue == cue)
      played = stinger->fire() || played;
  }
  return played;
}

}  // namespace qv
