/*
 * Exposes the button's flag and binding lists as reflected fields and runs the bindings on a
 * click. The object's path goes along with the call, so a binding that fails is logged under this
 * button.
 */
#include "platform/ui/button.h"

#include "platform/core/run.h"
#include "platform/ui/action_binding.h"

namespace qv {

QV_DEFINE_TYPE(Button, "Button", Component)

void Button::reflect(TypeBuilder<Button>& type) {
  type.field("interactable", &Button::interactable)
      .field("onClickTargets", &Button::onClickTargets)
      .field("onClickComponents", &Button::onClickComponents)
      .field("onClickActions", &Button::onClickActions);
}

void Button::addBinding(GameObject& target, std::string component, std::string action) {
  // All three lists grow together, since entry i of each forms one binding.
  onClickTargets.emplace_back(&target);
  onClickComponents.push_back(std::move(component));
  onClickActions.push_back(std::move(action));
}

void Button::click() {
  if (!interactable || !isActiveAndEnabled())
    return;
  invokeBindings(run(), onClickTargets, onClickComponents, onClickActions, gameObject().path());
}

}  // namespace qv
