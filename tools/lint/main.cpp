// quorvale-lint: loads every scene of the build list, every prefab and every
// asset of a content folder, runs the types' own checks, and prints every
// fault found, not just the first. Exits non-zero on any. With --reference
// it prints the component reference (docs/components.md) instead of the
// summary line.

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/content_lint.h"
#include "app/game_registry.h"
#include "reference.h"

namespace {

const char* kUsage =
    "usage: quorvale-lint [--content DIR] [--reference]\n"
    "  --content DIR  the content folder to check (default: content)\n"
    "  --reference    print the component reference (Markdown) on standard output\n";

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = "content";
  bool reference = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else if (std::strcmp(argv[i], "--reference") == 0) {
      reference = true;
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
  if (reference)
    std::fputs(qv::componentReference(registry, report.uses, report.project).c_str(), stdout);
  if (!report.errors.empty()) {
    std::fprintf(stderr, "quorvale-lint: %zu error(s)\n", report.errors.size());
    return 1;
  }
  if (!reference)
    std::printf("quorvale-lint: %s clean (%d scenes, %zu assets)\n", dir.string().c_str(),
                report.scenes, report.assets);
  return 0;
}
