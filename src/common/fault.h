#pragma once
// One way to report a content fault: once per component and fault, every
// message naming the object path, the component type and the field.
//
// Message: "<path>: <type>.<field>: <message>", or for an unset reference
// "<path>: <type>.<field> is not set or is gone; skipped". The message is
// also the once-only key, so the same fault on another object is its own.

#include <array>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/run.h"

namespace common {

// The faults a component has reported, by the address of their field name,
// so a fault met every frame costs a few compares and no message.
class FaultMemo {
 public:
  bool first(const char* field);

 private:
  std::array<const char*, 8> seen_{};
};

void reportFault(const qv::Component& c, std::string_view field, std::string_view message);
// As above, but a fault already in `memo` is skipped before any text is built.
void reportFault(const qv::Component& c, FaultMemo& memo, const char* field,
                 std::string_view message);

// A configured reference that is unset or whose target is gone.
void reportMissing(const qv::Component& c, std::string_view field);
void reportMissing(const qv::Component& c, FaultMemo& memo, const char* field);

// Activates or deactivates a configured object; false (reported) when unset.
bool setActive(const qv::Component& c, const qv::Ref<qv::GameObject>& object,
               std::string_view field, bool active);

// The run's system S, or null with a report naming `what` (for example
// "scene manager") when the app did not install it.
template <class S>
S* requireSystem(const qv::Component& c, std::string_view what) {
  S* s = c.run().system<S>();
  if (!s)
    reportFault(c, what, "needs the " + std::string(what) + ", which this run lacks");
  return s;
}

}  // namespace common
