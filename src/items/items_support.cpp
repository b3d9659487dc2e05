/*
 * Gives the item components one way to reach shared services while tolerating missing content.
 * Helpers that need a reference, clip or system test it first; when it is absent they report
 * through reportOnce and then do nothing or return a fallback, so callers can go on. Marker
 * placement is the exception, telling its caller by the return value alone.
 */
#include "items/items_support.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/preferences.h"
#include "player/touch_look.h"

namespace items {

void reportOnce(const qv::Component& c, std::string_view fault, std::string_view message) {
  const std::string path = c.gameObject().path();
  // Path, type and fault form the key, but the message does not: a second message under the same
  // fault is not logged, and objects sharing a path and type share one report.
  std::string key = "items|" + path + "|" + c.type().name + "|" + std::string(fault);
  c.run().log().errorOnce(key, path + ": " + c.type().name + ": " + std::string(message));
}

bool setActive(const qv::Component& c, const qv::Ref<qv::GameObject>& object,
               std::string_view field, bool active) {
  if (!object) {
    reportOnce(c, field, std::string(field) + " is not set");
    return false;
  }
  object->setActive(active);
  return true;
}

void setTouchLook(const qv::Component& c, bool on) {
  // Looked up by path on every call, so no reference to the camera is kept between calls.
  qv::GameObject* camera = c.run().find("角色/空/摄像机");
  滑动* look = camera ? camera->getComponent<滑动>() : nullptr;
  if (!look) {
    reportOnce(c, "touch look", "no 滑动 on 角色/空/摄像机 to switch the touch look");
    return;
  }
  look->是否滑动 = on;
}

void playClip(const qv::Component& c, const qv::Ref<qv::AudioSource>& source, qv::AudioClip* clip,
              std::string_view what) {
  if (!source) {
    reportOnce(c, "audio source", "no audio source to play " + std::string(what));
    return;
  }
  // The clip is set before play because play uses the source's current clip.
  source->setClip(clip);
  source->play();
}

qv::AudioClip* clipAt(const qv::Component& c, const std::vector<qv::Ref<qv::AudioClip>>& clips,
                      std::size_t i, std::string_view field) {
  if (i >= clips.size() || !clips[i]) {
    // The index is part of the fault, so missing elements 0 and 2 are reported separately.
    reportOnce(c, std::string(field) + std::to_string(i),
               std::string(field) + " has no clip at element " + std::to_string(i));
    return nullptr;
  }
  return clips[i].get();
}

namespace {

qv::SceneManager* scenes(const qv::Component& c) {
  qv::SceneManager* s = c.run().system<qv::SceneManager>();
  if (!s)
    reportOnce(c, "scene manager", "needs the scene manager, which this run lacks");
  return s;
}

qv::Preferences* preferences(const qv::Component& c) {
  qv::Preferences* p = c.run().system<qv::Preferences>();
  if (!p)
    reportOnce(c, "preferences", "needs the preferences store, which this run lacks");
  return p;
}

}  // namespace

void loadScene(const qv::Component& c, int buildIndex) {
  if (qv::SceneManager* s = scenes(c))
    s->loadScene(buildIndex);
}

void loadScene(const qv::Component& c, std::string_view name) {
  if (qv::SceneManager* s = scenes(c))
    s->loadScene(name);
}

std::string preferenceString(const qv::Component& c, std::string_view key,
                             std::string_view fallback) {
  // An absent key also yields the fallback, but without a report.
  if (qv::Preferences* p = preferences(c))
    return p->getString(key, fallback);
  return std::string(fallback);
}

void setPreferenceString(const qv::Component& c, std::string_view key, std::string_view value) {
  // Without a store the value is dropped after the report.
  if (qv::Preferences* p = preferences(c))
    p->setString(key, value);
}

bool placeOnScreen(qv::Run& run, qv::Transform& marker, qv::Vec3 world) {
  qv::Camera* camera = qv::mainCamera(run);
  if (!camera)
    return false;
  qv::InputSystem* input = run.system<qv::InputSystem>();
  // Without an input system the projection assumes a 1920 by 1080 screen.
  qv::Vec2 screen = input ? input->screenSize() : qv::Vec2{1920, 1080};
  marker.setPosition(camera->worldToScreenPoint(world, screen));
  return true;
}

}  // namespace items
