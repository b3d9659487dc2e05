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
#include "platform/scene/content_error.h"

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

class LintChecks {
 public:
  using Check = std::function<void(const Component&, LintReporter&)>;

  void add(std::string typeName, Check check) {
    checks_[std::move(typeName)].push_back(std::move(check));
  }

  // Runs the checks of every component in the tree under `root`.
  void checkTree(const GameObject& root, const std::string& file, ContentErrors& errors) const;
  bool empty() const { return checks_.empty(); }

 private:
  std::unordered_map<std::string, std::vector<Check>> checks_;
};

}  // namespace qv
