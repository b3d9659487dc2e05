/*
 * Walks a tree of game objects and reports configured values that break a rule. An object's
 * components come before its children; each has its number fields compared with their registered
 * ranges, then runs the checks registered for its own type and its bases. Findings are appended to
 * one shared ContentErrors, so a fault does not end the walk.
 */
#include "platform/scene/lint_checks.h"

#include "platform/core/game_object.h"

namespace qv {

namespace {

// Whatever is not Int is read as a float, so callers let only Int and Float through.
double numberAt(FieldKind kind, const void* address) {
  return kind == FieldKind::Int ? double(*static_cast<const int*>(address))
                                : double(*static_cast<const float*>(address));
}

}  // namespace

void checkFieldRanges(const Component& c, LintReporter& report) {
  Object& self = const_cast<Component&>(c);
  for (const TypeInfo* t = &c.type(); t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      FieldKind kind = f.valueKind();
      if (!f.hasRange || (kind != FieldKind::Int && kind != FieldKind::Float))
        continue;
      void* address = f.address(self);
      if (f.kind != FieldKind::List) {
        if (!f.range.admits(numberAt(kind, address)))
          report.error(f.name, f.range.rule());
        continue;
      }
      // Elements are judged one by one: a bad third element of `sizes` is reported as `sizes[2]`,
      // and an empty list passes.
      for (std::size_t i = 0, n = f.list.size(address); i < n; ++i) {
        if (!f.range.admits(numberAt(kind, f.list.at(address, i))))
          report.error(f.name + "[" + std::to_string(i) + "]", f.range.rule());
      }
    }
  }
}

void LintChecks::checkTree(const GameObject& root, const std::string& file,
                           ContentErrors& errors) const {
  for (const auto& c : root.components()) {
    LintReporter ranges(file, root.path(), c->type().name, errors);
    checkFieldRanges(*c, ranges);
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
