#pragma once
// What the item components share: content faults reported once with the
// object path, the player's touch-look switch, sounds, scene requests and
// marker placement.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/run.h"

namespace qv {
class AudioClip;
class AudioSource;
}  // namespace qv

namespace items {

// Squared distance under which two vectors count as equal throughout the
// game's content.
inline constexpr float kSameSquared = 9.9999994e-11f;

// Once per component and fault, naming the object path and the type.
void reportOnce(const qv::Component& c, std::string_view fault, std::string_view message);

// Activates or deactivates a configured object; false (reported) when it is unset.
bool setActive(const qv::Component& c, const qv::Ref<qv::GameObject>& object,
               std::string_view field, bool active);

// `是否滑动` of the touch look on the player's camera "角色/空/摄像机".
void setTouchLook(const qv::Component& c, bool on);

// The clip becomes the source's clip and plays from the start.
void playClip(const qv::Component& c, const qv::Ref<qv::AudioSource>& source, qv::AudioClip* clip,
              std::string_view what);

// Element `i` of a configured list of clips, or null (reported) when the
// list is too short or the element unset.
qv::AudioClip* clipAt(const qv::Component& c, const std::vector<qv::Ref<qv::AudioClip>>& clips,
                      std::size_t i, std::string_view field);

// Scene changes at the end of the frame; asking again later is harmless.
void loadScene(const qv::Component& c, int buildIndex);
void loadScene(const qv::Component& c, std::string_view name);

// The preference string, or `fallback` (reported) without a preferences store.
std::string preferenceString(const qv::Component& c, std::string_view key,
                             std::string_view fallback);
void setPreferenceString(const qv::Component& c, std::string_view key, std::string_view value);

// Puts a screen-space marker over a world point: the main camera's
// world-to-screen point (pixels, z the depth). False when there is no main
// camera to project with.
bool placeOnScreen(qv::Run& run, qv::Transform& marker, qv::Vec3 world);

}  // namespace items
