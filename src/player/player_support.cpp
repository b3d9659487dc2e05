/*
 * Keeps content faults and death screens from repeating. A fault passes through the component's
 * memo before any text is built, and a death screen that is already active is left alone.
 */
#include "player/player_support.h"

#include <string>

#include "platform/storage/preferences.h"

namespace player {

float preferenceFloat(qv::Run& run, std::string_view key, float fallback) {
  if (qv::Preferences* prefs = run.system<qv::Preferences>())
    return prefs->getFloat(key, fallback);
  return fallback;
}

bool FaultMemo::first(const char* fault) {
  for (const char*& slot : seen_) {
    if (slot == fault)
      return false;
    // Slots fill from the front and are not cleared, so the first null one ends the used part.
    if (!slot) {
      slot = fault;
      return true;
    }
  }
  return true;  // full: the log's own once-only check still holds
}

void reportOnce(const qv::Component& c, FaultMemo& memo, const char* fault,
                std::string_view message) {
  if (!memo.first(fault))
    return;
  const std::string path = c.gameObject().path();
  std::string key = path + "|" + c.type().name + "|" + std::string(fault);
  std::string text = path + ": " + c.type().name + ": " + std::string(message);
  c.run().log().errorOnce(key, text);
}

void openDeathScreen(qv::GameObject& screen, std::string_view by) {
  // Keeps a caller that asks on successive frames from emitting a second `death` event while the
  // screen stays open.
  if (screen.activeSelf())
    return;
  screen.setActive(true);
  if (qv::Run* run = screen.run())
    run->trace().emit("death", {{"by", by}, {"object", screen.path()}});
}

}  // namespace player
