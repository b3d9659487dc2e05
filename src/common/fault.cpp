/*
 * Builds the fault messages and logs them through the run, with an optional per-component memo
 * that stops a repeated fault before its text is built.
 */
#include "common/fault.h"

#include <string>

namespace common {

namespace {

std::string where(const qv::Component& c, std::string_view field) {
  return c.gameObject().path() + ": " + c.type().name + "." + std::string(field);
}

}  // namespace

// Compares addresses, not text, so callers should pass the same literal or constant each time. A
// null field would equal an empty slot and read as already reported.
bool FaultMemo::first(const char* field) {
  for (const char*& slot : seen_) {
    if (slot == field)
      return false;
    // Slots fill from the front and are not cleared, so the first null one ends the used part.
    if (!slot) {
      slot = field;
      return true;
    }
  }
  return true;  // full: the log's own once-only check still holds
}

void reportFault(const qv::Component& c, std::string_view field, std::string_view message) {
  const std::string text = where(c, field) + ": " + std::string(message);
  c.run().log().errorOnce(text, text);
}

void reportFault(const qv::Component& c, FaultMemo& memo, const char* field,
                 std::string_view message) {
  if (memo.first(field))
    reportFault(c, field, message);
}

void reportMissing(const qv::Component& c, std::string_view field) {
  const std::string text = where(c, field) + " is not set or is gone; skipped";
  c.run().log().errorOnce(text, text);
}

void reportMissing(const qv::Component& c, FaultMemo& memo, const char* field) {
  if (memo.first(field))
    reportMissing(c, field);
}

// True means the object was set, even if it already had that state.
bool setActive(const qv::Component& c, const qv::Ref<qv::GameObject>& object,
               std::string_view field, bool active) {
  if (!object) {
    reportMissing(c, field);
    return false;
  }
  object->setActive(active);
  return true;
}

}  // namespace common
