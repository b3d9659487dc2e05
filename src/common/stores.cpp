#include "common/stores.h"

#include "common/fault.h"
#include "platform/storage/preferences.h"
#include "platform/storage/save_store.h"

namespace common {

namespace {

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

qv::SaveStore* saveStore(const qv::Component& c) {
  return requireSystem<qv::SaveStore>(c, "save store");
}

}  // namespace common
