/*
 * Runs registered checks over a tree of objects, parent before children; each component's type
 * chain is climbed from the exact type to its bases, and a fault names the exact type even when a
 * base's check reports it.
 */
#include "platform/scene/lint_checks.h"

#include "platform/core/game_object.h"

namespace qv {

void LintChecks::checkTree(const GameObject& root, const std::string& file,
                           ContentErrors& errors) const {
  for (const auto& c : root.components()) {
    // A check registered for a base type sees the derived ones too.
    for (const TypeInfo* t = &c->type(); t; t = t->base) {
      auto it = checks_.find(t);
      if (it == checks_.end())
        continue;
      LintReporter reporter(file, root.path(), c->type().name, errors);
      for (const Check& check : it->second)
        check(*c, reporter);
    }
  }
  const Transform& t = root.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    checkTree(t.child(i)->gameObject(), file, errors);
}

}  // namespace qv
