#pragma once
// Per-type content checks for the linter: invariants of a component's
// configured fields that the types alone cannot say (a list that must be as
// long as another, a range that must not be empty). Game modules add theirs.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/content_error.h"

namespace qv {

// Hands a check the place of the component it looks at.
class LintReporter {
 public:
  LintReporter(std::string file, std::string path, std::string type, ContentErrors& errors)
      : file_(std::move(file)), path_(std::move(path)), type_(std::move(type)), errors_(errors) {}
  void error(std::string_view field, std::string message) {
    errors_.push_back({file_, path_, type_ + "." + std::string(field), 0, std::move(message)});
  }

 private:
  std::string file_, path_, type_;
  ContentErrors& errors_;
};

// The ranges the registry gives the number fields of `c`.
void checkFieldRanges(const Component& c, LintReporter& report);

// Every component is held to its registered ranges; these add the rest.
class LintChecks {
 public:
  using Check = std::function<void(const Component&, LintReporter&)>;

  // A check of the component type T (and the types derived from it).
  template <class T>
  void add(std::function<void(const T&, LintReporter&)> check) {
    checks_[&T::staticType()].push_back(
        [check = std::move(check)](const Component& c, LintReporter& report) {
          check(static_cast<const T&>(c), report);
        });
  }

  // Runs the checks of every component in the tree under `root`.
  void checkTree(const GameObject& root, const std::string& file, ContentErrors& errors) const;
  bool empty() const { return checks_.empty(); }

 private:
  std::unordered_map<const TypeInfo*, std::vector<Check>> checks_;
};

}  // namespace qv
