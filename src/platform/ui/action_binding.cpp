/*
 * Turns bindings stored as names into calls on components, and checks them ahead of time. Both
 * paths go through resolveAction: invokeAction calls what it finds or logs the reason once, while
 * checkBindings turns the reason into a fault that names the list entry. checkUiBindings applies
 * that check to an object and then its children, and validateBindings starts it from each root of
 * the active scene.
 */
#include "platform/ui/action_binding.h"

#include <algorithm>

#include "platform/core/run.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace qv {

const ActionInfo* resolveAction(const Registry& registry, const GameObject* target,
                                std::string_view typeName, std::string_view actionName,
                                Component*& component, std::string& error) {
  // Cleared first, so the caller holds no stale component after a failure.
  component = nullptr;
  if (!target) {
    error = "no target object";
    return nullptr;
  }
  // The action is looked up on the named type, before the target's components are searched; a
  // misspelled name is thus reported as such even if the object lacks the component.
  const TypeInfo* type = registry.find(typeName);
  if (!type || type->isAsset) {
    error = "\"" + std::string(typeName) + "\" is not a component type";
    return nullptr;
  }
  const ActionInfo* action = type->action(actionName);
  if (!action) {
    error = std::string(typeName) + " has no action \"" + std::string(actionName) + "\"";
    return nullptr;
  }
  // The first match in component order wins, so with two components of one type on the target only
  // the earlier is called. Destroyed ones are passed over.
  for (const auto& c : target->components()) {
    if (!c->isDestroyed() && c->type().isA(*type)) {
      component = c.get();
      return action;
    }
  }
  error = target->path() + " has no " + std::string(typeName);
  return nullptr;
}

bool invokeAction(Run& run, const GameObject* target, std::string_view typeName,
                  std::string_view actionName, std::string_view where) {
  Component* component = nullptr;
  std::string error;
  const ActionInfo* action =
      resolveAction(run.registry(), target, typeName, actionName, component, error);
  if (!action) {
    // The key leaves out the reason and the target: a binding clicked repeatedly logs once, and so
    // do two entries of one caller that name the same type and action.
    std::string key =
        std::string(where) + ":" + std::string(typeName) + "." + std::string(actionName);
    run.log().errorOnce(key, std::string(where) + ": cannot call " + std::string(typeName) + "." +
                                 std::string(actionName) + ": " + error);
    return false;
  }
  action->invoke(*component);
  return true;
}

// An entry that doesn't resolve is skipped and the later ones still run. Entries beyond the
// shortest list are ignored.
void invokeBindings(Run& run, const std::vector<Ref<GameObject>>& targets,
                    const std::vector<std::string>& types, const std::vector<std::string>& actions,
                    std::string_view where) {
  // Re-read the sizes: an action may change what the component holds.
  for (std::size_t i = 0; i < std::min({targets.size(), types.size(), actions.size()}); ++i)
    invokeAction(run, targets[i].get(), types[i], actions[i], where);
}

void checkBindings(const Registry& registry, const std::vector<Ref<GameObject>>& targets,
                   const std::vector<std::string>& types, const std::vector<std::string>& actions,
                   const std::string& path, const std::string& lists,
                   std::vector<BindingFault>& faults) {
  // Unequal lengths give one fault, and the entries present in all three lists are still checked:
  // with lengths 3, 3 and 2, entries 0 and 1 are.
  if (targets.size() != types.size() || types.size() != actions.size()) {
    faults.push_back(
        {path, lists + "Actions", "the target, component and action lists differ in length"});
  }
  std::size_t n = std::min({targets.size(), types.size(), actions.size()});
  for (std::size_t i = 0; i < n; ++i) {
    Component* component = nullptr;
    std::string error;
    if (resolveAction(registry, targets[i].get(), types[i], actions[i], component, error))
      continue;
    // The entry an author has to change.
    const TypeInfo* type = registry.find(types[i]);
    // Repeats the tests of resolveAction in the same order to find which one failed. The last case
    // is a known type and action whose component the target lacks, so the target is blamed. For
    // lists "Button.onClick" and an unknown type in entry 1, the field reads
    // "Button.onClickComponents[1]".
    const char* list = !targets[i]                 ? "Targets"
                       : !type || type->isAsset    ? "Components"
                       : !type->action(actions[i]) ? "Actions"
                                                   : "Targets";
    faults.push_back({path, lists + list + "[" + std::to_string(i) + "]", std::move(error)});
  }
}

void checkUiBindings(const Registry& registry, const GameObject& root,
                     std::vector<BindingFault>& faults) {
  for (const auto& c : root.components()) {
    if (auto* b = dynamic_cast<const Button*>(c.get())) {
      checkBindings(registry, b->onClickTargets, b->onClickComponents, b->onClickActions,
                    root.path(), "Button.onClick", faults);
    } else if (auto* s = dynamic_cast<const Slider*>(c.get())) {
      checkBindings(registry, s->onValueChangedTargets, s->onValueChangedComponents,
                    s->onValueChangedActions, root.path(), "Slider.onValueChanged", faults);
    }
  }
  // Children follow their parent, so faults come out in depth-first hierarchy order.
  const Transform& t = root.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    checkUiBindings(registry, t.child(i)->gameObject(), faults);
}

std::vector<std::string> validateBindings(Run& run) {
  std::vector<BindingFault> faults;
  for (const auto& root : run.activeScene().roots())
    checkUiBindings(run.registry(), *root, faults);
  std::vector<std::string> errors;
  for (const BindingFault& f : faults) {
    // The same text is returned and logged; an empty result means no fault was found.
    errors.push_back(f.text());
    run.log().error(errors.back());
  }
  return errors;
}

}  // namespace qv
