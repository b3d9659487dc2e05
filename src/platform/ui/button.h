#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace qv {

// A button: a click (a finger lifted over the element it pressed, or the
// input script's `press`) calls its bound actions in order. In scene files the
// bindings are the parallel lists onClickTargets (scene paths),
// onClickComponents (type names) and onClickActions (action names).
class Button : public Component {
  QV_TYPE(Button)
 public:
  bool interactable = true;
  std::vector<Ref<GameObject>> onClickTargets;
  std::vector<std::string> onClickComponents;
  std::vector<std::string> onClickActions;

  void addBinding(GameObject& target, std::string component, std::string action);
  // Nothing while not interactable or not live.
  void click();
};

}  // namespace qv
