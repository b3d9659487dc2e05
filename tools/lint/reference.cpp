/*
 * Turns the type registry into one Markdown text by appending to a single string that is passed
 * down by reference. The entry point walks the registry twice, components first and then assets,
 * and hands each type to a writer that adds its heading, remarks, field table, actions and uses.
 * Small helpers format the table cells. Each block ends with a blank line, and later steps rely on
 * that.
 */
#include "reference.h"

#include "platform/scene/field_values.h"

namespace qv {

namespace {

// For a list, the element kind goes through the same lambda as a plain field, so a list of
// components whose target is Door reads "list of Door (component)". Without a target the kind's
// own name stands in.
std::string typeText(const FieldInfo& f) {
  auto one = [&f](FieldKind kind) -> std::string {
    const TypeInfo* target = f.target();
    if ((kind == FieldKind::Component || kind == FieldKind::Asset) && target)
      return target->name + (kind == FieldKind::Asset ? " (asset)" : " (component)");
    return fieldKindName(kind);
  };
  return f.kind == FieldKind::List ? "list of " + one(f.element) : one(f.kind);
}

// Inside a table cell: a bar would end the cell.
std::string cell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|')
      out += '\\';
    out += c;
  }
  return out;
}

// Every field, the base type's first, as the loader sees them.
void collectFields(const TypeInfo& type, std::vector<const FieldInfo*>& out) {
  if (type.base)
    collectFields(*type.base, out);
  for (const FieldInfo& f : type.fields)
    out.push_back(&f);
}

// Base actions come first, in the same order as the fields.
void collectActions(const TypeInfo& type, std::vector<const ActionInfo*>& out) {
  if (type.base)
    collectActions(*type.base, out);
  for (const ActionInfo& a : type.actions)
    out.push_back(&a);
}

// "≥ 0 s", "> 0 m", "0 … 1", or the unit alone.
std::string limitsText(const FieldInfo& f) {
  std::string text;
  if (f.hasRange) {
    auto number = [](double v) {
      std::string n;
      appendShortest(n, float(v));
      return n;
    };
    // A bounded range prints both ends and ignores `above`; that flag only picks between "> " and
    // "≥ " when there is no upper end.
    const FieldRange& r = f.range;
    text = r.bounded ? number(r.low) + " … " + number(r.high)
                     : (r.above ? "> " : "≥ ") + number(r.low);
  }
  if (!f.unit.empty())
    text += (text.empty() ? "" : " ") + f.unit;
  return text;
}

void writeType(std::string& out, const TypeInfo& type, const TypeUses& uses,
               const ProjectSettings& project) {
  out += "### " + type.name + "\n\n";
  if (!type.sourceFile.empty())
    out += "Defined in `" + type.sourceFile + "`. ";
  const TypeInfo* base = type.base;
  if (base && base->name != "Component" && base->name != "Asset")
    out += "A kind of " + base->name + ". ";
  if (!type.create)
    out += "Not created by name: scenes use one of its kinds. ";
  if (type.executionOrder != 0)
    out += "Execution order " + std::to_string(type.executionOrder) +
           (type.executionOrder < 0 ? " (runs before the others). " : " (runs after the others). ");
  // The heading ends in a newline and each optional remark in a space, so a trailing space means
  // at least one remark was written. It is swapped for the blank line that Markdown needs before
  // the table.
  if (out.back() == ' ') {
    out.pop_back();
    out += "\n\n";
  }

  std::vector<const FieldInfo*> fields;
  collectFields(type, fields);
  if (fields.empty()) {
    out += "No fields.\n\n";
  } else {
    // Defaults are read from a newly created object. A type that can't be created still lists its
    // fields, with the default column blank.
    std::unique_ptr<Object> fresh = type.create ? type.create() : nullptr;
    out += "| field | type | default | unit, range |\n|---|---|---|---|\n";
    for (const FieldInfo* f : fields) {
      std::string value = fresh ? fieldToJson(*fresh, *f, &project).json : "";
      out += "| `" + cell(f->name) + "` | " + cell(typeText(*f)) + " | " +
             (value.empty() ? "" : "`" + cell(value) + "`") + " | " + cell(limitsText(*f)) + " |\n";
    }
    out += "\n";
  }

  std::vector<const ActionInfo*> actions;
  collectActions(type, actions);
  if (!actions.empty()) {
    out += "Actions:";
    for (const ActionInfo* a : actions)
      out += " `" + a->name + "`";
    out += "\n\n";
  }

  // Uses are looked up by type name, so this key must match the registry's spelling.
  auto used = uses.find(type.name);
  if (used == uses.end()) {
    out += "Not used in the shipped content.\n\n";
    return;
  }
  out += "Used in:";
  bool first = true;
  for (const auto& [file, count] : used->second) {
    out += first ? " " : ", ";
    first = false;
    out += file;
  }
  out += "\n\n";
}

}  // namespace

std::string componentReference(const Registry& registry, const TypeUses& uses,
                               const ProjectSettings& project) {
  std::string out =
      "# Components\n\n"
      "Every type the scenes, buttons, the runner and the linter know, from the type\n"
      "registry: its fields as a scene file writes them (with the value a new\n"
      "component starts with), its button actions, and where the shipped content\n"
      "uses it. Written by `quorvale-lint --reference`;\n"
      "regenerate it with `scripts/reference` rather than by hand.\n\n";
  for (bool assets : {false, true}) {
    out += assets ? "## Assets\n\n" : "## Components\n\n";
    for (const TypeInfo* type : registry.types()) {
      if (type->isAsset == assets)
        writeType(out, *type, uses, project);
    }
  }
  // Whatever was written last ended in two newlines; dropping one leaves the text ending in a
  // single newline.
  out.pop_back();
  return out;
}

}  // namespace qv
