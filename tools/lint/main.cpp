// quorvale-lint: loads every scene of the build list, every prefab and every
// asset of a content folder, runs the types' own checks, and prints every
// fault found, not just the first. Exits non-zero on any. With --reference
// it prints the component reference (docs/components.md) instead of the
// summary line. Texts missing from the string tables are warnings; with
// --strings it lists, for each table, the keys it lacks, ready to fill in.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/content_lint.h"
#include "app/game_registry.h"
#include "reference.h"

namespace {

const char* kUsage =
    "usage: quorvale-lint [--content DIR] [--reference] [--strings]\n"
    "  --content DIR  the content folder to check (default: content)\n"
    "  --reference    print the component reference (Markdown) on standard output\n"
    "  --strings      print the keys each string table lacks, as JSON members\n";

// JSON-escaped, so the lines paste into a table as they are.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      out += '\\';
    if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out + "\"";
}

void printMissingStrings(const qv::StringsReport& report) {
  for (const auto& [code, keys] : report.missing) {
    std::printf("strings/%s.json lacks %zu:\n", code.c_str(), keys.size());
    for (const std::string& key : keys)
      std::printf("  %s: \"\",\n", quoted(key).c_str());
  }
  if (!report.unused.empty())
    std::printf(
        "note: %zu keys of the default table are shown by no content (code may show "
        "them):\n",
        report.unused.size());
  for (const std::string& key : report.unused)
    std::printf("  %s\n", quoted(key).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = "content";
  bool reference = false;
  bool strings = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else if (std::strcmp(argv[i], "--reference") == 0) {
      reference = true;
    } else if (std::strcmp(argv[i], "--strings") == 0) {
      strings = true;
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "quorvale-lint: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }

  const qv::Registry& registry = qv::gameRegistry();
  qv::LintReport report = qv::lintContent(dir, registry);
  for (const qv::ContentError& e : report.errors)
    std::fprintf(stderr, "%s/%s\n", dir.string().c_str(), e.text().c_str());
  for (const qv::ContentError& w : report.strings.warnings)
    std::fprintf(stderr, "%s/%s (warning)\n", dir.string().c_str(), w.text().c_str());
  if (strings)
    printMissingStrings(report.strings);
  if (reference)
    std::fputs(qv::componentReference(registry, report.uses, report.project).c_str(), stdout);
  if (!report.errors.empty()) {
    std::fprintf(stderr, "quorvale-lint: %zu error(s)\n", report.errors.size());
    return 1;
  }
  if (!reference && !strings)
    std::printf("quorvale-lint: %s clean (%d scenes, %zu assets)\n", dir.string().c_str(),
                report.scenes, report.assets);
  return 0;
}
