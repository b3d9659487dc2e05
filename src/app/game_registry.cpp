#include "app/game_registry.h"

// One include and one line per module below: that is all a module needs to
// be known to scenes, buttons, the runner and the linter.

namespace qv {

const Registry& gameRegistry() {
  static const Registry registry = [] {
    Registry r;
    // registerPhysicsTypes(r);
    return r;
  }();
  return registry;
}

void addGameLintChecks(LintChecks& checks) {
  // addItemsLintChecks(checks);
}

}  // namespace qv
