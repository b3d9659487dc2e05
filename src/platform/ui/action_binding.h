#pragma once
// Button and slider actions bound by name. A bound list is three parallel
// reflected lists on the component: target objects (scene paths), component
// type names and action names; entry i is {"target", "component", "action"}.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"

namespace qv {

class Component;
class GameObject;
class Registry;
class Run;
struct ActionInfo;

// The component of type `typeName` (or derived from it) on `target` and its
// action, or null with `error` saying what is missing.
const ActionInfo* resolveAction(const Registry& registry, const GameObject* target,
                                std::string_view typeName, std::string_view actionName,
                                Component*& component, std::string& error);

// Calls the action; a binding that does not resolve is logged once with
// `where` (the caller's path) and skipped.
bool invokeAction(Run& run, const GameObject* target, std::string_view typeName,
                  std::string_view actionName, std::string_view where);

void invokeBindings(Run& run, const std::vector<Ref<GameObject>>& targets,
                    const std::vector<std::string>& types, const std::vector<std::string>& actions,
                    std::string_view where);

// A binding that cannot be called: the object, the list entry at fault
// ("Button.onClickActions[2]") and why.
struct BindingFault {
  std::string path;
  std::string field;
  std::string message;
  // "画布/按钮: Button.onClickActions[2]: Journal has no action \"捡起3\""
  std::string text() const { return path + ": " + field + ": " + message; }
};

// Appends one fault per binding that cannot be called. `lists` is the
// lists' common prefix ("Button.onClick"), `path` the object's.
void checkBindings(const Registry& registry, const std::vector<Ref<GameObject>>& targets,
                   const std::vector<std::string>& types, const std::vector<std::string>& actions,
                   const std::string& path, const std::string& lists,
                   std::vector<BindingFault>& faults);

// Every Button's and Slider's bindings in the subtree of `root`, inactive
// objects included. For the scene loader and the content linter.
void checkUiBindings(const Registry& registry, const GameObject& root,
                     std::vector<BindingFault>& faults);

// The same over the run's active scene; each fault is logged as an error.
std::vector<std::string> validateBindings(Run& run);

}  // namespace qv
