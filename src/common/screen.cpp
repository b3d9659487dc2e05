/*
 * Projects world points to screen markers and keeps a per-run list of opened death screens that
 * makes hostiles hold. openDeathScreen adds to that list, deathScreenShown looks in it for a
 * screen still active, and both holdsForDeath forms ask it on each call. A screen activated any
 * other way is not in the list and holds nothing.
 */
#include "common/screen.h"

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/input/input_system.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/camera.h"

namespace common {

Placement placeOnScreen(qv::Run& run, qv::Transform& marker, qv::Vec3 world) {
  qv::Camera* camera = qv::mainCamera(run);
  if (!camera)
    return Placement::NoCamera;
  qv::InputSystem* input = run.system<qv::InputSystem>();
  qv::Vec2 screen = input ? input->screenSize() : qv::Vec2{1920, 1080};
  qv::Vec3 at = camera->worldToScreenPoint(world, screen);
  marker.setPosition(at);
  // The marker has been moved even when the point is behind, so the caller must act on the result.
  return at.z > 0 ? Placement::Shown : Placement::Behind;
}

namespace {

// The death screens shown in this run; a scene change drops them with their
// objects.
struct ShownDeathScreens {
  std::vector<qv::Ref<qv::GameObject>> screens;
};

void silenceBelow(qv::GameObject& o) {
  for (const auto& c : o.components()) {
    if (auto* source = dynamic_cast<qv::AudioSource*>(c.get()); source && source->isPlaying())
      source->stop();
  }
  const qv::Transform& t = o.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    silenceBelow(t.child(i)->gameObject());
}

}  // namespace

void openDeathScreen(qv::GameObject& screen, std::string_view by) {
  if (screen.activeSelf())
    return;
  qv::Run* run = screen.run();
  screen.setActive(true);
  if (!run)
    return;
  std::vector<qv::Ref<qv::GameObject>>& shown = run->state<ShownDeathScreens>().screens;
  // Drops references whose screens are gone, so the list does not grow with dead entries.
  std::erase_if(shown, [](const qv::Ref<qv::GameObject>& s) { return !s; });
  shown.emplace_back(&screen);
  run->trace().emit("death", {{"by", by}, {"object", screen.path()}});
}

bool deathScreenShown(qv::Run& run) {
  for (const qv::Ref<qv::GameObject>& s : run.state<ShownDeathScreens>().screens) {
    if (s && s->activeInHierarchy())
      return true;
  }
  return false;
}

bool holdsForDeath(qv::Component& self, qv::GameObject* also) {
  if (!deathScreenShown(self.run()))
    return false;
  silenceBelow(self.gameObject());
  if (also)
    silenceBelow(*also);
  return true;
}

bool holdsForDeath(qv::Component& self, qv::NavMeshAgent* agent, bool& stopped) {
  if (holdsForDeath(self)) {
    // An agent already standing is not recorded in `stopped`, so the release below does not
    // restart one that something else had halted.
    if (agent && !agent->isStopped) {
      agent->isStopped = true;
      stopped = true;
    }
    return true;
  }
  if (stopped) {
    stopped = false;
    if (agent)
      agent->isStopped = false;
  }
  return false;
}

}  // namespace common
