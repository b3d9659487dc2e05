/*
 * Reads and writes preferences through typed keys and hands out the save store. Plain reads ask
 * the run for its preferences store and use the key's default without one, while writes go through
 * requireSystem and do nothing when it yields null. The bounded overloads wrap the plain ones,
 * correcting the value in both directions, and a read that had to be corrected is logged through
 * reportClamped.
 */
#include "common/stores.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/fault.h"
#include "platform/storage/preferences.h"
#include "platform/storage/save_store.h"

namespace common {

namespace {

// For writes only. Reads query the run directly, so a run without the store stays quiet until
// something is written.
qv::Preferences* preferencesToWrite(const qv::Component& c) {
  return requireSystem<qv::Preferences>(c, "preferences store");
}

}  // namespace

std::int32_t preference(const qv::Run& run, prefs::Key<int> key) {
  const qv::Preferences* p = run.system<qv::Preferences>();
  return p ? p->getInt(key.name, key.fallback) : key.fallback;
}

float preference(const qv::Run& run, prefs::Key<float> key) {
  const qv::Preferences* p = run.system<qv::Preferences>();
  return p ? p->getFloat(key.name, key.fallback) : key.fallback;
}

std::string preference(const qv::Run& run, prefs::Key<std::string_view> key) {
  const qv::Preferences* p = run.system<qv::Preferences>();
  // The fallback is only a view, so it is copied into a string the caller owns.
  return p ? p->getString(key.name, key.fallback) : std::string(key.fallback);
}

void setPreference(const qv::Component& c, prefs::Key<int> key, std::int32_t value) {
  if (qv::Preferences* p = preferencesToWrite(c))
    p->setInt(key.name, value);
}

void setPreference(const qv::Component& c, prefs::Key<float> key, float value) {
  if (qv::Preferences* p = preferencesToWrite(c))
    p->setFloat(key.name, value);
}

void setPreference(const qv::Component& c, prefs::Key<std::string_view> key,
                   std::string_view value) {
  if (qv::Preferences* p = preferencesToWrite(c))
    p->setString(key.name, value);
}

namespace {

template <class T>
void reportClamped(qv::Run& run, std::string_view name, T stored, T used, std::string_view valid) {
  // The once-key holds the name but not the value, so a second bad value under the same name adds
  // no new report.
  run.log().errorOnce("preference:" + std::string(name), "the preference \"" + std::string(name) +
                                                             "\" holds " + std::to_string(stored) +
                                                             ", not " + std::string(valid) + "; " +
                                                             std::to_string(used) + " is used");
}

template <class T>
void reportClamped(qv::Run& run, const prefs::Bounded<T>& key, T stored, T used) {
  reportClamped(run, key.name, stored, used,
                "within [" + std::to_string(key.min) + ", " + std::to_string(key.max) + "]");
}

}  // namespace

std::int32_t preference(qv::Run& run, prefs::Bounded<int> key) {
  // The plain Key selects the unbounded overload; passing the bounded key on would call this
  // function again.
  std::int32_t stored = preference(run, prefs::Key<int>{key.name, key.fallback});
  std::int32_t used = std::clamp(stored, key.min, key.max);
  if (used != stored)
    reportClamped(run, key, stored, used);
  return used;
}

float preference(qv::Run& run, prefs::Bounded<float> key) {
  float stored = preference(run, prefs::Key<float>{key.name, key.fallback});
  // NaN has to be caught before std::clamp, whose comparisons are both false for it and would hand
  // it back unchanged.
  float used = std::isnan(stored) ? key.fallback : std::clamp(stored, key.min, key.max);
  // NaN equals nothing, so a stored NaN is reported as well.
  if (!(used == stored))
    reportClamped(run, key, stored, used);
  return used;
}

void setPreference(const qv::Component& c, prefs::Bounded<int> key, std::int32_t value) {
  setPreference(c, prefs::Key<int>{key.name, key.fallback}, std::clamp(value, key.min, key.max));
}

void setPreference(const qv::Component& c, prefs::Bounded<float> key, float value) {
  // The same NaN trap as on reading: without this the clamp would let NaN through to the store.
  if (std::isnan(value))
    value = key.fallback;
  setPreference(c, prefs::Key<float>{key.name, key.fallback}, std::clamp(value, key.min, key.max));
}

int frameCap(qv::Run& run) {
  int stored = preference(run, prefs::kFrameCap);
  int nearest = prefs::kFrameCaps[0];
  for (int cap : prefs::kFrameCaps) {
    // The strict comparison keeps the earlier entry on a tie. With the caps named in the message
    // below, a stored 70 becomes 60 (10 away against 20 for 90), while 75 is 15 from both and
    // takes whichever is listed first.
    if (std::abs(cap - stored) < std::abs(nearest - stored))
      nearest = cap;
  }
  if (nearest != stored)
    reportClamped(run, prefs::kFrameCap.name, stored, nearest, "0, 25, 60, 90 or 120");
  return nearest;
}

qv::SaveStore* saveStore(const qv::Component& c) {
  return requireSystem<qv::SaveStore>(c, "save store");
}

}  // namespace common
