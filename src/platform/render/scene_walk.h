#pragma once

#include <vector>

#include "platform/core/run.h"

namespace qv {

// Every component of type T in the active scene, inactive objects included,
// in scene order. For scene activation only: it costs the scene's size.
template <class T>
void collectInScene(Run& run, std::vector<Ref<T>>& out) {
  out.clear();
  std::vector<const GameObject*> stack;
  const auto& roots = run.activeScene().roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    for (const auto& c : o->components()) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !t->isDestroyed())
        out.push_back(Ref<T>(t));
    }
    for (std::size_t i = o->transform().childCount(); i-- > 0;)
      stack.push_back(&o->transform().child(i)->gameObject());
  }
}

}  // namespace qv
