#pragma once
// The game's two stores seen from a component: preferences read with the
// key's own default, and the save store.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/keys.h"
#include "platform/core/component.h"

namespace qv {
class Preferences;
class SaveStore;
}  // namespace qv

namespace common {

// Reads fall back to the key's default without a preferences store (a run
// that installs none, such as a test); writes are reported and dropped.
std::int32_t preference(const qv::Run& run, prefs::Key<int> key);
float preference(const qv::Run& run, prefs::Key<float> key);
std::string preference(const qv::Run& run, prefs::Key<std::string_view> key);
void setPreference(const qv::Component& c, prefs::Key<int> key, std::int32_t value);
void setPreference(const qv::Component& c, prefs::Key<float> key, float value);
void setPreference(const qv::Component& c, prefs::Key<std::string_view> key,
                   std::string_view value);

// A bounded setting: a stored value out of range reads as the nearest valid
// one, a value that is no number (NaN) as the default; either is reported
// once per key. Writes are kept in range too.
std::int32_t preference(qv::Run& run, prefs::Bounded<int> key);
float preference(qv::Run& run, prefs::Bounded<float> key);
void setPreference(const qv::Component& c, prefs::Bounded<int> key, std::int32_t value);
void setPreference(const qv::Component& c, prefs::Bounded<float> key, float value);
// The stored frame-rate cap, one of prefs::kFrameCaps (the nearest).
int frameCap(qv::Run& run);

// The run's save store, or null (reported) when the app did not install one.
qv::SaveStore* saveStore(const qv::Component& c);

}  // namespace common
